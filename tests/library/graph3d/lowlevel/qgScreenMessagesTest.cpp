// Tests of the on-screen message lines: slots, expiry and the program-wide instance.
#include "qgScreenMessages.h"
#include "qkClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A clock that the test moves by hand.
class HandClock : public qkClock
{
public:
    explicit HandClock(uint64_t* now) : m_Now(now) {}
    uint64_t GetTime() override { return *m_Now; }

private:
    uint64_t* m_Now;
};

} // namespace

TEST(qgScreenMessages, TwentyFirstLineTakesTheFirstSlot)
{
    uint64_t now = 1000;
    qgScreenMessages messages(std::make_unique<HandClock>(&now));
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
