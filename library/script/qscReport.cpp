// qscReport: the registry form of the compiler's reports and the script log line.
#include "qscReport.h"

#include "pfDiskPath.h"
#include "qkCString.h"
#include "qkReportError.h"

#include <cstdarg>

// Sends script messages to the error registry through qkREPORT; Warning and Error differ only in
// their code, and a null message becomes empty text.
void qscRegistryReport::Warning(const char* message, int32_t line)
{
    qkREPORT(qscERR_WARNING, "line %d: %s", static_cast<int>(line), message != nullptr ? message : "");
}

void qscRegistryReport::Error(const char* message, int32_t line)
{
    qkREPORT(qscERR_ERROR, "line %d: %s", static_cast<int>(line), message != nullptr ? message : "");
}

qscRegistryReport& qscRegistryReport::Get()
{
    // Built on the first call, so it is ready even for a static object constructed earlier.
    static qscRegistryReport s_Report;
    return s_Report;
}

void qscLog(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    qkVSprintf(text, sizeof(text), format, args);
    va_end(args);
    // Passed through "%s" so that a '%' in the finished text is not read as a format.
    qkREPORT(qkERR_WARNING, "%s", text);
}

qkString qscShownPath(const char* path)
{
    return qkString(pfDisplayPath(path).c_str());
}
