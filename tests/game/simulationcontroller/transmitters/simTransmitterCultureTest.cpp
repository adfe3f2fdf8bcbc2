// Tests of the prototypes' culture set as the furniture, maps, colouring and carpets ask it: Contains and the
// flag getters, a design file without a CULTURE section, and the 14-byte record.
#include "simTransmitterCulture.h"
#include "qkINI.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

namespace {

// Loads culture sets from parsed design text and checks Contains, the flag getters and the saved
// record against each other. A set is filled either by LoadIni or by writing its fields, and one
// Serialize method both writes and reads it, as the stream's mode decides. Culture numbers run
// from 0 to 5, and a number outside that range answers false.
TEST(simTransmitterCulture, ContainsAnswersTheFlagOfACultureAndFalseOutsideTheSix)
{
    qkINI ini;
    ini.Parse("[CULTURE]\nPreppy=1\nFringe=1\nRadius=2500\n", false);
    simTransmitterCulture set;
    ASSERT_TRUE(set.LoadIni(ini));
    const struct
    {
        int32_t culture;
        bool contains;
    } cases[] = {{-1, false}, {0, false}, {1, true},  {2, false},   {3, false},
                 {4, true},   {5, false}, {6, false}, {1000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.culture);
        EXPECT_EQ(set.Contains(c.culture), c.contains);
    }
    // The getters are listed in culture order, so the position in this array is the number given
    // to Contains: Fringe stands at 4.
    const uint8_t flags[6] = {set.GetSuits(),   set.GetPreppy(), set.GetAllAm(),
                              set.GetLowLife(), set.GetFringe(), set.GetBobos()};
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_EQ(flags[c], set.Contains(c) ? 1 : 0) << c;
}

TEST(simTransmitterCulture, ADesignWithoutCultureSectionConcernsNoneAndTheRecordHas14Bytes)
{
    qkINI ini;
    ini.Parse("[GRAPHIC]\nGabaritWidth=400\n", false);
    simTransmitterCulture set;
    ASSERT_TRUE(set.LoadIni(ini));
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_FALSE(set.Contains(c)) << c;
    EXPECT_EQ(set.m_Radius, 0.0f);
    EXPECT_EQ(set.m_Intensity, 0.0f);
    set.m_Cultures[3] = 1;
    set.m_Radius = 1200.0f;
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(set.Serialize(stream));
    // Six one-byte flags and two 4-byte floats make 6 + 8 = 14.
    EXPECT_EQ(stream.GetLength(), 14u);
    stream.SetMode(qkSTREAM_MODE_READ);
    // Reading starts where the stream stands, so it goes back to the start first.
    stream.Seek(0, 0);
    simTransmitterCulture back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_TRUE(back.Contains(3));
    EXPECT_EQ(back.m_Radius, 1200.0f);
}

} // namespace
