// fwkConsoleText: the console's error-handler takeover and give-back, quoting, scanning, instructions.
#include "fwkConsoleText.h"

#include "qkErrorInfo.h"
#include "qkErrorManager.h"

#include <cstring>
#include <iterator>

namespace {

const fwkConsoleErrorCode s_Codes[] = {
    {0, "Warning"},
    {0x80000006, "Memory leak"},
    {uint32_t(-4), "Assert"},
    {uint32_t(-3), "Warning"},
    {uint32_t(-2), "Trace"},
    {uint32_t(-1), "Failed"},
    {0x80000021, "File Error"},
    {0x80000022, "File Error"},
    {0x80000024, "File Error"},
    {0x80000025, "File Error"},
    {0x80000026, "File Error"},
    {0x10000002, "bt"},
    {0x10000003, "b$E"},
    {0x10000004, "b$W"},
    {0x10000005, "b$t"},
};

qkErrorHandler s_SavedDefault = nullptr;
qkErrorHandler s_Saved[std::size(s_Codes)] = {};
bool s_Unregistered[std::size(s_Codes)] = {};
bool s_TakenOver = false;

// A code that had no entry of its own before the console took it follows, once given back, whatever default
// handler the registry has when a report comes (not the one of the give-back, which a later one may replace).
bool FollowDefault(const qkErrorInfo& info)
{
    const qkErrorHandler handler = qkErrorManager::Get()->GetDefaultHandler();
    return handler != nullptr && handler != FollowDefault ? handler(info) : true;
}

} // namespace

const fwkConsoleErrorCode* fwkGetConsoleErrorCodes(uint32_t& count)
{
    count = uint32_t(std::size(s_Codes));
    return s_Codes;
}

void fwkConsoleTakeOverErrors(qkErrorHandler consoleHandler)
{
    qkErrorManager* errors = qkErrorManager::Get();
    // A code without an entry of its own is saved with the handler it reaches, the default one, so that
    // giving it back never leaves a code registered without a handler, whose messages would be lost.
    for (size_t i = 0; i < std::size(s_Codes); ++i)
    {
        qkErrorEntry before;
        errors->GetError(s_Codes[i].m_Code, before);
        s_Unregistered[i] = !errors->IsRegistered(s_Codes[i].m_Code) || before.m_Handler == FollowDefault;
        // A code that follows the default reaches the default of now, before the console takes that too.
        s_Saved[i] = before.m_Handler == FollowDefault ? errors->GetDefaultHandler() : before.m_Handler;
    }
    s_SavedDefault = errors->SetDefaultHandler(consoleHandler);
    for (size_t i = 0; i < std::size(s_Codes); ++i)
    {
        qkErrorEntry entry;
        entry.m_Code = s_Codes[i].m_Code;
        entry.m_Name = s_Codes[i].m_Label;
        entry.m_Handler = consoleHandler;
        errors->SetHandler(entry);
    }
    s_TakenOver = true;
}

bool fwkConsolePassOn(const qkErrorInfo& info)
{
    if (!s_TakenOver)
        return true;
    qkErrorHandler handler = s_SavedDefault;
    for (size_t i = 0; i < std::size(s_Codes); ++i)
        if (s_Codes[i].m_Code == info.m_Code)
            handler = s_Saved[i];
    return handler != nullptr ? handler(info) : true;
}

void fwkConsoleGiveBackErrors()
{
    if (!s_TakenOver)
        return;
    qkErrorManager* errors = qkErrorManager::Get();
    errors->SetDefaultHandler(s_SavedDefault);
    for (size_t i = 0; i < std::size(s_Codes); ++i)
    {
        qkErrorEntry entry;
        entry.m_Code = s_Codes[i].m_Code;
        entry.m_Name = s_Codes[i].m_Label;
        entry.m_Handler = s_Unregistered[i] ? FollowDefault : s_Saved[i];
        errors->SetHandler(entry);
    }
    s_TakenOver = false;
}

qkString& AppendQuoted(qkString& string, const char* text)
{
    string.Append("\"");
    string.Append(text != nullptr ? text : "");
    string.Append("\"");
    return string;
}

bool ScanToSeparator(const qkString& buffer, uint32_t& cursor)
{
    if (buffer.IsEmpty() || cursor >= buffer.GetLength())
        return false;
    const char* text = buffer.c_str();
    for (;; ++cursor)
    {
        const char c = text[cursor];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return true;
        if (c == '\0')
            return false;
    }
}

void RegisterInstruction(const char* name, qkInstructionFunction function)
{
    if (qkInstruction::Get() == nullptr)
        InitDecodeInstruction();
    qkInstructionDesc descriptor{};
    std::strncpy(descriptor.m_Name, name != nullptr ? name : "", sizeof descriptor.m_Name - 1);
    descriptor.m_Function = function;
    descriptor.m_MinParameters = 0;
    descriptor.m_MaxParameters = -1;
    qkInstruction::Get()->Register(descriptor);
}
