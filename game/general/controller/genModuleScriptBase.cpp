// genModuleScript: the functions the scripts may call, the code-pure setting, and the standard and formula scripts.
#include "genModuleScript.h"

#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "genFuncScript.h"
#include "genFunctionsScript.h"
#include "genScriptFunction.h"
#include "ovwOrderModule.h"
#include "qkINI.h"
#include "qoOverlayScript.h"
#include "qoWidgetManager.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscRuntime.h"

#include <cstdio>
#include <string>

namespace {

// The base scripts in the data folder, in their order: the standard scripts first, since the others call them.
const char* const s_BaseScripts[] = {
    "General/Script/Standard/StandardBase.scp", "General/Script/Standard/Standard.scp", "General/CodePure/cultures.cpp",
    "General/CodePure/simfunctions.cpp",        "interface/OverlayEditor.scp",
};
const char* const s_ScriptIni = "script.ini";
const char* const s_TutorialSection = "TUTORIAL";
const int32_t s_TutorialFileCount = 20;

} // namespace

void genModuleScript::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    // The game functions, with the city's natives (the variation, the date, the objectives and the events).
    RegisterGameScriptFunctions(functions);
    // The scripts call the widget functions too (the console script's PrintConsole among them).
    qoOverlayScript::RegisterFunctions(functions);
    // The overlay's click functions are declared before the scripts compile, so that they may call them; the
    // overlay's order module, ignited later, finds them declared.
    ovwOrderModule::RegisterScriptFunctions(functions);
}

const char* const* genModuleScript::GetBaseScripts(size_t& count)
{
    count = sizeof s_BaseScripts / sizeof s_BaseScripts[0];
    return s_BaseScripts;
}

uint32_t genModuleScript::CompileBaseScriptFiles(qscRuntime& runtime, const char* dataFolder, qkVString& failed)
{
    uint32_t compiled = 0;
    runtime.m_Compiler.BeginProject();
    for (const char* file : s_BaseScripts)
    {
        const std::string path = std::string(dataFolder) + "/" + file;
        if (runtime.m_Compiler.Compile(path.c_str()))
            ++compiled;
        else
            failed.push_back(qkString(path.c_str()));
    }
    runtime.m_Compiler.EndProject();
    return compiled;
}

bool genModuleScript::ReadCodePureSetting()
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(s_ScriptIni) : nullptr;
    qkINI ini;
    if (path == nullptr || !ini.Load(*path, false, false))
        return true;
    return ini.GetBool("INIT", "CodePure", true);
}

void genModuleScript::BindWidgets()
{
    if (const qoWidgetManager* widgets = qoWidgetManager::Get())
    {
        m_PauseBox = widgets->FindWidget(qkString("BOX_USERMESSAGE_PAUSE_BLACK"));
        m_TutorialBlink = widgets->FindWidget(qkString("TUTORIAL_BLINK"));
    }
    m_TutorialFiles.clear();
    qkINI* settings = fwkGetGlobalSettings();
    for (int32_t i = 0; settings != nullptr && i < s_TutorialFileCount; ++i)
    {
        char key[16];
        std::snprintf(key, sizeof key, "FILE%d", i);
        settings->GetValue(s_TutorialSection, key, "");
        if (settings->GetCurrentValue().IsEmpty())
            break;
        m_TutorialFiles.push_back(settings->GetCurrentValue());
    }
    BindSceneScripts();
}
