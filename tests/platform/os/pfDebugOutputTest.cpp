// Tests of pfDebugOutput: the setting, the forced modes, the sink and the error output.
#include "pfDebugOutput.h"

#include "ScopedSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The user pointer is the fixture's m_Captured, so pieces pile up in the order they arrive and a
// case can compare the whole text at once.
void Collect(const char* text, void* user)
{
    static_cast<std::string*>(user)->append(text);
}

// Captures the channel into a string and puts the mode and the sink back afterwards.
class pfDebugOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both set calls return what was in force before, which is what TearDown needs to put
        // back.
        m_OldMode = pfSetDebugOutputMode(pfDebugOutputMode::FromSetting);
        m_OldSink = pfSetDebugOutputSink(Collect, &m_Captured);
    }
    void TearDown() override
    {
        // The sink holds a pointer to m_Captured, which dies with the fixture, so it must be gone
        // before then.
        pfSetDebugOutputSink(m_OldSink);
        pfSetDebugOutputMode(m_OldMode);
    }

    std::string m_Captured;
    pfDebugOutputMode m_OldMode = pfDebugOutputMode::FromSetting;
    pfDebugOutputSink m_OldSink = nullptr;
};

} // namespace

TEST_F(pfDebugOutputTest, TheSettingOpensTheChannelOnlyWhenItIsOne)
{
    // A null value leaves the setting unset, which is a different case from the empty string; both
    // keep the channel closed.
    const struct
    {
        const char* m_Value;
        bool m_Open;
    } cases[] = {{"1", true}, {"0", false}, {nullptr, false}, {"yes", false}, {"", false}};
    for (const auto& c : cases)
    {
        ScopedSetting setting("VH_DEBUG_OUTPUT", c.m_Value);
        // The string is shared by the rows: without this, the "text" of the first row would fail
        // the second.
        m_Captured.clear();
        pfDebugOutput("text");
        EXPECT_EQ(pfIsDebugOutputOn(), c.m_Open) << (c.m_Value ? c.m_Value : "(unset)");
        EXPECT_EQ(m_Captured, c.m_Open ? "text" : "") << (c.m_Value ? c.m_Value : "(unset)");
    }
}

TEST_F(pfDebugOutputTest, ForcedModesOverrideTheSetting)
{
    ScopedSetting setting("VH_DEBUG_OUTPUT", "1");
    pfSetDebugOutputMode(pfDebugOutputMode::ForcedOff);
    pfDebugOutput("hidden");
    EXPECT_EQ(m_Captured, "");

    // The forced mode now has to open the channel with no setting to help it.
    ScopedSetting cleared("VH_DEBUG_OUTPUT", nullptr);
    pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
    pfDebugOutput("a");
    // Null adds nothing and no line end is supplied, so "a" and "b\n" join to "ab\n".
    pfDebugOutput(nullptr);
    pfDebugOutput("b\n");
    EXPECT_EQ(m_Captured, "ab\n");
}

TEST_F(pfDebugOutputTest, WithoutASinkTheTextGoesToTheErrorOutput)
{
    pfSetDebugOutputSink(nullptr);
    pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
    testing::internal::CaptureStderr();
    pfDebugOutput("to the error output\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to the error output\n");

    pfSetDebugOutputMode(pfDebugOutputMode::ForcedOff);
    // Reading the captured text ended the first capture, so a new one is needed.
    testing::internal::CaptureStderr();
    pfDebugOutput("nowhere\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
