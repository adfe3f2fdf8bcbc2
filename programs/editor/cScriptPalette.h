// cScriptPalette: the "Script Palette": the script projects, the current project's scripts, the projects compiled
// at load, the script editor and four debugging buttons of the simulation.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>

class genModuleScript;
class pfDesktopCheckBox;
class pfDesktopListBox;
class pfDesktopPushButton;

// Everything the palette shows lives in the script module: it keeps no state of its own, fills its three lists
// from the module each time it is shown and after the buttons that change them, and hands every button to the
// module (or to the simulation for the debugging buttons). Without the script module the buttons do nothing.
class cScriptPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 170;
    enum : int32_t
    {
        ID_EDITOR = 7062,
        ID_COMPILE_AND_EDIT = 7063,
        ID_EDIT_SCRIPT = 7064,
        ID_PROJECTS = 7065,
        ID_SCRIPTS = 7066,
        ID_NEW = 7067,
        ID_ADD = 7068,
        ID_REMOVE_SCRIPT = 7069,
        ID_CLEAR_OBJECTIFS = 7071,
        ID_COMPILED = 7072,
        ID_REMOVE_COMPILED = 7073,
        ID_CLEAR_EVENTS = 7074,
        ID_CHECK_FUNCTIONS = 7075,
        ID_RUN_AT_LOAD = 7119,
        ID_RESET_HISTORY = 1179,
    };

    explicit cScriptPalette(pfDesktopWindow* parent);

    // The three lists filled from the module, none of their entries selected.
    int32_t OnActivate() override;

    // The controls' handlers.
    void OnEditor(bool checked);
    void OnSelectProject();
    void OnSelectScript();
    void OnNewProject();
    void OnCompileAndEdit();
    void OnRunAtLoad();
    void OnRemoveCompiled();
    void OnAddScript();
    void OnRemoveScript();
    void OnEditScript();
    void OnClearObjectifs();
    void OnClearEvents();
    void OnCheckFunctions();
    void OnResetHistory();

    pfDesktopCheckBox& GetEditor() { return *m_Editor; }
    pfDesktopListBox& GetProjects() { return *m_Projects; }
    pfDesktopListBox& GetScripts() { return *m_Scripts; }
    pfDesktopListBox& GetCompiled() { return *m_Compiled; }
    pfDesktopPushButton& GetButton(int32_t id);

private:
    static genModuleScript* Module();
    void MakeControls();
    pfDesktopPushButton* MakeButton(int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                                    void (cScriptPalette::*handler)());
    void FillProjects();
    void FillScripts();
    void FillCompiled();

    pfDesktopCheckBox* m_Editor = nullptr;
    pfDesktopListBox* m_Projects = nullptr;
    pfDesktopListBox* m_Scripts = nullptr;
    pfDesktopListBox* m_Compiled = nullptr;
    struct Button
    {
        int32_t m_Id;
        pfDesktopPushButton* m_Button;
    };
    Button m_Buttons[12] = {};
    uint32_t m_ButtonCount = 0;
};
