// genModuleScript: starting the script runtime and the script project, the processes, and the pausing message.
#include "genModuleScript.h"

#include "genFuncScript.h"
#include "genFuncScriptFormulas.h"
#include "genFunctionsScript.h"
#include "genModuleChrono.h"
#include "genModuleSound.h"
#include "gmoConstructionPanel.h"
#include "gmoInGameScreenModule.h"
#include "gmoSaveScreen.h"
#include "lcDataHandlerL.h"
#include "pfFile.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscRuntime.h"
#include "qseMain.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCultureCodePure.h"
#include "simEventScript.h"
#include "simObjectifManager.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

genModuleScript* s_Instance = nullptr;
qseEditorHost* s_EditorHost = nullptr;
std::string s_Program = "Varnholm";

// The data folder, from the program's folder.
const char* const s_DataFolder = "../DATA";
// Where the script editor's window is kept between its showings, in the program's folder.
const char* const s_UsersIni = "users.ini";
const char* const s_UsersIniBackup = "users.ini.bak";
const char* const s_EditorSection = "SCRIPT_EDITOR";
// The folder of the scenario projects, in the data folder; a project's lines are paths in it.
const char* const s_ScriptFolder = "General/Script";
// The in-game screen's save flag (the map being edited): the init scripts wait while it is set.
bool s_EditMap = false;

// The compiler's warnings while the code is compiled again after a load: those of a function declared by the
// last compile are expected; the others go where they went before (the compiler's own output without a handler).
qscCompileHandler s_Warnings = nullptr;

void RecompileWarning(const char* file, int32_t line, const char* message)
{
    const char* const expected = " deja declaree";
    const size_t length = std::strlen(message);
    if (length >= std::strlen(expected) && std::strcmp(message + length - std::strlen(expected), expected) == 0)
        return;
    if (s_Warnings != nullptr)
        s_Warnings(file, line, message);
    else
        std::printf("%s(%d):%s\n", file, line, message);
}

// A text key's localised text (the key itself without a widget manager).
qkUniString Localised(const qkString& key)
{
    if (const qoWidgetManager* widgets = qoWidgetManager::Get())
        return widgets->GetTextTable().GetText(key.c_str());
    return qkToWideString(key);
}

} // namespace

genModuleScript::genModuleScript(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

genModuleScript::~genModuleScript()
{
    ReleaseSceneScripts();
    if (s_Instance == this)
        s_Instance = nullptr;
}

genModuleScript* genModuleScript::GetInstance()
{
    return s_Instance;
}

void genModuleScript::SetProgramName(const char* program)
{
    s_Program = program != nullptr ? program : "Varnholm";
}

bool genModuleScript::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    wdGetOverlayHooks().m_CheckWidgetScript = CheckWidgetScript;
    gmoInGameScreenModule::s_FreePlayerValidated = [] {
        if (genModuleScript* module = GetInstance())
            module->ValidateFreePlayerMessage();
    };
    gmoInGameScreenModule::s_GameLeft = [] {
        if (genModuleScript* module = GetInstance())
            module->ClearTimedCalls();
    };
    gmoSaveScreen::s_StopTimedCalls = [] {
        if (genModuleScript* module = GetInstance())
            module->StopAllFunctions();
    };
    gmoSaveScreen::s_HasObjectiveText = [] {
        const genModuleScript* module = GetInstance();
        return module != nullptr && !module->GetObjectiveText(0).IsEmpty();
    };
    simGetCityHooks().m_StepScripts = [](int64_t) {
        if (genModuleScript* module = GetInstance())
            module->StepTimedCalls();
    };
    gmoConstructionPanel::s_IsPrototypeForbidden = [](const qkString& prototype) {
        const genModuleScript* module = GetInstance();
        return module != nullptr && module->IsPrototypeForbidden(prototype);
    };
    // A prototype the scripts forbid is locked: the construction panel does not offer it.
    proGetSimulationHooks().m_IsPrototypeBlocked = [](const qkString& name) {
        const genModuleScript* module = GetInstance();
        return module != nullptr && module->IsPrototypeForbidden(name);
    };
    genFillFormulaHooks();
    m_Runtime = &qscInit();
    m_PauseBox = nullptr;
    m_PendingPrototypeName = qkString();
    RegisterScriptFunctions(m_Runtime->m_Functions);
    // The script editor is made whether its window is shown or not; the scripts compile once every controller
    // exists.
    qseMain::Create(*m_Runtime, s_EditorHost != nullptr ? s_EditorHost : &m_Host);
    genScriptFunction::SetCodePure(ReadCodePureSetting());
    return true;
}

