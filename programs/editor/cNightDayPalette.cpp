// cNightDayPalette: the day effects of the weather module chosen, edited in the grid, loaded and saved.
#include "cNightDayPalette.h"

#include "ChooseFile.h"
#include "cPresetFile.h"
#include "envDayEffect.h"
#include "envWeatherModule.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopPushButton.h"
#include "qpIterator.h"

namespace {

// The hidden static 1092 of the template, the name and the list above it, the four buttons below.
constexpr qxtpRect s_GridHost{7, 60, 273, 640};
// A row's number in the list is the day effect's index in the weather module and also the index
// into s_Suffixes, so the orders must stay the same.
const char* const s_Phases[4] = {"AUBE", "JOUR", "CREPUSCULE", "NUIT"};
const char* const s_Filter = "NighDay Effect files (*.ndfx)|*.ndfx|";

envWeatherModule* Weather()
{
    return envWeatherModule::Get();
}

} // namespace

// Each suffix ends with the dot and the path format adds "ndfx" after it: base "x" and phase 3
// give "x_NUIT.ndfx".
const char* const cNightDayPalette::s_Suffixes[4] = {"_AUBE.", "_JOUR.", "_CREPUSCULE.", "_NUIT."};

// Points m_Chosen at effect 0 without forcing it or selecting a row, so that the Current commands
// have an effect to work on before the first OnActivate. Without a weather module m_Chosen stays
// null until an OnActivate finds one.
cNightDayPalette::cNightDayPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "NightDay Palette", parent)
{
    m_Name = new pfDesktopEditBox(GetWindow(), int32_t(s_NameId), true);
    m_Name->Move(7, 7, 266, 20);
    m_List = new pfDesktopComboBox(GetWindow(), int32_t(s_ListId));
    m_List->Move(7, 32, 266, 22);
    for (const char* phase : s_Phases)
        m_List->AddItem(phase);
    m_List->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { OnSelectionChange(); });
    const struct
    {
        uint32_t m_Id;
        const char* m_Text;
        int32_t m_X, m_Y;
        bool (cNightDayPalette::*m_Command)();
    } buttons[4] = {{s_SaveAllId, "Save All", 7, 647, &cNightDayPalette::SaveAll},
                    {s_LoadAllId, "Load All", 140, 647, &cNightDayPalette::LoadAll},
                    {s_SaveCurrentId, "Save Current", 7, 675, &cNightDayPalette::SaveCurrent},
                    {s_LoadCurrentId, "Load Current", 140, 675, &cNightDayPalette::LoadCurrent}};
    for (const auto& b : buttons)
    {
        auto* button = new pfDesktopPushButton(GetWindow(), int32_t(b.m_Id));
        button->SetText(b.m_Text);
        button->Move(b.m_X, b.m_Y, 126, 23);
        // Copied, because b refers to an element of a local array and the click handler outlives
        // the constructor.
        const auto command = b.m_Command;
        button->SetClickHandler([this, command](pfDesktopPushButton&) { (this->*command)(); });
    }
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
    if (envWeatherModule* weather = Weather())
        m_Chosen = &weather->GetDayEffect(0);
}

// A chosen row takes the same path as showing the palette. With no row the forced effect is given
// up, but m_Chosen and the grid keep the last effect.
void cNightDayPalette::OnSelectionChange()
{
    if (m_List->GetSelection() >= 0)
        OnActivate();
    else if (envWeatherModule* weather = Weather())
        weather->SetForcedDayEffect(-1);
}

int32_t cNightDayPalette::OnActivate()
{
    // With no row selected the first one is taken, so that the index read below can serve
    // GetDayEffect.
    if (m_List->GetSelection() < 0)
        m_List->SetSelection(0);
    const int32_t index = m_List->GetSelection();
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return 0;
    weather->SetForcedDayEffect(index);
    m_Chosen = &weather->GetDayEffect(index);
    m_Name->SetText(m_Chosen->GetFilename().c_str());
    ShowProperties();
    return 0;
}

// The list keeps its selection, so the next OnActivate forces the same effect again.
void cNightDayPalette::OnDeactivate()
{
    if (envWeatherModule* weather = Weather())
        weather->SetForcedDayEffect(-1);
}

