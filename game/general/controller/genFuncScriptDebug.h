// genFuncScriptDebug: the natives of the scripts' debug output: the text buffer written to a log, trace lines.
#pragma once

#include "qscTypes.h"

#include <cstddef>

// TxtClearToFile(), TxtAddToFile(text) (the text and a line feed), TxtAddFpsToFile() (the profiler's "FrameRate
// Info" block), TxtPrintFile(name): the buffer written to "<name>.txt" of the profile's "ScriptLogs" folder, only
// while [DEBUG_GLOBAL] ScriptLogs is on, for a bare name (letters, digits, '_' and '-', 1 to 64) and a buffer of
// at most 1 MiB; anything else is reported and nothing written. TracePrint0(format, seconds) ...
// TracePrint5(format, seconds, five numbers): a line of the screen's messages for that many seconds.
void genTxtClearToFileNative(qscStackEntry* P);
void genTxtAddToFileNative(qscStackEntry* P);
void genTxtAddFpsToFileNative(qscStackEntry* P);
void genTxtPrintFileNative(qscStackEntry* P);
void genTracePrint0Native(qscStackEntry* P);
void genTracePrint1Native(qscStackEntry* P);
void genTracePrint2Native(qscStackEntry* P);
void genTracePrint3Native(qscStackEntry* P);
void genTracePrint4Native(qscStackEntry* P);
void genTracePrint5Native(qscStackEntry* P);

// The largest buffer TxtPrintFile writes.
constexpr size_t genSCRIPT_LOG_MAX_BYTES = 1024 * 1024;
// Whether TxtPrintFile takes the name: letters, digits, '_' and '-', 1 to 64 of them.
bool genIsScriptLogName(const char* name);
// The folder the logs go to: the current profile's save folder's "ScriptLogs" unless a test gives its own (null:
// the profile's again).
void genSetScriptLogFolder(const char* folder);