void genModuleScript::PostIgnite()
{
    BindWidgets();
    if (m_Runtime == nullptr)
        return;
    CompileBaseScripts();
    std::fflush(stdout);
    StartConsoleProcess();
}

void genModuleScript::StartConsoleProcess()
{
    qscScriptRunner& runner = m_Runtime->m_Runner;
    const int32_t lines = runner.FindFunctionByTypeNames("ConsoleLines", qkVString());
    if (lines < 0 || runner.AddLatent(lines) == 0)
    {
        std::fprintf(stderr, "%s: the scripts have no process ConsoleLines ()\n", s_Program.c_str());
        m_Failed = true;
    }
}

void genModuleScript::CompileBaseScripts()
{
    if (m_Runtime == nullptr)
        return;
    qkVString failed;
    const uint32_t files = CompileBaseScriptFiles(*m_Runtime, s_DataFolder, failed);
    for (const qkString& file : failed)
        std::fprintf(stderr, "%s: the script %s did not compile\n", s_Program.c_str(),
                     qscShownPath(file.c_str()).c_str());
    m_Failed = m_Failed || !failed.empty();
    std::printf("%s: the base scripts compiled %u files%s\n", s_Program.c_str(), files,
                failed.empty() ? "" : " with errors");
    // The program's own InitCultures in code-pure mode, else the script's: the formula table is installed here,
    // since the cultures load theirs only when the simulation's modules start, after this.
    simInstallCodePureFormulas();
    genFuncScript::FindFunction("InitCultures", 0).CallF32();
}

void genModuleScript::Process()
{
    if (m_Runtime == nullptr)
        return;
    // The frame after a load: the situation's scenario projects are compiled, its globals restored and, when it
    // asks for them, InitGame and InitObjectifs run once.
    const bool compile = m_CompilePending && m_JustLoaded;
    if (compile)
        CompileAfterLoad();
    m_JustLoaded = false;
    // The processes wait on real time, which runs while the game is paused and outside a game.
    m_Runtime->m_Runner.RunLatents(int32_t(m_Time));
    // The timed calls run at the city's steps (StepTimedCalls), not in the frame of the compile.
    m_PassHeld = compile;
    NotePauseBoxClosed();
    ShowNextPauseMessage();
    if (!compile && (m_PauseBox == nullptr || !m_PauseBox->IsVisible()) && m_PauseQueue.empty())
        HandPendingPrototype();
    genModuleChrono* chrono = genModuleChrono::Get();
    // A cut-scene stops the city's steps but not the timed calls that run it.
    if (!compile && chrono != nullptr && wdGetGameModeHooks().m_GetGameState() == 10)
        PassCutsceneTime(chrono->GetGameFrameTime());
    if (chrono != nullptr)
        m_Time += chrono->GetRealFrameTime();
    UpdateTutorialBlink();
}

void genModuleScript::HandPendingPrototype()
{
    if (m_PendingPrototypeName.IsEmpty() || s_EditMap)
        return;
    if (proPrototype* prototype = proFindPrototype(m_PendingPrototypeName.c_str()))
        if (gmoConstructionPanel* panel = gmoConstructionPanel::Get())
            panel->SetForcedPrototype(prototype);
    m_PendingPrototypeName = qkString();
}

bool genModuleScript::Shutdown()
{
    ReleaseSceneScripts();
    if (m_Runtime != nullptr)
    {
        std::fflush(stdout);
        qseMain::Destroy();
        qseMain::ClearHooks();
        qscShutdown();
        m_Runtime = nullptr;
    }
    // The overlay's widgets may be gone already: the blinking is forgotten without touching its target.
    m_BlinkLastToggle = 0;
    m_BlinkPhase = true;
    m_BlinkTarget = nullptr;
    StopAllFunctions();
    genClearFormulaHooks();
    wdGetOverlayHooks().m_CheckWidgetScript = nullptr;
    simGetCityHooks().m_StepScripts = nullptr;
    gmoInGameScreenModule::s_FreePlayerValidated = nullptr;
    gmoInGameScreenModule::s_GameLeft = nullptr;
    gmoSaveScreen::s_StopTimedCalls = nullptr;
    gmoSaveScreen::s_HasObjectiveText = nullptr;
    gmoConstructionPanel::s_IsPrototypeForbidden = nullptr;
    proGetSimulationHooks().m_IsPrototypeBlocked = nullptr;
    m_WidgetScripts.clear();
    for (qkString& hook : m_CameraHooks)
        hook = qkString();
    m_PauseBox = m_TutorialBlink = nullptr;
    return wdModuleBase::Shutdown();
}

