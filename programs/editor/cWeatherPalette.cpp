// cWeatherPalette: the presets of the weather module chosen, edited in the grid, imported and exported.
#include "cWeatherPalette.h"

#include "ChooseFile.h"
#include "cPresetFile.h"
#include "envWeather.h"
#include "envWeatherModule.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopPushButton.h"
#include "qpIterator.h"

namespace {

// The hidden static 1108 of the template, the list and the name above it, the four buttons below.
constexpr qxtpRect s_GridHost{7, 60, 233, 800};

// Looks the module up on each call instead of keeping a pointer. It can be null, so callers test
// the result before using it.
envWeatherModule* Weather()
{
    return envWeatherModule::Get();
}

} // namespace

// Each suffix carries its own trailing dot, so the All commands append only "wthr": base "Nord"
// with entry 2 gives "Nord_ETE.wthr". The index is also the preset index, so reordering entries
// would pair presets with other seasons' files.
const char* const cWeatherPalette::s_Suffixes[4] = {"_HIVER.", "_PRINTEMPS.", "_ETE.", "_AUTOMNE."};

cWeatherPalette::cWeatherPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Weather Palette", parent)
{
    m_Name = new pfDesktopEditBox(GetWindow(), int32_t(s_NameId), true);
    m_Name->Move(7, 7, 226, 20);
    m_List = new pfDesktopComboBox(GetWindow(), int32_t(s_ListId));
    m_List->Move(7, 32, 226, 22);
    // The handler captures this and reads the selection back from the list, so the index it is
    // passed goes unused.
    m_List->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { OnSelectionChange(); });
    // Row order matters: the click handlers below address m_Buttons by index, 0 to 3. The second
    // column starts 7 past the first, since 7 + 106 = 113 and the next x is 120.
    const struct
    {
        uint32_t m_Id;
        const char* m_Text;
        int32_t m_X, m_Y;
    } buttons[4] = {{s_ExportId, "Export", 7, 807},
                    {s_ImportId, "Import", 120, 807},
                    {s_ExportAllId, "Export All", 7, 835},
                    {s_ImportAllId, "Import All", 120, 835}};
    for (int i = 0; i < 4; ++i)
    {
        m_Buttons[i] = new pfDesktopPushButton(GetWindow(), int32_t(buttons[i].m_Id));
        m_Buttons[i]->SetText(buttons[i].m_Text);
        m_Buttons[i]->Move(buttons[i].m_X, buttons[i].m_Y, 106, 23);
    }
    m_Buttons[0]->SetClickHandler([this](pfDesktopPushButton&) { Export(); });
    m_Buttons[1]->SetClickHandler([this](pfDesktopPushButton&) { Import(); });
    m_Buttons[2]->SetClickHandler([this](pfDesktopPushButton&) { ExportAll(); });
    m_Buttons[3]->SetClickHandler([this](pfDesktopPushButton&) { ImportAll(); });
    // The two All commands stay disabled, as the palette was made.
    m_Buttons[2]->Enable(false);
    m_Buttons[3]->Enable(false);
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

const char* cWeatherPalette::Filter()
{
    return "Weather files (*.wthr)|*.wthr|";
}

void cWeatherPalette::FillList()
{
    // Read before Clear, which would lose the selection to be restored.
    const int32_t kept = m_List->GetSelection();
    m_List->Clear();
    envWeatherModule* weather = Weather();
    const uint32_t count = weather != nullptr ? weather->GetPresetCount() : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const char* name = weather->GetPreset(i).GetTypeName();
        m_List->AddItem(name != nullptr ? name : "");
    }
    // The old index survives only if a preset was chosen and the index still fits. With four
    // presets, 2 stays 2, while -1 or 4 falls back to 0.
    m_List->SetSelection(m_Chosen != nullptr && kept >= 0 && kept < int32_t(count) ? kept : 0);
}

void cWeatherPalette::OnSelectionChange()
{
    envWeatherModule* weather = Weather();
    const int32_t index = m_List->GetSelection();
    const int32_t count = weather != nullptr ? int32_t(weather->GetPresetCount()) : 0;
    // Cleared before the range test, so an index outside the list leaves no stale preset behind,
    // and a refill by FillList then selects the first entry.
    m_Chosen = nullptr;
    if (index >= 0 && index < count)
        m_Chosen = &weather->GetPreset(uint32_t(index));
    else if (index >= count)
        FillList();
    // FillList adds the names in module order, so the list index can serve directly as the preset
    // index. Without a chosen preset, -1 ends the forcing.
    if (weather != nullptr)
        weather->SetForcedWeather(m_Chosen != nullptr ? index : -1);
    ShowProperties();
}

// Rebuilds the grid from the chosen preset's properties and shows its file name. With nothing
// chosen it returns early, leaving the grid and name as they were.
void cWeatherPalette::ShowProperties()
{
    if (m_Chosen == nullptr)
        return;
    m_Grid.Clear();
    // The merger is a member that lives on between calls, so it is emptied first to keep a
    // previously shown preset out of the result.
    m_Merger.Clear();
    m_Merger.AddIterator(m_Chosen->GetIterator());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
    m_Grid.Update(nullptr, true);
    m_Name->SetText(m_Chosen->GetFilename().c_str());
}

