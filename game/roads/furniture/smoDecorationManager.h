// smoDecorationManager: the street decorations' themes, the active one and its name in the furniture's block.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class smoDecorationTheme;

// Owns the decoration themes (only "winter.ini" is loaded), knows the active one, applies and removes it and saves
// its name inside the street furniture module's block. The environment's season and two debug keys switch it.
// Owned by the street furniture manager; a global pointer is set while it lives.
class smoDecorationManager
{
public:
    static constexpr const char* THEME_FILE = "winter.ini";
    static constexpr uint32_t BLOCK_VERSION = 0;

    smoDecorationManager();
    ~smoDecorationManager();
    smoDecorationManager(const smoDecorationManager&) = delete;
    smoDecorationManager& operator=(const smoDecorationManager&) = delete;

    static smoDecorationManager* Get();

    // The active theme removed, every theme destroyed, then "winter.ini" loaded.
    void LoadThemes();
    // A theme read from the file (found through the virtual file table) and named after it; nothing when the file
    // is not there.
    void LoadTheme(const char* file);
    // The first theme of the name (without regard to case) is applied and made active unless it already is; a name
    // no theme has removes the active one and leaves none.
    void SetTheme(const char* name);
    // The active theme's streets again (after the furniture was rebuilt).
    void ApplyStreets();
    // A tagged header of version 0, then the active theme's name (empty: none). Reading makes the theme of that
    // name active without applying anything (the furniture's link raises the changed flag); a name that no theme
    // has, or a block of another version, leaves none active.
    bool Serialize(qkStreamIO& stream);

    // Destroys every theme (none active).
    void Clear();

    smoDecorationTheme* GetActive() const { return m_pActive; }
    const qkVector<smoDecorationTheme*>& GetThemes() const { return m_Themes; }
    // Takes the theme (the manager owns it).
    void AddTheme(smoDecorationTheme* theme) { m_Themes.push_back(theme); }
    bool IsChanged() const { return m_bChanged != 0; }
    void SetChanged(bool changed) { m_bChanged = changed ? 1 : 0; }

private:
    smoDecorationTheme* Find(const char* name) const;

    qkVector<smoDecorationTheme*> m_Themes;
    uint8_t m_bChanged = 0;
    smoDecorationTheme* m_pActive = nullptr;
};
