// ovwOverlayWidgetManager: the game's widget manager: the overlay's graphics, texts and widget files, its index.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qoWidgetManager.h"

#include <cstdint>
#include <vector>

class qkStreamIO;
class qoWidget;

// The one widget manager of the running game, made by the overlay widget controller. Its Init loads the
// overlay of a root module folder (the graphics file, the texts of the language, the widget file with its
// includes), showing the load progress from 35 to 55 per cent. It keeps an index of the widget and graphics
// sections and of the widget sections of each file, cached in "FileUpdate.dat" beside the widget files; the
// cache carries the hash of the files it was made from (their names, sizes and times) and is made again when
// they changed or it cannot be trusted.
class ovwOverlayWidgetManager : public qoWidgetManager
{
public:
    static constexpr uint32_t s_IndexMagic = 0x49555156; // "VQUI"
    static constexpr uint32_t s_IndexVersion = 1;

    // The hint colours of the game; idle.
    ovwOverlayWidgetManager();
    // While running, warns and resets first.
    ~ovwOverlayWidgetManager() override;

    // The program's game manager, or null.
    static ovwOverlayWidgetManager* Get();

    using qoWidgetManager::Init;
    // Loads the overlay of the folder (a path ending with a separator). False, logged, while running, when the
    // base manager cannot start, or when the folder has no "overlay.ini".
    bool Init(const qkString& folder);
    // When a reset is due: the base manager's state reset, idle again; true. False otherwise.
    bool m_bGlobalReset();
    bool IsRunning() const { return m_Running != 0; }
    const qkString& GetLanguage() const { return m_Language; }

    // Reads the index from its cache when the cache is sound and made from the same files, else builds it
    // from the INI files and writes the cache.
    void BuildDefinitionIndex(const qkString& folder);
    // The index built from the files, without the cache.
    void ScanDefinitionIndex(const qkString& folder);
    // The cache's bytes read into the index; false, with the index empty, when they are not a sound index made
    // from the files of that hash.
    bool ReadDefinitionIndex(qkStreamIO& stream, const qkString& folder);
    bool WriteDefinitionIndex(qkStreamIO& stream, uint64_t hash) const;
    // The hash of the index's inputs: the names, sizes and times of the widget files, of "overlay.ini" and of
    // "overlay_graphics.ini" of the folder.
    uint64_t HashDefinitionFiles(const qkString& folder, const qkVString& files) const;
    static qkString IndexFileName(const qkString& folder) { return folder + "FileUpdate.dat"; }

    // Case-insensitive; an empty name matches only an empty section name.
    bool IsWidgetDefined(const char* name) const;
    bool IsGraphicDefined(const char* name) const;
    const qkVString& GetWidgetSections() const { return m_WidgetSections; }
    const qkVString& GetFiles() const { return m_Files; }
    const qkVString& GetGraphicSections() const { return m_GraphicSections; }
    const std::vector<qkVString>& GetSectionsPerFile() const { return m_SectionsPerFile; }

    // Every button below the widget (null: the root) that answers a button release and not a press takes the
    // press, so that it does not fall through to what lies behind it.
    void SwallowButtonDowns(qoWidget* widget);
    // The debug commands: each indexed widget shows its name, z, visibility and enable state as its hint; or
    // gets a white border.
    void CreateAllHints();
    void CreateBorders();

    // The names of the widgets that scripts may show, hide, place and keep usable while the interface is locked,
    // compared without regard to case (an empty name matches only an empty entry). Init reads them from the
    // folder's "scriptwidgets.ini": [SCRIPT_WIDGETS] widget0, widget1, ... up to the first missing or empty one.
    // False when the file cannot be read (the list is left as it is).
    bool LoadScriptWidgets(const qkString& path);
    void AddScriptWidget(const qkString& name) { m_ScriptWidgets.push_back(name); }
    bool IsScriptWidget(const char* name) const;
    const qkVString& GetScriptWidgets() const { return m_ScriptWidgets; }

    float GetInitScreenWidth() const { return m_ScreenWidth; }
    float GetInitScreenHeight() const { return m_ScreenHeight; }

private:
    void ClearIndex();

    qkString m_Language;
    qkString m_Second;
    uint8_t m_Running = 0;
    uint8_t m_NeedsReset = 0;
    qkVString m_WidgetSections;
    qkVString m_Files;
    qkVString m_GraphicSections;
    std::vector<qkVString> m_SectionsPerFile;
    qkVString m_ScriptWidgets;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
};
