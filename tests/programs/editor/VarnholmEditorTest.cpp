// Tests of the built editor: help, a missing data folder, and the sample map headless until the quit setting.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VarnholmEditorProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_SCREENSHOT"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("VH_QUIT_AFTER");
        unsetenv("VH_SCREENSHOT");
    }
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }
    vhRunResult Editor(std::vector<std::string> args) const
    {
        args.insert(args.begin(), (m_Root / "bin" / "VarnholmEditor").string());
        return vhRunProgram(args, m_Root, m_Root);
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

TEST_F(VarnholmEditorProcess, HelpAlonePrintsTheUsage)
{
    const vhRunResult run = Editor({"--help"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "usage: VarnholmEditor")) << run.m_Output;
}

TEST_F(VarnholmEditorProcess, AFailedStartIsToldAndEndsNonZero)
{
    const vhRunResult run = Editor({});
    EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Errors, "the data folder ../DATA beside the program folder is missing")) << run.m_Errors;
}

TEST_F(VarnholmEditorProcess, TheSampleMapRunsHeadlessUntilTheQuitSetting)
{
    fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
    setenv("VH_QUIT_AFTER", "120", 1);
    const vhRunResult run = Editor({"-situation", "../DATA/maps/sample.vhs", "-ingame", "builddds"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "[fvEditorFrameWnd] situation ../DATA/maps/sample.vhs loaded")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "VarnholmEditor: the world ended after 120 frames, the city after ")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output, "error while decoding command line")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output + run.m_Errors, "the data builder is not part of this editor yet (builddds)"))
        << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "cannot open zip")) << run.m_Output;
}

} // namespace
