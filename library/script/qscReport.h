// qscReport: where the script tables send the compiler's warnings and errors, and the script log line.
#pragma once

#include "qkString.h"

#include <cstdint>

// The report codes of the script language.
enum : uint32_t
{
    qscERR_INFO = 0x10000002,
    qscERR_ERROR = 0x10000003,
    qscERR_WARNING = 0x10000004,
    qscERR_TODO = 0x10000005,
};

// The compiler's two report routines as the tables see them: a warning is reported and leaves the compile
// good, an error marks it failed. The compiler installs itself; without it the registry default below serves.
class qscReport
{
public:
    virtual ~qscReport() = default;
    virtual void Warning(const char* message, int32_t line) = 0;
    virtual void Error(const char* message, int32_t line) = 0;
};

// The report used while no compiler is installed: warnings and errors go to the error registry under the
// script language's warning and error codes, with their line.
class qscRegistryReport : public qscReport
{
public:
    void Warning(const char* message, int32_t line) override;
    void Error(const char* message, int32_t line) override;
    // The one instance that every table falls back on.
    static qscRegistryReport& Get();
};

// Writes one line to the core error log (the registry's logged "Warning" code).
void qscLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A script path as a person reads it in a message on this system: the disk path that the name stands for
// ('/' between folders, a drive dropped, each existing folder in the case it has on the disk), so that it
// can be opened as shown. The tables and the data keep the name as the code speaks it.
qkString qscShownPath(const char* path);
