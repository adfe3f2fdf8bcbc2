// Tests of pfMessageBox: the answer policy, the test answer, the error output and the record of the last box.
#include "pfMessageBox.h"

#include "ScopedSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test runs headless with no test answer, and puts the previous test answer back.
class pfMessageBoxTest : public testing::Test
{
protected:
    // The setter hands back the answer it replaces, which is kept for TearDown. The test answer
    // outlives a single test, so one left set would change the answers of later tests.
    void SetUp() override { m_OldAnswer = pfSetMessageBoxAnswer(pfMessageBoxAnswer::None); }
    void TearDown() override { pfSetMessageBoxAnswer(m_OldAnswer); }

    // Being a member, the setting is in force before SetUp and until after TearDown. A test that
    // needs another value puts its own ScopedSetting on top.
    ScopedSetting m_Headless{"VH_MESSAGEBOX", "headless"};
    pfMessageBoxAnswer m_OldAnswer = pfMessageBoxAnswer::None;
};

// Caption, text and icon are fixed, so the answer can vary only with the buttons and the settings
// in force.
pfMessageBoxAnswer Ask(pfMessageBoxButtons buttons)
{
    return pfMessageBox("caption", "text", buttons, pfMessageBoxIcon::None);
}

} // namespace

TEST_F(pfMessageBoxTest, HeadlessBoxesGiveTheCarryOnAnswer)
{
    // The expected policy takes No wherever it is offered, even beside Cancel; the boxes without
    // it give Ignore or Ok.
    const struct
    {
        pfMessageBoxButtons m_Buttons;
        pfMessageBoxAnswer m_Answer;
    } cases[] = {
        {pfMessageBoxButtons::YesNoCancel, pfMessageBoxAnswer::No},
        {pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxAnswer::Ignore},
        {pfMessageBoxButtons::Ok, pfMessageBoxAnswer::Ok},
        {pfMessageBoxButtons::OkCancel, pfMessageBoxAnswer::Ok},
        {pfMessageBoxButtons::YesNo, pfMessageBoxAnswer::No},
    };
    for (const auto& c : cases)
    {
        // The policy is checked twice, as the function states it and as a headless box really
        // answers, so the two cannot drift apart.
        EXPECT_EQ(pfMessageBoxDefaultAnswer(c.m_Buttons), c.m_Answer);
        EXPECT_EQ(Ask(c.m_Buttons), c.m_Answer);
    }
}

TEST_F(pfMessageBoxTest, WithoutADisplayTheBoxAnswersByPolicyEvenWithoutTheHeadlessSetting)
{
    // A null value takes the variable away for this scope, here hiding the fixture's headless
    // value. With neither display variable set there is nowhere to show a box, so the answer must
    // come from the same policy.
    ScopedSetting noSetting("VH_MESSAGEBOX", nullptr);
    ScopedSetting noX11("DISPLAY", nullptr);
    ScopedSetting noWayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(Ask(pfMessageBoxButtons::AbortRetryIgnore), pfMessageBoxAnswer::Ignore);
    EXPECT_EQ(Ask(pfMessageBoxButtons::YesNoCancel), pfMessageBoxAnswer::No);
}

TEST_F(pfMessageBoxTest, TheTestAnswerWinsWhileTheBoxOffersIt)
{
    // The setter returns the previous answer, which is the None put there by SetUp.
    EXPECT_EQ(pfSetMessageBoxAnswer(pfMessageBoxAnswer::Cancel), pfMessageBoxAnswer::None);
    EXPECT_EQ(Ask(pfMessageBoxButtons::YesNoCancel), pfMessageBoxAnswer::Cancel);
    EXPECT_EQ(Ask(pfMessageBoxButtons::OkCancel), pfMessageBoxAnswer::Cancel);
    // A box without a Cancel button cannot answer Cancel.
    EXPECT_EQ(Ask(pfMessageBoxButtons::AbortRetryIgnore), pfMessageBoxAnswer::Ignore);

    // Going back to None brings the policy back: the box that just answered Cancel now answers No.
    EXPECT_EQ(pfSetMessageBoxAnswer(pfMessageBoxAnswer::None), pfMessageBoxAnswer::Cancel);
    EXPECT_EQ(Ask(pfMessageBoxButtons::YesNoCancel), pfMessageBoxAnswer::No);
}