bool genModuleScript::HasFailed()
{
    if (m_Runtime != nullptr && !m_FaultTold && m_Runtime->m_Runner.GetFailedRunCount() > 0)
    {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: a script run ended on an error: %s\n", s_Program.c_str(),
                     m_Runtime->m_Runner.GetLastFailure().c_str());
        m_FaultTold = true;
    }
    return m_Failed || m_FaultTold;
}

bool genModuleScript::IsScriptEditorOpen() const
{
    const qseMain* editor = qseMain::Get();
    return editor != nullptr && editor->IsVisible();
}

void genModuleScript::SetEditorHost(qseEditorHost* host)
{
    s_EditorHost = host;
}

void genModuleScript::ShowEditor(bool show)
{
    if (qseMain::Get() == nullptr)
        return;
    pfFileInfo info;
    const bool exists = pfGetFileInfo(s_UsersIni, &info);
    if (show)
    {
        qseMain::Show(true);
        qkINI ini;
        if (exists && ini.Load(qkString(s_UsersIni), false, false))
        {
            const int32_t left = ini.GetInt(s_EditorSection, "Left", 0);
            const int32_t top = ini.GetInt(s_EditorSection, "Top", 0);
            const int32_t right = ini.GetInt(s_EditorSection, "Right", 0);
            const int32_t bottom = ini.GetInt(s_EditorSection, "Bottom", 0);
            qseMain::PlaceWindow({left, top, right - left, bottom - top});
        }
        return;
    }
    const qseRect place = qseMain::GetWindowPlace();
    const int32_t right = place.m_X + place.m_Width;
    const int32_t bottom = place.m_Y + place.m_Height;
    if (!exists)
    {
        qkString text;
        text.Sprintf("[SCRIPT_EDITOR]\nLeft = %d \nTop = %d \nRight = %d \nBottom = %d\n", place.m_X, place.m_Y, right,
                     bottom);
        if (pfReplaceFile(s_UsersIni, text.c_str(), text.GetLength()) != pfREPLACE_DONE)
            std::fprintf(stderr, "%s: cannot write %s\n", s_Program.c_str(), s_UsersIni);
    }
    else
    {
        qkIniEditable ini;
        if (ini.Load(qkString(s_UsersIni), true, false))
        {
            ini.SetInt(s_EditorSection, "Left", place.m_X);
            ini.SetInt(s_EditorSection, "Top", place.m_Y);
            ini.SetInt(s_EditorSection, "Right", right);
            ini.SetInt(s_EditorSection, "Bottom", bottom);
            ini.Save(true);
            pfDeleteFile(s_UsersIniBackup);
        }
    }
    qseMain::Show(false);
}

void genModuleScript::ShowPauseMessage(const qkString& text)
{
    ShowPauseMessage(qkToWideString(text));
}

void genModuleScript::StopAllFunctions()
{
    m_TimedCalls.clear();
    ++m_TimedCallClears;
}

void genModuleScript::StartTutorialBlink(qoWidget* target)
{
    StopTutorialBlink();
    m_BlinkTarget = target;
    if (genModuleChrono* chrono = genModuleChrono::Get())
        m_BlinkLastToggle = chrono->GetRealTime();
}

void genModuleScript::StopTutorialBlink()
{
    m_BlinkLastToggle = 0;
    m_BlinkPhase = true;
    if (auto* button = dynamic_cast<qoWidgetButton*>(m_BlinkTarget))
        button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
    else if (m_BlinkTarget != nullptr && m_TutorialBlink != nullptr)
        m_TutorialBlink->SetVisible(false);
    m_BlinkTarget = nullptr;
}

void genModuleScript::SetObjectiveText(int32_t objective, const qkString& key, const qkString& companion)
{
    if (objective < 0 || objective >= OBJECTIVE_COUNT)
        return;
    m_ObjectiveKeys[objective] = key;
    m_ObjectiveCompanions[objective] = companion;
}

