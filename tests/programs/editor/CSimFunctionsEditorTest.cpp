// Tests of the "Edit Sim functions" dialog: the scheduler's functions in the grid, the third function's time
// edited there and "Save SimFunctions" rewriting only that key of COMPUTE2 with a copy of the old file kept.
#include "CSimFunctionsEditor.h"
#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "qpPropertyManager.h"
#include "simFunction.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A headless desktop, a property manager and a folder of the test's own as the working folder.
class CSimFunctionsEditorTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("simfunctionseditor"));
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        m_Parameters.m_TimeOnYear = 100.0f;
    }
    void TearDown() override
    {
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    std::string PathOf(const char* name) const { return (m_Temp.Path() / name).string(); }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    cSimParameters m_Parameters;
};

TEST_F(CSimFunctionsEditorTest, WithoutASchedulerNothingIsShownOrSaved)
{
    ASSERT_EQ(simFunction::Get(), nullptr);
    CSimFunctionsEditor editor;
    EXPECT_EQ(editor.GetTemplateId(), CSimFunctionsEditor::s_TemplateId);
    EXPECT_EQ(editor.GetWindow()->GetParent(), nullptr);
    EXPECT_EQ(editor.OnActivate(), 0);
    EXPECT_EQ(editor.GetGrid().GetRowCount(), 0u);
    EXPECT_FALSE(editor.Save());
}

TEST_F(CSimFunctionsEditorTest, SavingAfterEditingTheThirdTimeRewritesOnlyThatKey)
{
    const std::string original = "[COMPUTE0]\nfunc=Compute_Safety\ntime=0.5\nstart=0\nopen=1\n"
                                 "[COMPUTE1]\nfunc=Compute_Health\ntime=0.25\nstart=1\nopen=1\n"
                                 "[COMPUTE2]\nfunc=Compute_Land\ntime=0.125\nstart=2\nopen=0\n";
    std::ofstream(PathOf("SimFunctions.ini"), std::ios::binary) << original;
    cVirtualTable* table = cVirtualTable::Create();
    ASSERT_NE(table, nullptr);
    table->AddFolder(qkString(m_Temp.Path().string().c_str()));
    simFunction functions;
    // Started as the city starts it: the file the virtual table names, and the property table.
    ASSERT_TRUE(functions.Start(nullptr));
    ASSERT_EQ(functions.GetEntryCount(), 3u);
    CSimFunctionsEditor editor;
    editor.OnActivate();
    ASSERT_GT(editor.GetGrid().GetRowCount(), 0u);
    // The third function's time, through its row as a person types it.
    qxtpPropertyGrid& grid = editor.GetGrid();
    grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    qxtpPropertyGridItem* time = grid.FindRow("COMPUTE_LAND/Time year");
    ASSERT_NE(time, nullptr);
    time->OnValueChanged(qkString("0.75"));
    EXPECT_FLOAT_EQ(functions.GetEntry(2)->GetPeriodYears(), 0.75f);
    ASSERT_TRUE(editor.GetSaveButton().Click());
    const std::string saved = ReadText(PathOf("SimFunctions.ini"));
    EXPECT_EQ(ReadText(PathOf("SimFunctions.ini.bak")), original);
    std::string expected = original;
    expected.replace(expected.find("time=0.125"), 10, "time=0.75");
    // The INI writer's keys match without regard to case (it writes a rewritten key in capitals).
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(lower(saved), lower(expected));
}

} // namespace
