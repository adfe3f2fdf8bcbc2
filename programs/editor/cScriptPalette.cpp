// cScriptPalette: the script module's projects, scripts and compile list, and the simulation's debugging buttons.
#include "cScriptPalette.h"

#include "genModuleScript.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "qkCString.h"
#include "simCity.h"
#include "simEventScript.h"
#include "simObjectifManager.h"

#include <string>

// Builds a fixed column of lists, buttons and one check box, and wires each control to a handler
// that looks up the script module or a simulation object at the moment of the click. Selecting a
// row hands its number to the module, and the buttons that work on a project or script pass no
// row, so the selection has to reach the module first. Lists are emptied and refilled from the
// module rather than edited in place. MakeButton also records each button under its id for
// GetButton.
cScriptPalette::cScriptPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Script Palette", parent)
{
    MakeControls();
}

// May give null, so the callers test the result before each use.
genModuleScript* cScriptPalette::Module()
{
    return genModuleScript::GetInstance();
}

// Makes a button 24 high and records it for GetButton. The table holds 12 entries and MakeControls
// makes 11 buttons; one beyond the table would still work when clicked, but GetButton could not
// find it.
pfDesktopPushButton* cScriptPalette::MakeButton(int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                                                void (cScriptPalette::*handler)())
{
    auto* button = new pfDesktopPushButton(GetWindow(), id);
    button->SetText(text);
    button->Move(x, y, width, 24);
    button->SetClickHandler([this, handler](pfDesktopPushButton&) { (this->*handler)(); });
    if (m_ButtonCount < sizeof(m_Buttons) / sizeof(m_Buttons[0]))
        m_Buttons[m_ButtonCount++] = {id, button};
    return button;
}

void cScriptPalette::MakeControls()
{
    pfDesktopWindow* window = GetWindow();
    // A window inside a parent keeps the place it was given; one standing alone gets a size that
    // holds all the controls.
    if (GetWindow()->GetParent() == nullptr)
        window->Move(0, 0, 290, 640);
    auto* title = new pfDesktopLabel(window, -1);
    title->SetText("Script Palette");
    title->Move(8, 6, 200, 18);
    m_Editor = new pfDesktopCheckBox(window, ID_EDITOR);
    m_Editor->SetText("Edit");
    m_Editor->Move(210, 4, 70, 22);
    m_Editor->SetClickHandler([this](pfDesktopCheckBox&, bool checked) { OnEditor(checked); });

    auto* projects = new pfDesktopGroupBox(window, -1);
    projects->SetText("Projects (*.spj)");
    projects->Move(4, 28, 282, 180);
    m_Projects = new pfDesktopListBox(window, ID_PROJECTS);
    m_Projects->Move(10, 48, 270, 90);
    m_Projects->SetSelectionHandler([this](pfDesktopListBox&) { OnSelectProject(); });
    MakeButton(ID_NEW, "New", 10, 142, 80, &cScriptPalette::OnNewProject);
    MakeButton(ID_COMPILE_AND_EDIT, "Compile and edit", 96, 142, 184, &cScriptPalette::OnCompileAndEdit);
    // This caption has two lines, so the button is moved again after MakeButton to get a height of
    // 34 instead of 24.
    MakeButton(ID_RUN_AT_LOAD, "Run project at load\n(entry function: InitGame())", 10, 170, 270,
               &cScriptPalette::OnRunAtLoad)
        ->Move(10, 170, 270, 34);

    auto* compiled = new pfDesktopGroupBox(window, -1);
    compiled->SetText("Projects Compiled (*.spj)");
    compiled->Move(4, 212, 282, 110);
    m_Compiled = new pfDesktopListBox(window, ID_COMPILED);
    m_Compiled->Move(10, 232, 270, 56);
    MakeButton(ID_REMOVE_COMPILED, "Remove", 10, 292, 80, &cScriptPalette::OnRemoveCompiled);

    auto* scripts = new pfDesktopGroupBox(window, -1);
    scripts->SetText("Scripts (*.spc)");
    scripts->Move(4, 326, 282, 150);
    m_Scripts = new pfDesktopListBox(window, ID_SCRIPTS);
    m_Scripts->Move(10, 346, 270, 90);
    m_Scripts->SetSelectionHandler([this](pfDesktopListBox&) { OnSelectScript(); });
    MakeButton(ID_ADD, "Add", 10, 442, 80, &cScriptPalette::OnAddScript);
    MakeButton(ID_REMOVE_SCRIPT, "Remove", 96, 442, 88, &cScriptPalette::OnRemoveScript);
    MakeButton(ID_EDIT_SCRIPT, "Edit", 190, 442, 90, &cScriptPalette::OnEditScript);

    MakeButton(ID_CLEAR_OBJECTIFS, "Clear Objectifs", 10, 484, 132, &cScriptPalette::OnClearObjectifs);
    MakeButton(ID_CLEAR_EVENTS, "Clear Events", 148, 484, 132, &cScriptPalette::OnClearEvents);
    MakeButton(ID_CHECK_FUNCTIONS, "Check Functions", 10, 512, 132, &cScriptPalette::OnCheckFunctions);
    MakeButton(ID_RESET_HISTORY, "Reset Sim Historic", 148, 512, 132, &cScriptPalette::OnResetHistory);
}