// The order counts: the season presets must exist before the list is filled from them, and the
// list must have its selection before OnSelectionChange turns it into the chosen and forced
// preset.
int32_t cWeatherPalette::OnActivate()
{
    if (envWeatherModule* weather = Weather())
        weather->EnsureSeasonPresets();
    FillList();
    OnSelectionChange();
    return 0;
}

// Only the forcing ends here. m_Chosen is kept, which lets FillList restore the same selection at
// the next activation.
void cWeatherPalette::OnDeactivate()
{
    if (envWeatherModule* weather = Weather())
        weather->SetForcedWeather(-1);
}

void cWeatherPalette::Refresh()
{
    if (m_Chosen != nullptr)
        m_Chosen->m_Snow.ApplyBuildingSnow();
}

qkString cWeatherPalette::FileNameOf(const qkString& path)
{
    return cPresetFileName(path);
}

qkString cWeatherPalette::BaseName(const qkString& path)
{
    return cPresetFileBaseName(path, s_Suffixes);
}

// The property root comes from envWeather as a class, not from the preset, so every preset is
// written through the same description.
bool cWeatherPalette::WritePreset(envWeather& preset, const qkString& path)
{
    qpPropertySet<envWeather>* set = envWeather::GetPropertySet();
    return cPresetFileWrite(set != nullptr ? set->GetRoot() : nullptr, &preset, path);
}

// Reads into the chosen preset in place, so m_Chosen and the forced index stay valid and the grid
// needs only an update, not a new object.
bool cWeatherPalette::ImportFrom(const qkString& path)
{
    if (m_Chosen == nullptr)
        return false;
    const bool read = m_Chosen->ReadFile(path.c_str());
    m_Chosen->SetFilename(FileNameOf(path));
    m_Grid.Update(nullptr, true);
    m_Name->SetText(m_Chosen->GetFilename().c_str());
    return read;
}

bool cWeatherPalette::ExportTo(const qkString& path)
{
    if (m_Chosen == nullptr)
        return false;
    const bool written = WritePreset(*m_Chosen, path);
    // The preset takes the new file name only once the file is written; after a failure it keeps
    // its old one.
    if (written)
        m_Chosen->SetFilename(FileNameOf(path));
    m_Grid.Update(nullptr, true);
    m_Name->SetText(m_Chosen->GetFilename().c_str());
    return written;
}

bool cWeatherPalette::ImportAllFrom(const qkString& chosen)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    // Any one file of a set names the whole set: choosing "Nord_ETE.wthr" gives base "Nord", from
    // which all four paths are built.
    const qkString base = BaseName(chosen);
    bool all = true;
    // The bound of 4 is the size of s_Suffixes; a longer preset list must not index past it.
    for (uint32_t i = 0; i < weather->GetPresetCount() && i < 4; ++i)
    {
        qkString path;
        path.Sprintf("%s%swthr", base.c_str(), s_Suffixes[i]);
        envWeather& preset = weather->GetPreset(i);
        // ReadFile stands left of && so that it runs even after an earlier failure; swapped, the
        // first failed file would stop the remaining reads.
        all = preset.ReadFile(path.c_str()) && all;
        preset.SetFilename(FileNameOf(path));
    }
    m_Grid.Update(nullptr, true);
    ShowProperties();
    return all;
}

bool cWeatherPalette::ExportAllTo(const qkString& chosen)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    const qkString base = BaseName(chosen);
    bool all = true;
    for (uint32_t i = 0; i < weather->GetPresetCount() && i < 4; ++i)
    {
        qkString path;
        path.Sprintf("%s%swthr", base.c_str(), s_Suffixes[i]);
        envWeather& preset = weather->GetPreset(i);
        // A failed write does not stop the loop: the other presets are still written, and the
        // result is false.
        if (WritePreset(preset, path))
            preset.SetFilename(FileNameOf(path));
        else
            all = false;
    }
    return all;
}

namespace {

// The chooser over the weather folder, made first when missing.
bool ChooseWeatherFile(pfDesktopWindow* owner, const char* filter, bool save, qkString& path)
{
    cPresetFileMakeFolder(cWeatherPalette::s_Folder);
    return save ? ChooseFileToSave(owner, filter, cWeatherPalette::s_Folder, path)
                : ChooseFileToOpen(owner, filter, cWeatherPalette::s_Folder, path);
}

} // namespace

bool cWeatherPalette::Import()
{
    qkString path;
    // The chain stops at the first false, so the chooser does not open without a chosen preset,
    // and a cancelled chooser reads nothing.
    return m_Chosen != nullptr && ChooseWeatherFile(GetWindow(), Filter(), false, path) && ImportFrom(path);
}

bool cWeatherPalette::Export()
{
    qkString path;
    return m_Chosen != nullptr && ChooseWeatherFile(GetWindow(), Filter(), true, path) && ExportTo(path);
}

bool cWeatherPalette::ImportAll()
{
    qkString path;
    // No chosen preset is required here, because the files go to the module's presets by index.
    return ChooseWeatherFile(GetWindow(), Filter(), false, path) && ImportAllFrom(path);
}

bool cWeatherPalette::ExportAll()
{
    qkString path;
    return ChooseWeatherFile(GetWindow(), Filter(), true, path) && ExportAllTo(path);
}
