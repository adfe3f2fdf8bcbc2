// qscScriptTestSupport: the script tables with the built-in types, a report that records, and native calls.
#pragma once

#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qscBuiltinTypes.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscTypeCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Records every warning and error with its line, as the compiler's report would receive them.
class qscRecordingReport : public qscReport
{
public:
    struct Entry
    {
        bool m_Error = false;
        std::string m_Message;
        int32_t m_Line = 0;
    };
    void Warning(const char* message, int32_t line) override { m_Entries.push_back({false, message, line}); }
    void Error(const char* message, int32_t line) override { m_Entries.push_back({true, message, line}); }
    std::vector<Entry> m_Entries;
};

// Catches what reaches the core error log (the logged "Warning" code) while it is in place.
class qscLogCatch
{
public:
    qscLogCatch()
    {
        s_Lines.clear();
        m_Previous = qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", Handler});
    }
    ~qscLogCatch() { qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", m_Previous}); }
    qscLogCatch(const qscLogCatch&) = delete;
    qscLogCatch& operator=(const qscLogCatch&) = delete;
    const std::vector<std::string>& Lines() const { return s_Lines; }

private:
    static bool Handler(const qkErrorInfo& info)
    {
        s_Lines.push_back(info.m_Message);
        return true;
    }
    static inline std::vector<std::string> s_Lines;
    qkErrorHandler m_Previous = nullptr;
};

// Stands in for the registry's default handler while it is in place (reports of unregistered codes, such
// as the script codes and damaged blocks), recording each message.
class qscDefaultCatch
{
public:
    qscDefaultCatch()
    {
        s_Messages.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Handler);
    }
    ~qscDefaultCatch() { qkErrorManager::Get()->SetDefaultHandler(m_Previous); }
    qscDefaultCatch(const qscDefaultCatch&) = delete;
    qscDefaultCatch& operator=(const qscDefaultCatch&) = delete;
    const std::vector<std::string>& Messages() const { return s_Messages; }

private:
    static bool Handler(const qkErrorInfo& info)
    {
        s_Messages.push_back(info.m_Message);
        return true;
    }
    static inline std::vector<std::string> s_Messages;
    qkErrorHandler m_Previous = nullptr;
};

inline qkVString qscNames(std::initializer_list<const char*> names)
{
    qkVString list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// The type registry and the function table filled as the runtime's start-up fills them, with a recording
// report installed.
class qscTablesTest : public testing::Test
{
protected:
    qscTablesTest()
    {
        m_Functions.SetReport(&m_Report);
        qscRegisterBuiltinTypes(m_Types, m_Functions);
    }

    int32_t Type(const char* name) const { return m_Types.FindType(name); }

    qscNativeFunction Native(const char* name, std::initializer_list<const char*> argTypes)
    {
        const int32_t index = m_Functions.FindFunctionByTypeNames(name, qscNames(argTypes));
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? m_Functions.GetNative(index) : nullptr;
    }

    // A call as the interpreter makes it: the last argument pushed first, then down to the first, then the
    // result storage, so that P[-1] is the result and P[-2] the first argument.
    void Call(const char* name, std::initializer_list<const char*> argTypes, void* result,
              std::initializer_list<void*> args)
    {
        qscNativeFunction native = Native(name, argTypes);
        ASSERT_NE(native, nullptr) << name;
        std::vector<qscStackEntry> stack(args.begin(), args.end());
        std::reverse(stack.begin(), stack.end());
        stack.push_back(result);
        native(stack.data() + stack.size());
    }

    // An assignment: P[-1] the variable, P[-2] the value.
    void Assign(const char* name, std::initializer_list<const char*> argTypes, void* variable, void* value)
    {
        Call(name, argTypes, variable, {value});
    }

    qscTypeCtrl m_Types;
    qscFunctionCtrl m_Functions{m_Types};
    qscRecordingReport m_Report;
};

// A memory stream written, then rewound for reading.
class qscBlockStream
{
public:
    qscBlockStream() { m_Stream.SetMode(qkSTREAM_MODE_WRITE); }
    qkStreamBin& Stream() { return m_Stream; }
    qkStreamBin& Rewind()
    {
        m_Stream.Seek(0, qkSEEK_SET);
        m_Stream.SetMode(qkSTREAM_MODE_READ);
        return m_Stream;
    }
    std::vector<uint8_t> Bytes()
    {
        return std::vector<uint8_t>(m_Stream.GetBuffer(), m_Stream.GetBuffer() + m_Stream.GetLength());
    }

private:
    qkStreamBin m_Stream;
};

// A read-only stream over the first n bytes.
class qscBytesStream
{
public:
    explicit qscBytesStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes))
    {
        m_Bytes.reserve(m_Bytes.size() + 1); // a buffer even for no bytes
        m_Stream.Attach(m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size()));
        m_Stream.SetMode(qkSTREAM_MODE_READ);
    }
    qkStreamBin& Stream() { return m_Stream; }

private:
    std::vector<uint8_t> m_Bytes;
    qkStreamBin m_Stream;
};