void genModuleScript::FillObjectiveList(qoWidgetListBox& list) const
{
    list.Reset();
    for (int32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        if (m_ObjectiveKeys[i].IsEmpty())
            continue;
        qkUniString line = Localised(m_ObjectiveKeys[i]);
        if (!m_ObjectiveCompanions[i].IsEmpty())
        {
            line.Append(u" ");
            line.Append(Localised(m_ObjectiveCompanions[i]));
        }
        list.InsertText(line);
    }
}

bool genModuleScript::IsProjectLine(const qkString& line)
{
    const char* text = line.c_str();
    const uint32_t length = line.GetLength();
    if (length <= 2 || text[0] == '/' || text[0] == '\\' || std::strchr(text, ':') != nullptr)
        return false;
    // No part of the path may climb out of the folder.
    uint32_t start = 0;
    for (uint32_t i = 0; i <= length; ++i)
        if (i == length || text[i] == '/' || text[i] == '\\')
        {
            if (i - start == 2 && text[start] == '.' && text[start + 1] == '.')
                return false;
            start = i + 1;
        }
    return true;
}

bool genModuleScript::ReadProjectLines(const char* path, qkVString& lines)
{
    lines.clear();
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < (1u << 20))
        text.append(buffer, got);
    std::fclose(file);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        // Only lines longer than two characters count.
        if (line.size() <= 2)
            continue;
        const qkString entry(line.c_str());
        if (IsProjectLine(entry))
            lines.push_back(entry);
        else
            qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the project line %s is refused", line.c_str());
    }
    return true;
}

void genModuleScript::CompileAfterLoad()
{
    qscScriptRunner& runner = m_Runtime->m_Runner;
    // Every running script stops before the code is replaced.
    runner.SetStopRequested(true);
    runner.RunLatents(int32_t(m_Time));
    runner.StopAllLatents();
    runner.SetStopRequested(false);
    // The code is replaced whole: the base scripts again, then the situation's projects. Every function they
    // define was declared by the last compile, which the compiler would warn of once a function.
    runner.Reset();
    s_Warnings = m_Runtime->m_Compiler.GetWarningHandler();
    m_Runtime->m_Compiler.SetWarningHandler(RecompileWarning);
    CompileBaseScripts();
    const std::string programFolder = pfGetCurrentFolder();
    if (pfSetCurrentFolder(s_DataFolder))
    {
        for (const qkString& entry : m_CompileList)
        {
            if (!IsCompileListEntry(entry))
                continue;
            qkVString files;
            const std::string project = std::string(s_ScriptFolder) + "/" + entry.c_str();
            if (!ReadProjectLines(project.c_str(), files))
            {
                std::fprintf(stderr, "%s: the script project %s cannot be read\n", s_Program.c_str(), project.c_str());
                continue;
            }
            for (const qkString& file : files)
            {
                const std::string path = std::string(s_ScriptFolder) + "/" + file.c_str();
                if (!m_Runtime->m_Compiler.Compile(path.c_str()))
                    std::fprintf(stderr, "%s: the script %s did not compile\n", s_Program.c_str(), path.c_str());
            }
        }
        pfSetCurrentFolder(programFolder.c_str());
    }
    m_Runtime->m_Compiler.SetWarningHandler(s_Warnings);
    RestoreScriptGlobals();
    // The base scripts compiled alone (a situation naming no project after one that named some) start no game:
    // as when nothing had to be compiled, no init script runs.
    m_ScenarioCode = !m_CompileList.empty();
    if (m_RunInitScripts && !s_EditMap && m_ScenarioCode)
    {
        ExecScriptFunctionByName("InitGame");
        ExecScriptFunctionByName("InitObjectifs");
        runner.RunLatents(int32_t(m_Time));
        m_RunInitScripts = false;
    }
    // The modules that keep script function names look them up again in the new code.
    if (genModuleSound* sound = genModuleSound::Get())
        if (!sound->GetCurrentTitle().IsEmpty())
            sound->SelectMusicTitle(sound->GetCurrentTitle());
    if (simCity* city = simCity::Get())
    {
        if (simEventScript* events = city->GetEventScript())
            events->ResolveFunctions();
        if (simObjectifManager* objectives = city->GetObjectives())
            objectives->ResolveFunctions();
    }
    StartConsoleProcess();
    m_CompilePending = false;
    ++m_CompileCount;
}

void genModuleScript::SetEditMap(bool editing)
{
    s_EditMap = editing;
}
