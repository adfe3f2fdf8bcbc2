// qscDebugHooks: the headless handlers of the script debugger.
#include "qscDebugHooks.h"

#include "qkReportError.h"
#include "qscReport.h"

// Lets a run go on with nobody watching: a stop is answered with true at once, a traced call is
// ignored and a refused call becomes a warning. Get returns one shared object, built on first use.
bool qscHeadlessDebugHooks::OnBreak(const char*, uint32_t)
{
    return true;
}

void qscHeadlessDebugHooks::OnCall(int32_t, bool) {}

void qscHeadlessDebugHooks::OnBlockedFunction(int32_t function, const char* file, int32_t line)
{
    if (file == nullptr || file[0] == 0)
        qkREPORT(qscERR_WARNING, "Script function %d not run: it has no compiled body", static_cast<int>(function));
    else
        qkREPORT(qscERR_WARNING, "Script function %d not run: %s(%d) did not compile", static_cast<int>(function),
                 qscShownPath(file).c_str(), static_cast<int>(line));
}

qscHeadlessDebugHooks& qscHeadlessDebugHooks::Get()
{
    static qscHeadlessDebugHooks s_Hooks;
    return s_Hooks;
}