void cNightDayPalette::ShowProperties()
{
    if (m_Chosen == nullptr)
        return;
    m_Grid.Clear();
    // m_Merger lives on between calls: without this the effect shown before would still take part
    // in the merge.
    m_Merger.Clear();
    m_Merger.AddIterator(m_Chosen->GetIterator());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
    m_Grid.Update(nullptr, true);
}

bool cNightDayPalette::WriteEffect(envDayEffect& effect, const qkString& path)
{
    // A missing property set passes a null root on, which cPresetFileWrite refuses and reports.
    qpPropertySet<envDayEffect>* set = envDayEffect::GetPropertySet();
    return cPresetFileWrite(set != nullptr ? set->GetRoot() : nullptr, &effect, path);
}

bool cNightDayPalette::LoadCurrentFrom(const qkString& path)
{
    if (m_Chosen == nullptr)
        return false;
    const bool read = m_Chosen->ReadFile(path.c_str());
    // The name is taken over whether or not the reading worked; a failure shows in the return
    // value alone.
    m_Chosen->SetFilename(cPresetFileName(path));
    m_Name->SetText(m_Chosen->GetFilename().c_str());
    Refresh();
    return read;
}

bool cNightDayPalette::SaveCurrentTo(const qkString& path)
{
    if (m_Chosen == nullptr)
        return false;
    const bool written = WriteEffect(*m_Chosen, path);
    // The effect is renamed once its file is written; after a failure the edit gets the former
    // name again.
    if (written)
        m_Chosen->SetFilename(cPresetFileName(path));
    m_Name->SetText(m_Chosen->GetFilename().c_str());
    Refresh();
    return written;
}

bool cNightDayPalette::LoadAllFrom(const qkString& chosen)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    // Any of the four files may be chosen: "x_JOUR.ndfx" gives the base "x", from which all four
    // paths are built.
    const qkString base = cPresetFileBaseName(chosen, s_Suffixes);
    bool all = true;
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        qkString path;
        path.Sprintf("%s%sndfx", base.c_str(), s_Suffixes[phase]);
        envDayEffect& effect = weather->GetDayEffect(phase);
        // ReadFile stands left of the &&, so that a failed phase does not keep the later ones from
        // being read.
        all = effect.ReadFile(path.c_str()) && all;
        effect.SetFilename(cPresetFileName(path));
    }
    Refresh();
    return all;
}

bool cNightDayPalette::SaveAllTo(const qkString& chosen)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    const qkString base = cPresetFileBaseName(chosen, s_Suffixes);
    bool all = true;
    for (int32_t phase = 0; phase < 4; ++phase)
    {
        qkString path;
        path.Sprintf("%s%sndfx", base.c_str(), s_Suffixes[phase]);
        envDayEffect& effect = weather->GetDayEffect(phase);
        // A phase that cannot be written keeps its former name and the loop goes on, so a false
        // result can still leave the other files written.
        if (WriteEffect(effect, path))
            effect.SetFilename(cPresetFileName(path));
        else
            all = false;
    }
    return all;
}

bool cNightDayPalette::Choose(bool save, qkString& path)
{
    cPresetFileMakeFolder(s_Folder);
    return save ? ChooseFileToSave(GetWindow(), s_Filter, s_Folder, path)
                : ChooseFileToOpen(GetWindow(), s_Filter, s_Folder, path);
}

bool cNightDayPalette::LoadCurrent()
{
    qkString path;
    // The effect is tested first, so that no chooser opens without one.
    return m_Chosen != nullptr && Choose(false, path) && LoadCurrentFrom(path);
}

bool cNightDayPalette::SaveCurrent()
{
    qkString path;
    return m_Chosen != nullptr && Choose(true, path) && SaveCurrentTo(path);
}

bool cNightDayPalette::LoadAll()
{
    qkString path;
    return Choose(false, path) && LoadAllFrom(path);
}

bool cNightDayPalette::SaveAll()
{
    qkString path;
    return Choose(true, path) && SaveAllTo(path);
}
