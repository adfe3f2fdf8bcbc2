// qscCompilerTestSupport: the compiler over fresh script tables, with the reports recorded and the code dumped.
#pragma once

#include "qkString.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscByteCode.h"
#include "qscByteCodeDump.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscTypeCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The tables as the runtime's start-up makes them, the compiler on top, and the editor's two handlers
// recording each report as "E 12: text" or "W 12: text".
class qscCompilerTest : public testing::Test
{
protected:
    qscCompilerTest()
    {
        s_Reports.clear();
        qscRegisterBuiltinTypes(m_Types, m_Functions);
        m_Compiler.SetErrorHandler(OnError);
        m_Compiler.SetWarningHandler(OnWarning);
    }

    bool CompileText(const char* text, const char* path = "c:\\scripts\\test.scp")
    {
        return m_Compiler.CompileText(path, text, static_cast<uint32_t>(std::strlen(text)));
    }

    // The code of the store from the word first on, decoded; the decoding must succeed.
    std::string Dump(int32_t first = 0)
    {
        qkString text;
        EXPECT_TRUE(qscByteCodeDump(m_Code, m_Functions, m_Globals, m_Types, m_BreakPoints).Dump(text, first));
        return text.c_str();
    }

    // The code of a function from its entry point to the end of the store.
    std::string DumpFrom(const char* name, std::initializer_list<const char*> argTypes)
    {
        qkVString types;
        for (const char* type : argTypes)
            types.emplace_back(type);
        const int32_t index = m_Functions.FindFunctionByTypeNames(name, types);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? Dump(m_Functions.GetCodeIndex(index)) : std::string();
    }

    static std::vector<std::string> Errors()
    {
        std::vector<std::string> errors;
        for (const std::string& report : s_Reports)
            if (report[0] == 'E')
                errors.push_back(report);
        return errors;
    }

    static void OnError(const char* file, int32_t line, const char* message)
    {
        s_Files.push_back(file);
        s_Reports.push_back("E " + std::to_string(line) + ": " + message);
    }
    static void OnWarning(const char* file, int32_t line, const char* message)
    {
        s_Files.push_back(file);
        s_Reports.push_back("W " + std::to_string(line) + ": " + message);
    }

    static inline std::vector<std::string> s_Reports;
    static inline std::vector<std::string> s_Files;

    qscTypeCtrl m_Types;
    qscGlobalVariableCtrl m_Globals{m_Types};
    qscFunctionCtrl m_Functions{m_Types};
    qscBreakPointsCtrl m_BreakPoints;
    qscByteCode m_Code{m_BreakPoints};
    qscCompilator m_Compiler{m_Types, m_Globals, m_Functions, m_Code, m_BreakPoints};
};
