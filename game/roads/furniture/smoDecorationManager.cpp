// smoDecorationManager: loading the themes, switching the active one and its name in the situation.
#include "smoDecorationManager.h"

#include "cVirtualTable.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "smoDecorationTheme.h"

#include <string>

namespace {

smoDecorationManager* s_Instance = nullptr;

// The file's base name without folder and extension.
qkString BaseName(const char* file)
{
    // A null file gives an empty name.
    std::string name = file != nullptr ? file : "";
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // The folder is cut off first, so a dot in a folder name is not taken for the extension:
    // "a.b/theme" gives "theme". Only the last extension goes: "town.old.xml" gives "town.old".
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    return qkString(name.c_str());
}

} // namespace

// The manager constructed last is the one that Get returns.
smoDecorationManager::smoDecorationManager()
{
    s_Instance = this;
}

smoDecorationManager::~smoDecorationManager()
{
    Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

smoDecorationManager* smoDecorationManager::Get()
{
    return s_Instance;
}

// The manager owns the themes. The active pointer is cleared first because it points at one of
// those about to be deleted. The theme's Remove is not called here; LoadThemes does that
// beforehand.
void smoDecorationManager::Clear()
{
    m_pActive = nullptr;
    for (smoDecorationTheme* theme : m_Themes)
        delete theme;
    m_Themes.clear();
}

void smoDecorationManager::LoadThemes()
{
    // Has to come before Clear, which deletes the theme. After the reload no theme is active until
    // SetTheme or Serialize picks one.
    if (m_pActive != nullptr)
        m_pActive->Remove();
    Clear();
    LoadTheme(THEME_FILE);
}

// A file that the virtual file table does not know is skipped and adds no theme. The theme's name
// comes from the requested file, not from the path the table returns.
void smoDecorationManager::LoadTheme(const char* file)
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr && file != nullptr ? files->Find(file) : nullptr;
    if (path == nullptr)
        return;
    smoDecorationTheme* theme = new smoDecorationTheme;
    theme->Read(path->c_str());
    theme->m_Name = BaseName(file);
    m_Themes.push_back(theme);
}

// Compares the full name and returns the first match; a null name is treated as an empty one.
smoDecorationTheme* smoDecorationManager::Find(const char* name) const
{
    const qkString wanted(name != nullptr ? name : "");
    for (smoDecorationTheme* theme : m_Themes)
        if (theme->m_Name == wanted)
            return theme;
    return nullptr;
}

// An unknown name switches the decoration off: the active theme is removed and none takes its
// place. Asking for the theme that is already active does nothing, so it is not applied twice.
void smoDecorationManager::SetTheme(const char* name)
{
    smoDecorationTheme* theme = Find(name);
    if (theme != nullptr)
    {
        if (theme == m_pActive)
            return;
        theme->Apply();
        m_pActive = theme;
        return;
    }
    if (m_pActive != nullptr)
        m_pActive->Remove();
    m_pActive = nullptr;
}

void smoDecorationManager::ApplyStreets()
{
    if (m_pActive != nullptr)
        m_pActive->ApplyStreets();
}

// Only the theme's name is stored, so the themes must be loaded before a situation is read.
bool smoDecorationManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (tag.GetVersion() != BLOCK_VERSION)
    {
        // Even with another block version the section is closed through the tag; when reading, no
        // theme stays active.
        tag.CheckSectionTag();
        if (reading)
            m_pActive = nullptr;
        return false;
    }
    bool ok = true;
    if (reading)
    {
        m_pActive = nullptr;
        m_bChanged = 0;
        qkString name;
        ok = name.Serialize(stream);
        // A saved name that matches no loaded theme leaves the active pointer null, and this does
        // not count as a failure.
        if (ok)
            m_pActive = Find(name.c_str());
    }
    else
    {
        // Without an active theme an empty name is written, so the block has the same layout in
        // both cases.
        qkString name = m_pActive != nullptr ? m_pActive->m_Name : qkString();
        ok = name.Serialize(stream);
    }
    // The tag check stands first so that it still runs when the name failed; the other way round,
    // && would skip it.
    return tag.CheckSectionTag() && ok;
}
