// Colour choosers headless: answers pushed by a test and given by the setting, the answer's forms, cancelling.
#include "pfDesktopColourDialog.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The queue of pushed answers and the environment variable both outlive a single test, so they are
// emptied before and after each one. Otherwise an answer left over from one test would be given to
// the next.
class pfDesktopColourDialogTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        pfDesktopColourDialog::ClearAnswers();
        unsetenv("VH_COLOURDIALOG");
    }
    void TearDown() override
    {
        pfDesktopColourDialog::ClearAnswers();
        unsetenv("VH_COLOURDIALOG");
        pfDesktopHeadlessTest::TearDown();
    }
};

TEST_F(pfDesktopColourDialogTest, PushedAnswersComeFirstThenTheSettingThenCancel)
{
    pfDesktopColourDialog::PushAnswer("255 128 0");
    pfDesktopColourDialog::PushAnswer("");
    // Semicolons part the answers and an empty one cancels, so this gives 0x0A0B0C, then a cancel,
    // then 0x010203. It is not read until both pushed answers are used up.
    setenv("VH_COLOURDIALOG", "#0A0B0C;;1 2 3", 1);
    pfDesktopColourRequest request;
    request.m_Title = "Territory colour";
    request.m_Colour = 0x123456;
    const uint32_t before = pfDesktopColourDialog::GetLast(nullptr);
    uint32_t colour = 7;
    ASSERT_TRUE(pfDesktopColourDialog::Show(request, colour));
    // Red is the highest byte: 255, 128 and 0 become FF, 80 and 00.
    EXPECT_EQ(colour, 0xFF8000u);
    colour = 7;
    EXPECT_FALSE(pfDesktopColourDialog::Show(request, colour));
    EXPECT_EQ(colour, 7u) << "a cancelled chooser leaves the colour alone";
    ASSERT_TRUE(pfDesktopColourDialog::Show(request, colour));
    EXPECT_EQ(colour, 0x0A0B0Cu);
    EXPECT_FALSE(pfDesktopColourDialog::Show(request, colour));
    ASSERT_TRUE(pfDesktopColourDialog::Show(request, colour));
    EXPECT_EQ(colour, 0x010203u);
    EXPECT_FALSE(pfDesktopColourDialog::Show(request, colour)) << "no answer left: nobody is there to choose";
    pfDesktopColourRequest last;
    // Show was called six times since the count was taken, and the three cancelled calls count as
    // well.
    EXPECT_EQ(pfDesktopColourDialog::GetLast(&last), before + 6);
    EXPECT_EQ(last.m_Title, "Territory colour");
    EXPECT_EQ(last.m_Colour, 0x123456u);
}

TEST_F(pfDesktopColourDialogTest, AnAnswerThatIsNotAColourCancels)
{
    // Two forms are accepted: three decimal numbers from 0 to 255, or # with exactly six
    // hexadecimal digits in either case. The colour of a refused row is a filler and is not
    // compared.
    const struct
    {
        const char* m_Text;
        bool m_Ok;
        uint32_t m_Colour;
    } rows[] = {
        {"0 0 0", true, 0},          {"255 255 255", true, 0xFFFFFF},
        {"#FFaa00", true, 0xFFAA00}, {"256 0 0", false, 0},
        {"1 2", false, 0},           {"1 2 3 4", false, 0},
        {"#12345", false, 0},        {"#12345G", false, 0},
        {"-1 0 0", false, 0},        {"red", false, 0},
    };
    for (const auto& row : rows)
    {
        uint32_t colour = 0xDEAD;
        EXPECT_EQ(pfDesktopColourDialog::ParseColour(row.m_Text, colour), row.m_Ok) << row.m_Text;
        if (row.m_Ok)
        {
            EXPECT_EQ(colour, row.m_Colour) << row.m_Text;
        }
        // The same text goes through Show as well, where an answer that cannot be read has to act
        // as a cancel.
        pfDesktopColourDialog::PushAnswer(row.m_Text);
        colour = 0xDEAD;
        EXPECT_EQ(pfDesktopColourDialog::Show(pfDesktopColourRequest(), colour), row.m_Ok) << row.m_Text;
    }
    // Just the low 24 bits are kept, so the top byte FF is dropped. Slot 16, which is not set
    // here, reads as 0.
    pfDesktopColourDialog::SetCustomColour(3, 0xFF112233u);
    EXPECT_EQ(pfDesktopColourDialog::GetCustomColour(3), 0x112233u);
    EXPECT_EQ(pfDesktopColourDialog::GetCustomColour(16), 0u);
}

} // namespace
