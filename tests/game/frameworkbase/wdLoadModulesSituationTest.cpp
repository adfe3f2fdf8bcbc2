// Tests of loading a controller's modules from a situation archive written by the test.
#include "wdTestWorld.h"

#include "fwkTestSupport.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// Builds blocks by hand, so a test can choose version and size words that saving a world would not
// produce. The usual order is to write city.vhs, build a controller with its modules, clear the
// call log, then open the archive for reading and load.
class wdLoadModulesSituationTest : public fwkFolderTest
{
protected:
    void WriteArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "wb");
        for (const auto& [entry, bytes] : entries)
        {
            qkStreamBin stream;
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
            ASSERT_TRUE(archive.AddFile(entry.c_str(), stream, bytes.size(), false));
        }
        ASSERT_TRUE(archive.Close());
    }

    // The four bytes as they lie in memory, in the machine's byte order.
    static std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
    // A block of the test module: version, identifier, no partner, payload.
    static std::string Block(uint32_t version, const std::string& payload)
    {
        // Four words of 4 bytes stand before the payload, so Block(30, "tick") is 16 + 4 = 20
        // bytes long.
        return Word(version) + Word(0) + Word(0) + Word(uint32_t(payload.size())) + payload;
    }
};

} // namespace

TEST_F(wdLoadModulesSituationTest, TwoBlocksPresentAndOneMissing)
{
    WriteArchive({{"chrono.situation.auto", Block(30, "tick")}, {"camera", Block(38, "view")}});
    wdTestWorld test;
    wdTestController& controller = test.Add("general");
    wdTestModule& chrono = controller.Add("chrono");
    wdTestModule& sound = controller.Add("sound");
    wdTestModule& camera = controller.Add("camera");
    sound.m_Payload = "kept";
    wdTestLog().clear();
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    EXPECT_TRUE(controller.LoadModulesSituation(archive));
    // chrono is found under the name with the suffix and camera under its bare name. sound has no
    // entry under either: it is told so and keeps its payload, and the load still succeeds.
    EXPECT_EQ(wdTestLog(), (Log{"chrono.Serialize", "sound.NoSituation", "camera.Serialize"}));
    EXPECT_EQ(chrono.m_Payload, "tick");
    EXPECT_EQ(sound.m_Payload, "kept");
    EXPECT_EQ(camera.m_Payload, "view");
    // The version is that of the last block read, camera's 38, no longer chrono's 30.
    EXPECT_EQ(wdGetLoadedVersion(), 38u);
}

TEST_F(wdLoadModulesSituationTest, AShortBlockIsMissingAndAFailedReadFails)
{
    struct Case
    {
        const char* m_Label;
        std::string m_Block;
        bool m_Result;
        Log m_Calls;
        size_t m_Reports;
    };
    // Three bytes cannot hold the version word: the block is reported and the module treated as
    // having none. An empty block is passed over without a call or a report. The damaged one
    // promises 1000 bytes of payload and has 0, so Serialize is entered and the load fails.
    const Case cases[] = {
        {"three bytes", "abc", true, {"a.Serialize", "m.NoSituation"}, 1},
        {"an empty block", "", true, {"a.Serialize"}, 0},
        {"damaged data", Word(38) + Word(0) + Word(0) + Word(1000), false, {"a.Serialize", "m.Serialize"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        WriteArchive({{"a.situation.auto", Block(27, "first")}, {"m.situation.auto", c.m_Block}});
        // Reports and the call log last beyond one case, so both are emptied and the counts belong
        // to this case alone.
        m_Reports.Clear();
        wdTestWorld test;
        wdTestController& controller = test.Add("c");
        controller.Add("a");
        controller.Add("m");
        wdTestLog().clear();
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
        EXPECT_EQ(controller.LoadModulesSituation(archive), c.m_Result);
        EXPECT_EQ(wdTestLog(), c.m_Calls);
        EXPECT_EQ(m_Reports.Count(), c.m_Reports);
    }
}

TEST_F(wdLoadModulesSituationTest, AControllerWithoutModulesLoadsAtOnce)
{
    WriteArchive({});
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    EXPECT_TRUE(controller.LoadModulesSituation(archive));
}

TEST_F(wdLoadModulesSituationTest, ABlockNewerThanTheProgramIsRefusedByBothReaders)
{
    // Version 39 is the layout of a newer program than this one (38): neither reader takes it for its own.
    ASSERT_EQ(wdDATA_VERSION, 38u);
    struct Reader
    {
        const char* m_Name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        bool (*m_Load)(wdTestController& controller, qkFileZipDir& archive);
    };
    const Reader readers[] = {
        {"LoadModulesSituation", [](wdTestController& c, qkFileZipDir& a) { return c.LoadModulesSituation(a); }},
        {"m_bLoadSituation", [](wdTestController& c, qkFileZipDir& a) { return c.m_bLoadSituation(a); }},
    };
    WriteArchive({{"a.situation.auto", Block(27, "first")}, {"m.situation.auto", Block(39, "newer")}});
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.m_Name);
        m_Reports.Clear();
        wdTestWorld test;
        wdTestController& controller = test.Add("c");
        wdTestModule& first = controller.Add("a");
        wdTestModule& newer = controller.Add("m");
        newer.m_Payload = "kept";
        wdTestLog().clear();
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
        EXPECT_FALSE(reader.m_Load(controller, archive));
        EXPECT_EQ(wdTestLog(), (Log{"a.Serialize"}));
        EXPECT_EQ(first.m_Payload, "first");
        EXPECT_EQ(newer.m_Payload, "kept");
        // The refused 39 is not recorded: the version stays at 27 from a's block, which was loaded
        // before the refusal.
        EXPECT_EQ(wdGetLoadedVersion(), 27u);
        EXPECT_EQ(m_Reports.CountContaining("<m.situation.auto> has version 39, newer than this program's 38"), 1u);
    }
}
