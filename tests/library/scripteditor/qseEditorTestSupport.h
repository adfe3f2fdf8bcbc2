// qseEditorTestSupport: a script runtime with the editor made over it, in a folder of the test's own.
#pragma once

#include "pfFile.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"
#include "qseMain.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The headless host with a fixed clock, recorded boxes with set answers, and a routine that the break loop's
// wait calls (it may look at the editor and queue the next message).
class qseTestHost : public qseEditorHost
{
public:
    pfMessageBoxAnswer MessageBox(const char* caption, const char* text, pfMessageBoxButtons) override
    {
        m_Boxes.push_back(std::string(caption) + "|" + text);
        return m_Answer;
    }
    bool WaitMessage(qseMain& editor) override
    {
        if (m_OnWait && m_Messages.empty())
            m_OnWait(editor);
        return qseEditorHost::WaitMessage(editor);
    }
    void GetLocalTime(int& hour, int& minute, int& second) override
    {
        hour = 14;
        minute = 5;
        second = 9;
    }

    std::vector<std::string> m_Boxes;
    pfMessageBoxAnswer m_Answer = pfMessageBoxAnswer::Yes;
    std::function<void(qseMain&)> m_OnWait;
};

class qseEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("qseEditorTest"));
        m_Previous = pfGetCurrentFolder();
        ASSERT_TRUE(pfSetCurrentFolder(m_Folder.Path().c_str()));
        ASSERT_TRUE(qseMain::Create(m_Runtime, &m_Host));
        m_Editor = qseMain::Get();
        ASSERT_NE(m_Editor, nullptr);
    }
    void TearDown() override
    {
        qseMain::Destroy();
        qseMain::ClearHooks();
        pfSetCurrentFolder(m_Previous.c_str());
    }

    std::string Dir() const { return m_Folder.Path().string(); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = Dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The path as the editor and the debugger name it once the compiler made it absolute.
    static std::string Normalized(const std::string& path)
    {
        return qscBreakPointsCtrl::NormalizeScriptPath(qscCompilator::NormalizeCompilePath(path.c_str()).c_str())
            .c_str();
    }
    int32_t Function(const char* name) { return m_Runtime.m_Functions.FindFunctionByTypeNames(name, qkVString()); }
    int32_t Global(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(index)) : -1;
    }
    std::vector<std::string> Rows(qseList list, uint32_t column = 0)
    {
        std::vector<std::string> rows;
        qseListModel& model = m_Editor->GetList(list);
        for (uint32_t i = 0; i < model.GetRowCount(); ++i)
            rows.emplace_back(model.GetItemText(i, column).c_str());
        return rows;
    }
    // Puts the caret at the start of the 1-based line and sends a key down to the text control.
    void KeyOnLine(uint32_t line, int32_t key)
    {
        const uint32_t at = m_Editor->GetText().LineIndex(line - 1);
        m_Editor->GetText().SetSelection(at, at);
        m_Editor->HandleMessage(qseMessage::Key(key));
    }
    // Any message to the text control: it performs a pending compile request.
    void Nudge() { m_Editor->HandleMessage({qseMessageKind::Other, 0, qseMessageTarget::TextControl}); }

    vhTempFolder m_Folder;
    std::string m_Previous;
    qscRuntime m_Runtime;
    qseTestHost m_Host;
    qseMain* m_Editor = nullptr;
};
