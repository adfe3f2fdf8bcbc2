// genFuncScriptDebug: the script functions of the debug text buffer, its log files and the trace lines.
#include "genFuncScriptDebug.h"

#include "fwkGlobalSettings.h"
#include "genFuncScriptArgs.h"
#include "genModuleProfiler.h"
#include "genModuleScript.h"
#include "genTraceFormat.h"
#include "qgScreenMessages.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkString.h"
#include "simPlayerManager.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Set by genSetScriptLogFolder. While it is empty, LogFolder works the folder out again at each
// call, so a change of profile is followed.
std::string s_LogFolder;

std::string LogFolder()
{
    if (!s_LogFolder.empty())
        return s_LogFolder;
    // The starting value serves when there is no player manager. The folder must end with a
    // separator, since "ScriptLogs" is joined on directly: "..//SAVE//ScriptLogs".
    qkString folder("..//SAVE//");
    if (const simPlayerManager* players = simPlayerManager::Get())
        players->GetSaveFolder(folder);
    return std::string(folder.c_str()) + "ScriptLogs";
}

// A trace line of the format with the count numbers that follow the seconds.
void Trace(qscStackEntry* P, int32_t count)
{
    // The count must be 0 to 5, as a sixth number would be written past the array. The format is
    // at -2 and the seconds at -3, so a count of 2 reads P[-4] and P[-5].
    float numbers[5] = {};
    for (int32_t i = 0; i < count; ++i)
        numbers[i] = *static_cast<const float*>(P[-4 - i]);
    std::string line;
    genFormatTrace(genArgString(P, -2).c_str(), numbers, count, line);
    const int32_t seconds = genArgInt(P, -3);
    // The seconds are widened before the multiplication, since 3000000 times 1000 would overflow
    // an s32. Zero and negative durations are both passed as 0.
    if (qgScreenMessages* messages = qgScreenMessages::Get())
        messages->Add(qkString(line.c_str()), seconds > 0 ? int64_t(seconds) * 1000 : 0);
}

} // namespace

// Dots, slashes and colons are outside the set, so an accepted name cannot lead out of the log
// folder.
bool genIsScriptLogName(const char* name)
{
    if (name == nullptr)
        return false;
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        const char c = name[length];
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        // The length is still the index of this character, so 64 characters pass and the 65th
        // (index 64) ends the scan.
        if (!allowed || length >= 64)
            return false;
    }
    return length > 0;
}

void genSetScriptLogFolder(const char* folder)
{
    // Null becomes the empty string, which LogFolder reads as no folder given; a std::string must
    // not be assigned a null pointer.
    s_LogFolder = folder != nullptr ? folder : "";
}

// The buffer belongs to the script module and grows from call to call until this empties it;
// printing does not clear it.
void genTxtClearToFileNative(qscStackEntry*)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->GetTextBuffer() = qkString();
}

void genTxtAddToFileNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
    {
        script->GetTextBuffer().Append(genArgString(P, -2).c_str());
        script->GetTextBuffer().Append("\n");
    }
}

void genTxtAddFpsToFileNative(qscStackEntry*)
{
    genModuleScript* script = genModuleScript::GetInstance();
    genModuleProfiler* profiler = genModuleProfiler::GetInstance();
    if (script != nullptr && profiler != nullptr)
        profiler->BuildFrameRateInfo(script->GetTextBuffer());
}

void genTxtPrintFileNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    // A level's script names the file: only a bare name, into the profile's own log folder, on request.
    qkINI* settings = fwkGetGlobalSettings();
    // Read at each call and off by default, so the setting can change during a run and a missing
    // one means no file.
    if (settings == nullptr || !settings->GetBool("DEBUG_GLOBAL", "ScriptLogs", false))
        return;
    const qkString& name = genArgString(P, -2);
    // The name is checked before it becomes part of a path, and the report prints at most 80
    // characters of it.
    if (!genIsScriptLogName(name.c_str()))
    {
        qkREPORT(qkERR_WARNING, "TxtPrintFile: the log name \"%.80s\" is refused", name.c_str());
        return;
    }
    if (script->GetTextBuffer().GetLength() > genSCRIPT_LOG_MAX_BYTES)
    {
        qkREPORT(qkERR_WARNING, "TxtPrintFile: the text of %s is more than 1 MiB", name.c_str());
        return;
    }
    const std::string folder = LogFolder();
    std::error_code error;
    // The error_code form does not throw. Its result is not read: a folder that could not be made
    // shows up as the failed write below.
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + name.c_str() + ".txt";
    if (!script->GetTextBuffer().WriteToTextFile(path.c_str()))
        qkREPORT(qkERR_WARNING, "TxtPrintFile: %s could not be written", path.c_str());
}

void genTracePrint0Native(qscStackEntry* P)
{
    Trace(P, 0);
}

void genTracePrint1Native(qscStackEntry* P)
{
    Trace(P, 1);
}

void genTracePrint2Native(qscStackEntry* P)
{
    Trace(P, 2);
}

void genTracePrint3Native(qscStackEntry* P)
{
    Trace(P, 3);
}

void genTracePrint4Native(qscStackEntry* P)
{
    Trace(P, 4);
}

void genTracePrint5Native(qscStackEntry* P)
{
    Trace(P, 5);
}
