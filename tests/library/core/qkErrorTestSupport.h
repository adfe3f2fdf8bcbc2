// qkErrorTestSupport: a fixture that runs error reports in a temporary current folder and captures their output.
#pragma once

#include "pfDebugOutput.h"
#include "pfMessageBox.h"
#include "qkErrorManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// Each test runs in a fresh temporary current folder with the log switch on, the debugger output captured
// piece by piece and the message box answering Ignore/No by policy; everything is put back afterwards.
class qkErrorReportTest : public testing::Test
{
protected:
    // Each old setting is saved as it is replaced, for TearDown to put back. The folder changes
    // before logging is switched on, so that the log is written to the temporary folder.
    void SetUp() override
    {
        ASSERT_NE(qkErrorManager::Get(), nullptr);
        m_OldFolder = std::filesystem::current_path();
        ASSERT_TRUE(m_Temp.Make("qkErrorTest"));
        m_Folder = m_Temp.Path();
        std::filesystem::current_path(m_Folder);
        m_OldLog = qkErrorManager::Get()->IsLogToFile();
        qkErrorManager::Get()->SetLogToFile(true);
        m_OldMode = pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
        // The sink gets the address of a member, so it must be replaced before the fixture is
        // destroyed.
        m_OldSink = pfSetDebugOutputSink(Collect, &m_DebugPieces);
        m_OldAnswer = pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        const char* oldSetting = std::getenv("VH_MESSAGEBOX");
        m_HadMessageBoxSetting = oldSetting != nullptr;
        // The text is copied because setenv may invalidate the pointer that getenv returned. The
        // flag beside it tells a variable that was unset from one that was empty.
        m_OldMessageBoxSetting = oldSetting != nullptr ? oldSetting : "";
        setenv("VH_MESSAGEBOX", "headless", 1);
    }

    void TearDown() override
    {
        if (m_HadMessageBoxSetting)
            setenv("VH_MESSAGEBOX", m_OldMessageBoxSetting.c_str(), 1);
        else
            unsetenv("VH_MESSAGEBOX");
        // These three calls undo SetUp's changes to the message box and the debug output; the sink
        // goes before the collected pieces are destroyed.
        pfSetMessageBoxAnswer(m_OldAnswer);
        pfSetDebugOutputSink(m_OldSink);
        pfSetDebugOutputMode(m_OldMode);
        qkErrorManager::Get()->SetLogToFile(m_OldLog);
        std::error_code ignored;
        // The process leaves the temporary folder before it is removed. The error code form keeps
        // a failure from throwing here, so the removal still takes place.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    // The user pointer must be the vector given when the sink was set. Each call adds one element,
    // so a test can check how the output was divided and not just its text.
    static void Collect(const char* text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); }

    std::string DebugText() const
    {
        std::string all;
        for (const std::string& piece : m_DebugPieces)
            all += piece;
        return all;
    }

    // The name is relative and therefore means the log in the current folder, which is the test's
    // own.
    static bool LogExists() { return std::filesystem::exists(qkERROR_LOG_NAME); }

    static std::string ReadLog()
    {
        // Binary mode keeps the line ends as they were written. A missing log gives an empty
        // string, so a test that must tell the two apart asks LogExists.
        std::ifstream file(qkERROR_LOG_NAME, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The lines of the log, each with its line feed.
    static std::vector<std::string> LogLines()
    {
        std::vector<std::string> lines;
        std::string text = ReadLog();
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            // The end moves past the line feed so that it stays with its line. A last line without
            // one takes the rest: "a\nb" gives "a\n" and "b", and an empty log gives no lines.
            end = end == std::string::npos ? text.size() : end + 1;
            lines.push_back(text.substr(start, end - start));
            start = end;
        }
        return lines;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    std::filesystem::path m_OldFolder;
    std::vector<std::string> m_DebugPieces;
    bool m_OldLog = false;
    pfDebugOutputMode m_OldMode = pfDebugOutputMode::FromSetting;
    pfDebugOutputSink m_OldSink = nullptr;
    pfMessageBoxAnswer m_OldAnswer = pfMessageBoxAnswer::None;
    std::string m_OldMessageBoxSetting;
    bool m_HadMessageBoxSetting = false;
};
