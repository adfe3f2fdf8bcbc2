// tcBrushModule's presets: named brush settings read at Ignite from TerrainBrushPresets.ini and written back at
// Shutdown.
#include "tcBrushModule.h"

#include "cVirtualTable.h"
#include "pfFile.h"
#include "qkIniEditable.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <string>

namespace {

const char* const s_PresetsName = "TerrainBrushPresets.ini";
std::string s_DataFolder = "..\\data";

// Works on a copy, leaving the caller's name as it was. Stored and searched names both pass
// through here, which makes the lookup ignore case.
qkString Lower(const qkString& name)
{
    qkString lower(name);
    lower.MakeLower();
    return lower;
}

} // namespace

// Takes effect at the next LoadPresets, which builds its path from this folder; a null restores
// the default.
void tcBrushModule::SetDataFolder(const char* folder)
{
    s_DataFolder = folder != nullptr ? folder : "..\\data";
}

// A path found in the virtual table wins, and nothing is created then. Otherwise the file under
// the data folder is used.
void tcBrushModule::LoadPresets()
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* found = table != nullptr ? table->Find(s_PresetsName) : nullptr;
    qkString path;
    if (found != nullptr)
        path = *found;
    else
    {
        // The file of the data folder's terrain folder, made when missing (its folder too; the data folder
        // itself must exist, so that a program started elsewhere writes nothing beside it).
        pfFileInfo info;
        const std::string folder = s_DataFolder + "\\terrain";
        path = (folder + "\\" + s_PresetsName).c_str();
        // The info is read only after a successful query, and a folder bearing the file's name
        // does not count as the file.
        bool written = pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder;
        if (!written && pfGetFileInfo(s_DataFolder.c_str(), &info) && info.m_IsFolder)
        {
            // The result is not looked at here: without the folder the write below fails, and that
            // is what gets reported.
            if (!pfGetFileInfo(folder.c_str(), &info))
                pfCreateFolder(folder.c_str());
            const char text[] = ";---Empty\r\n";
            // The size less one leaves out the string's closing zero, so 11 bytes are written.
            written = pfReplaceFile(path.c_str(), text, sizeof(text) - 1) == pfREPLACE_DONE;
        }
        if (!written)
            qkREPORT(wdMSG_INFO, "[tcBrushModule] the presets file %s could not be made", path.c_str());
    }
    LoadPresetsFile(path);
}

// Replaces whatever was loaded before, so presets set since then and not saved are lost.
bool tcBrushModule::LoadPresetsFile(const qkString& path)
{
    m_Presets.clear();
    delete m_PresetsFile;
    m_PresetsFile = new qkIniEditable;
    if (!m_PresetsFile->Load(path, true, false))
    {
        delete m_PresetsFile;
        m_PresetsFile = nullptr;
        return false;
    }
    // The first missing number ends the reading: with sections 0, 1 and 3 present, only two
    // presets are taken.
    for (int32_t n = 0; n < MAX_PRESETS; ++n)
    {
        qkString section;
        section.Sprintf("BRUSH_PRESET%d", n);
        if (!m_PresetsFile->HasSection(section.c_str()))
            break;
        tcBrushPreset preset;
        // This call makes the name the current value that the next line fetches, so no other
        // lookup may come between them.
        m_PresetsFile->GetValue(section.c_str(), "Name", "undefined_name");
        preset.m_Name = Lower(m_PresetsFile->GetCurrentValue());
        preset.m_BrushId = m_PresetsFile->GetInt(section.c_str(), "BrushID", 0);
        preset.m_Size = m_PresetsFile->GetFloat(section.c_str(), "Size", 0.0f);
        preset.m_Speed = m_PresetsFile->GetFloat(section.c_str(), "Speed", 0.0f);
        m_Presets.push_back(preset);
    }
    return true;
}

// A preset's place in the list is its section number, the same numbering LoadPresetsFile expects.
// Without a loaded file nothing is written and the list is just emptied.
void tcBrushModule::SavePresets()
{
    if (m_PresetsFile != nullptr)
    {
        // A file whose presets are already as written is left as it is (no copy, no new write).
        bool changed = false;
        for (size_t i = 0; i < m_Presets.size(); ++i)
        {
            const tcBrushPreset& preset = m_Presets[i];
            qkString section, text;
            section.Sprintf("BRUSH_PRESET%d", int32_t(i));
            // The |= evaluates its right side every time; a short-circuiting || would skip the
            // remaining values after the first change.
            changed |= m_PresetsFile->SetString(section.c_str(), "Name", preset.m_Name);
            text.Sprintf("%d", preset.m_BrushId);
            changed |= m_PresetsFile->SetString(section.c_str(), "BrushID", text);
            // %g keeps six significant digits, so 1234.567 is written as 1234.57.
            text.Sprintf("%g", double(preset.m_Size));
            changed |= m_PresetsFile->SetString(section.c_str(), "Size", text);
            text.Sprintf("%g", double(preset.m_Speed));
            changed |= m_PresetsFile->SetString(section.c_str(), "Speed", text);
        }
        if (changed)
            m_PresetsFile->Save(true);
    }
    delete m_PresetsFile;
    m_PresetsFile = nullptr;
    m_Presets.clear();
}

// The pointer leads into the preset list, so it holds only until the list grows or is cleared.
tcBrushPreset* tcBrushModule::FindPreset(const qkString& name)
{
    const qkString lower = Lower(name);
    for (tcBrushPreset& preset : m_Presets)
        if (preset.m_Name == lower)
            return &preset;
    return nullptr;
}

// When the name is unknown the three outputs keep the values the caller gave them.
bool tcBrushModule::GetPreset(const qkString& name, int32_t& id, float& size, float& speed)
{
    const tcBrushPreset* preset = FindPreset(name);
    if (preset == nullptr)
        return false;
    id = preset->m_BrushId;
    size = preset->m_Size;
    speed = preset->m_Speed;
    return true;
}

// Updates the preset of that name or appends a new one. The change lives in memory until
// SavePresets.
void tcBrushModule::SetPreset(const qkString& name, int32_t id, float size, float speed)
{
    tcBrushPreset* preset = FindPreset(name);
    if (preset == nullptr)
    {
        // The file holds at most as many presets as its reader takes back.
        if (m_Presets.size() >= size_t(MAX_PRESETS))
        {
            qkREPORT(wdMSG_WARNING, "[tcBrushModule] no room for the preset %s", name.c_str());
            return;
        }
        m_Presets.push_back(tcBrushPreset());
        // Taken after the push, since growing the list may move its elements.
        preset = &m_Presets.back();
        preset->m_Name = Lower(name);
    }
    preset->m_BrushId = id;
    preset->m_Size = size;
    preset->m_Speed = speed;
}
