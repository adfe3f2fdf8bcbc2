// qkReportError: the reporting sequence: look up the code, fill the record, call the code's handler.
#include "qkReportError.h"

#include "qkErrorInfo.h"
#include "qkErrorManager.h"

#include <cstdarg>

bool qkReportError(uint32_t code, const char* file, int32_t line, const char* expression, const char* format, ...)
{
    qkErrorManager* manager = qkErrorManager::Get();
    // Before the library has started there is no registry to look the code up in.
    if (manager == nullptr)
        return false;
    qkErrorEntry entry;
    manager->GetError(code, entry);
    if (entry.m_Handler == nullptr)
        return false;

    qkErrorInfo info;
    info.m_Code = code;
    info.m_Name = entry.m_Name;
    info.m_File = file;
    info.m_Line = line;
    info.m_Expression = expression;
    va_list args;
    va_start(args, format);
    info.FormatV(format, args);
    va_end(args);
    return entry.m_Handler(info);
}
