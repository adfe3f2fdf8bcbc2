// Tests of the on-screen message lines: slots, expiry, drawing and the program-wide instance.
#include "qgScreenMessages.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkClock.h"
#include "qkMem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A clock that the test moves by hand.
class MessagesHandClock : public qkClock
{
public:
    explicit MessagesHandClock(uint64_t* now) : m_Now(now) {}
    uint64_t GetTime() override { return *m_Now; }

private:
    uint64_t* m_Now;
};

} // namespace

TEST(qgScreenMessages, TwentyFirstLineTakesTheFirstSlot)
{
    uint64_t now = 1000;
    qgScreenMessages messages(std::make_unique<MessagesHandClock>(&now));
    EXPECT_EQ(qgScreenMessages::Get(), &messages);
    EXPECT_STREQ(messages.GetLine(7).c_str(), " ");
    for (int i = 0; i < 21; ++i)
    {
        now = 1000 + static_cast<uint64_t>(i);
        messages.Add(("line " + std::to_string(i)).c_str(), 1800);
    }
    EXPECT_STREQ(messages.GetLine(0).c_str(), "line 20");
    EXPECT_STREQ(messages.GetLine(1).c_str(), "line 1");
    EXPECT_EQ(messages.GetWriteIndex(), 1u);
    EXPECT_EQ(messages.GetExpiry(0), 20 + 1800); // times count from the object's making
    messages.Add("", 5000);
    EXPECT_EQ(messages.GetWriteIndex(), 1u);
}

TEST(qgScreenMessages, GoneWithItsObject)
{
    {
        qgScreenMessages messages;
        EXPECT_NE(qgScreenMessages::Get(), nullptr);
    }
    EXPECT_EQ(qgScreenMessages::Get(), nullptr);
}

TEST(qgScreenMessages, DrawsTheLiveLinesAtTheirSlotsWithTheDebugFont)
{
    qgEngineDx* engine = qgEngineDx::Create();
    uint64_t now = 1000;
    qgScreenMessages messages(std::make_unique<MessagesHandClock>(&now));
    messages.Add("never", 0);
    messages.Draw(); // no debug font: nothing
    EXPECT_TRUE(engine->GetDrawList().empty());
    qgFontDx* font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
    engine->SetDebugFont(font);
    for (int i = 1; i <= 20; ++i)
        messages.Add(qkString(("line " + std::to_string(i)).c_str()), 5000);
    messages.Draw();
    // Twenty-one lines: the first two slots hold lines 19 and 20; slot 1 is the write index's and is not
    // drawn, slot 0 (line 20) is the newest and white, every other slot green at 100 + 18 x slot.
    const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
    ASSERT_EQ(draws.size(), 19u);
    EXPECT_STREQ(draws[0].m_Text.c_str(), "line 20");
    EXPECT_EQ(draws[0].m_Colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(draws[0].m_X, 25.0f);
    EXPECT_FLOAT_EQ(draws[0].m_Y, 100.0f);
    EXPECT_EQ(draws[0].m_Font, font);
    EXPECT_STREQ(draws[1].m_Text.c_str(), "line 2");
    EXPECT_EQ(draws[1].m_Colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(draws[1].m_Y, 136.0f);
    // Once expired, nothing.
    engine->ClearDrawList();
    now += 5000;
    messages.Draw();
    EXPECT_TRUE(engine->GetDrawList().empty());
    qgEngineDx::Destroy();
}