TEST_F(pfMessageBoxTest, TheSettingMayNameTheAnswer)
{
    // Besides the plain names, the table holds one in capitals, which must work as well, and two
    // that must fall back to the policy.
    const struct
    {
        const char* m_Setting;
        pfMessageBoxButtons m_Buttons;
        pfMessageBoxAnswer m_Answer;
    } cases[] = {
        {"yes", pfMessageBoxButtons::YesNoCancel, pfMessageBoxAnswer::Yes},
        {"no", pfMessageBoxButtons::YesNo, pfMessageBoxAnswer::No},
        {"cancel", pfMessageBoxButtons::YesNoCancel, pfMessageBoxAnswer::Cancel},
        {"ABORT", pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxAnswer::Abort},
        {"retry", pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxAnswer::Retry},
        {"ignore", pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxAnswer::Ignore},
        {"ok", pfMessageBoxButtons::OkCancel, pfMessageBoxAnswer::Ok},
        {"retry", pfMessageBoxButtons::YesNo, pfMessageBoxAnswer::No},                // not offered: default
        {"maybe", pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxAnswer::Ignore}, // unknown: default
    };
    for (const auto& c : cases)
    {
        ScopedSetting setting("VH_MESSAGEBOX", c.m_Setting);
        // These cases replace the fixture's headless value, so the display variables are removed
        // as well; this keeps a real box from opening on a desktop when the name is not usable.
        ScopedSetting noX11("DISPLAY", nullptr);
        ScopedSetting noWayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(Ask(c.m_Buttons), c.m_Answer) << c.m_Setting;
    }
}

TEST_F(pfMessageBoxTest, CaptionAndTextGoToTheErrorOutputAndIntoTheRecord)
{
    // The returned number goes up by one with a box and is not reset between tests, so it is
    // compared with an earlier reading and not with a fixed value. Null is passed when only the
    // number is wanted.
    uint32_t before = pfMessageBoxGetLast(nullptr);
    testing::internal::CaptureStderr();
    pfMessageBoxAnswer answer = pfMessageBox("Error Failed", "file.cpp(7):\nmessage",
                                             pfMessageBoxButtons::AbortRetryIgnore, pfMessageBoxIcon::Error);
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Error Failed"), std::string::npos);
    EXPECT_NE(output.find("file.cpp(7):\nmessage"), std::string::npos);

    pfMessageBoxRecord record;
    EXPECT_EQ(pfMessageBoxGetLast(&record), before + 1);
    EXPECT_STREQ(record.m_Caption, "Error Failed");
    EXPECT_STREQ(record.m_Text, "file.cpp(7):\nmessage");
    EXPECT_EQ(record.m_Buttons, pfMessageBoxButtons::AbortRetryIgnore);
    EXPECT_EQ(record.m_Icon, pfMessageBoxIcon::Error);
    // The record must hold the very answer the caller received, whichever it was.
    EXPECT_EQ(record.m_Answer, answer);
}

TEST_F(pfMessageBoxTest, OverlongTextsAreCutInTheRecordAndNullTextsAreEmpty)
{
    std::string longText(pfMessageBoxRecord::TextMax + 100, 'x');
    // Capturing here only keeps the very long text out of the test log; the output is dropped.
    testing::internal::CaptureStderr();
    pfMessageBox(nullptr, longText.c_str(), pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
    testing::internal::GetCapturedStderr();
    pfMessageBoxRecord record;
    pfMessageBoxGetLast(&record);
    EXPECT_STREQ(record.m_Caption, "");
    // The text is read up to its terminating zero, so this also proves that the zero follows
    // directly after the first TextMax characters.
    EXPECT_EQ(std::string(record.m_Text), longText.substr(0, pfMessageBoxRecord::TextMax));
}
