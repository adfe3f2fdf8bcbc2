// Tests of the sound definitions' checks: values outside their ranges take the key's default and are told, a 3-D
// stream entry is refused, and an entry replaced by a later one of the same name stays for its sounds and is
// freed with the others (the sanitizer's leak check sees it).
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundTestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(qsSoundDatabaseChecks, ValuesOutsideTheirRangesTakeTheDefaultAndAreTold)
{
    const struct
    {
        const char* m_Keys;
        int32_t m_Priority, m_Volume, m_StartDelay;
        float m_Min, m_Max;
        bool m_Told;
    } cases[] = {
        {"PRIORITY = 0\nVOLUME = 0\nSTART_DELAY = 0\n", 0, 0, 0, 0.0f, 0.0f, false},
        {"PRIORITY = 100\nVOLUME = 100\nSTART_DELAY = 60000\n", 100, 100, 60000, 0.0f, 0.0f, false},
        {"PRIORITY = 101\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"PRIORITY = -1\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"VOLUME = 128\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"VOLUME = -5\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"START_DELAY = -2\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"START_DELAY = 60001\n", 100, 100, -1, 0.0f, 0.0f, true},
        {"USE_3D = 1\n3D_MIN_DISTANCE = 2\n3D_MAX_DISTANCE = 2\n", 100, 100, -1, 2.0f, 2.0f, false},
        {"USE_3D = 1\n3D_MIN_DISTANCE = 0\n3D_MAX_DISTANCE = 50\n", 100, 100, -1, 1.0f, 1e9f, true},
        {"USE_3D = 1\n3D_MIN_DISTANCE = 60\n3D_MAX_DISTANCE = 50\n", 100, 100, -1, 1.0f, 1e9f, true},
        {"USE_3D = 1\n3D_MIN_DISTANCE = nan\n", 100, 100, -1, 1.0f, 1e9f, true},
        {"USE_3D = 1\n3D_MAX_DISTANCE = inf\n", 100, 100, -1, 1.0f, 1e9f, true},
        {"3D_MIN_DISTANCE = -4\n", 100, 100, -1, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Keys);
        qkMemReportCatcher catcher({qkERR_WARNING});
        qsSoundTestWorld world(pfSoundMode::Null, std::string("[CHECKED]\nFILENAME = none.wav\n") + c.m_Keys);
        const qsSoundDatabaseElement* entry = world.Database().Find(qkString("CHECKED"));
        ASSERT_NE(entry, nullptr);
        const qsSoundSettings& settings = entry->GetSettings();
        EXPECT_EQ(settings.m_Priority, c.m_Priority);
        EXPECT_EQ(settings.m_Volume, c.m_Volume);
        EXPECT_EQ(settings.m_StartDelay, c.m_StartDelay);
        EXPECT_FLOAT_EQ(settings.m_MinDistance, c.m_Min);
        EXPECT_FLOAT_EQ(settings.m_MaxDistance, c.m_Max);
        bool told = false;
        for (size_t i = 0; i < catcher.Count(); ++i)
            told = told || catcher.All()[i].m_Message.find("[CHECKED]") != std::string::npos;
        EXPECT_EQ(told, c.m_Told);
    }
}

TEST(qsSoundDatabaseChecks, AThreeDimensionalStreamEntryIsRefused)
{
    qkMemReportCatcher catcher({qkERR_WARNING});
    qsSoundTestWorld world(pfSoundMode::Null, "[S3D]\nFILENAME = x.ogg\nUSE_3D = 1\nUSE_STREAMING = 1\n");
    EXPECT_EQ(world.Database().Find(qkString("S3D")), nullptr);
    EXPECT_EQ(world.Database().Find(qkString("STREAM3D")), nullptr);
    ASSERT_GE(catcher.Count(), 1u);
    EXPECT_NE(catcher.Last().m_Message.find("USE_3D with USE_STREAMING"), std::string::npos);
}

TEST(qsSoundDatabaseChecks, AReplacedEntryKeepsItsSoundsAndIsFreedWithTheOthers)
{
    // Two files of one database name the same entry: the later one takes the name, the earlier one stays for the
    // sound made from it; the sanitizer's leak check at the end of the process sees that nothing is left.
    qsSoundTestWorld world(pfSoundMode::Null,
                           "[SAME]\nFILENAME = " + std::string(VH_DATA_DIR) + "/sound/ui/click.wav\nLOOP = 1\n");
    const int32_t first = world.Engine().PlaySound(qkString("SAME"));
    ASSERT_TRUE(world.Engine().IsValid(first));
    const qsSoundDatabaseElement* earlier = world.Database().Find(qkString("SAME"));
    const std::string later = world.Folder() + ".later.ini";
    std::ofstream(later) << "[SAME]\nFILENAME = " << VH_DATA_DIR << "/sound/ui/tone.wav\n";
    ASSERT_TRUE(world.Engine().LoadDatabase(qkString(later.c_str())));
    const qsSoundDatabaseElement* replacing = world.Database().Find(qkString("SAME"));
    EXPECT_NE(replacing, earlier);
    EXPECT_EQ(world.Engine().GetSound(first)->GetEntry(), earlier);
    EXPECT_EQ(earlier->GetUseCount(), 1);
    world.Engine().Update(0.02f);
    EXPECT_TRUE(world.Engine().GetSound(first)->IsPlaying());
    world.Database().ReleaseAll();
    EXPECT_EQ(world.Database().GetEntryCount(), 0u);
    EXPECT_FALSE(world.Engine().IsValid(first));
}
