// Tests of the sound debug listing: the lines of the table up to the highest occupied slot, their formats, and the
// sound that would be evicted first highlighted.
#include "sndDebug.h"

#include "qsSoundTestWorld.h"

#include <gtest/gtest.h>

#include <string>

TEST(sndDebug, TheTableListsSlotsUpToTheHighestOccupiedAndHighlightsTheFirstToGo)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    qsSoundDatabase& database = world.Database();
    int32_t highlighted = 0;
    EXPECT_TRUE(sndDebug::BuildLines(database, highlighted).empty()) << "no sound: the header alone";
    EXPECT_EQ(highlighted, -1);
    // Slots 0 ... 7 filled, then 1 ... 6 freed: eight lines, six of them "None".
    std::vector<int32_t> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(world.Engine().LoadSound(qkString("TONE"), -1));
    for (int i = 1; i <= 6; ++i)
        world.Engine().ReleaseSound(handles[size_t(i)]);
    std::vector<qkString> lines = sndDebug::BuildLines(database, highlighted);
    ASSERT_EQ(lines.size(), 8u);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(std::string(lines[size_t(i)].c_str()),
                  std::string(i < 10 ? " " : "") + std::to_string(i) + "  No name                           None  ");
    EXPECT_EQ(highlighted, -1) << "every priority is 100";
    const std::string first = lines[0].c_str();
    EXPECT_NE(first.find(" 0  "), std::string::npos);
    EXPECT_NE(first.find("2D      "), std::string::npos) << first;
    EXPECT_NE(first.find("tone.wav"), std::string::npos) << first;
    EXPECT_NE(first.find("100"), std::string::npos) << first;
    // A priority-10 sound is the first to go; a name above 30 characters shows its end.
    world.Engine().LoadSound(qkString("LOW"), -1);
    world.Engine().LoadSound(qkString("LOW"), -1);
    lines = sndDebug::BuildLines(database, highlighted);
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_EQ(std::string(sndDebug::StatusName(4)), "Play");
    EXPECT_EQ(std::string(sndDebug::StatusName(16)), "hw released");
    EXPECT_EQ(std::string(sndDebug::StatusName(3)), "???");
}