// Searches the recorded buttons by id. An unknown id gives the first button made, "New", so a
// wrong id is not signalled to the caller.
pfDesktopPushButton& cScriptPalette::GetButton(int32_t id)
{
    for (uint32_t i = 0; i < m_ButtonCount; ++i)
        if (m_Buttons[i].m_Id == id)
            return *m_Buttons[i].m_Button;
    return *m_Buttons[0].m_Button;
}

int32_t cScriptPalette::OnActivate()
{
    ShowProperties();
    FillProjects();
    FillScripts();
    FillCompiled();
    return 0;
}

// The names are added in the module's order, because OnSelectProject passes the row number back as
// the project's index. The list is emptied before the module is looked up, so it ends up empty
// without one.
void cScriptPalette::FillProjects()
{
    m_Projects->ResetContent();
    if (const genModuleScript* module = Module())
        for (const qkString& name : module->GetProjectNames())
            m_Projects->AddString(name.c_str());
}

// Shows the files of the project the module holds as current, whatever row the project list has
// selected.
void cScriptPalette::FillScripts()
{
    m_Scripts->ResetContent();
    if (const genModuleScript* module = Module())
        for (const qkString& name : module->GetProjectFileNames())
            m_Scripts->AddString(name.c_str());
}

void cScriptPalette::FillCompiled()
{
    m_Compiled->ResetContent();
    if (const genModuleScript* module = Module())
        for (const qkString& name : module->GetCompileList())
            m_Compiled->AddString(name.c_str());
}

void cScriptPalette::OnEditor(bool checked)
{
    if (genModuleScript* module = Module())
        module->ShowEditor(checked);
}

void cScriptPalette::OnSelectProject()
{
    genModuleScript* module = Module();
    const int32_t selection = m_Projects->GetSelection();
    if (module == nullptr || selection < 0)
        return;
    // The module must change its project before the refill, since FillScripts asks it for the
    // current project's files.
    module->SelectProject(selection);
    FillScripts();
}

void cScriptPalette::OnSelectScript()
{
    genModuleScript* module = Module();
    const int32_t selection = m_Scripts->GetSelection();
    // The row number is the file's index in the module, as FillScripts adds the files in that
    // order. A selection of -1 is not passed on.
    if (module != nullptr && selection >= 0)
        module->SelectFile(selection);
}

void cScriptPalette::OnNewProject()
{
    // The lists show the new project the next time the palette is shown.
    if (genModuleScript* module = Module())
        module->CreateProject();
}

void cScriptPalette::OnCompileAndEdit()
{
    if (genModuleScript* module = Module())
        module->OpenProjectInEditor();
}

void cScriptPalette::OnRunAtLoad()
{
    // The compiled list shows it the next time the palette is shown.
    if (genModuleScript* module = Module())
        module->SetCompiledProject();
}

void cScriptPalette::OnRemoveCompiled()
{
    genModuleScript* module = Module();
    const int32_t selection = m_Compiled->GetSelection();
    if (module == nullptr || selection < 0)
        return;
    // The selected compiled entry itself goes: the module adds ".spj" to the name it is given.
    std::string name = m_Compiled->GetString(size_t(selection));
    // The ending is compared without regard to case: "Town.SPJ" becomes "Town". The length test
    // comes first, because with fewer than four characters the pointer would start before the
    // text.
    if (name.size() >= 4 && qkStrICmp(name.c_str() + name.size() - 4, ".spj") == 0)
        name.resize(name.size() - 4);
    module->RemoveProjectFromCompileList(qkString(name.c_str()));
    // Refilled from the module, so that the rows match its compile list again.
    FillCompiled();
}

void cScriptPalette::OnAddScript()
{
    if (genModuleScript* module = Module())
    {
        module->AddFileToProject();
        FillScripts();
    }
}

// No row is passed: the selection reached the module earlier through OnSelectScript. The list is
// refilled whatever came of the removal.
void cScriptPalette::OnRemoveScript()
{
    if (genModuleScript* module = Module())
    {
        module->RemoveFileFromProject();
        FillScripts();
    }
}

void cScriptPalette::OnEditScript()
{
    if (genModuleScript* module = Module())
        module->OpenFileInEditor();
}

// Needs no script module: this and the three handlers below go to the simulation's own objects and
// do nothing when theirs does not exist.
void cScriptPalette::OnClearObjectifs()
{
    if (simObjectifManager* objectives = simObjectifManager::Get())
        objectives->Reset();
}

void cScriptPalette::OnClearEvents()
{
    if (simEventScript* events = simEventScript::Get())
        events->ClearEvents();
}

void cScriptPalette::OnCheckFunctions()
{
    if (const simObjectifManager* objectives = simObjectifManager::Get())
        objectives->CheckFunctions();
}

void cScriptPalette::OnResetHistory()
{
    if (simCity* city = simCity::Get())
        city->ResetHistory();
}
