// Tests of situations: one block per module written through the archive, read back, linked and post-linked.
#include "wdTestWorld.h"

#include "fwkTestSupport.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "vhKeptHooks.h"
#include "wdEntityHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdSectorHooks.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// Takes whole worlds through an archive with Save and Load, while WriteArchive makes blocks that
// saving would not produce, such as one of a newer version. Entry and EntryNames open the finished
// archive again, to look at its bytes and its order without going through the world's own reader.
class wdSituationTest : public fwkFolderTest
{
protected:
    vhKeptHooks m_KeptHooks;

    // Saves the world into a new archive; the result of the world's save.
    bool Save(wdTestWorld& test, const char* name = "city.vhs")
    {
        qkFileZipDir archive(PathOf(name).c_str(), "wb");
        const bool result = test.m_World.m_bSaveSituation(archive);
        // An EXPECT, since an ASSERT needs a function that returns void. The archive is closed
        // before a test opens it again by name.
        EXPECT_TRUE(archive.Close());
        return result;
    }

    bool Load(wdTestWorld& test, const char* name = "city.vhs")
    {
        qkFileZipDir archive(PathOf(name).c_str(), "rb");
        return test.m_World.m_bLoadSituation(archive);
    }

    // The bytes of one entry, or "<none>".
    std::string Entry(const char* entry, const char* name = "city.vhs")
    {
        qkFileZipDir archive(PathOf(name).c_str(), "rb");
        qkStreamBin stream;
        // A missing entry gives a text of its own, so a test can tell it from an entry without
        // bytes.
        if (!archive.OpenEntry(entry, stream))
            return "<none>";
        // Built with its length, because the words hold zero bytes that would end a C string.
        return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
    }

    std::vector<std::string> EntryNames(const char* name = "city.vhs")
    {
        qkFileZipDir archive(PathOf(name).c_str(), "rb");
        std::vector<std::string> names;
        // The names come in the archive's order, so comparing the list also checks the order of
        // writing.
        for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
            names.push_back(archive.GetCurrentFileName().c_str());
        return names;
    }

    // An archive of hand-made entries.
    void WriteArchive(const std::vector<std::pair<std::string, std::string>>& entries, const char* name = "city.vhs")
    {
        qkFileZipDir archive(PathOf(name).c_str(), "wb");
        for (const auto& [entry, bytes] : entries)
        {
            qkStreamBin stream;
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
            ASSERT_TRUE(archive.AddFile(entry.c_str(), stream, bytes.size(), false));
        }
        ASSERT_TRUE(archive.Close());
    }

    static std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
};

} // namespace

TEST_F(wdSituationTest, EveryModuleWritesOneBlockThatBeginsWithTheDataVersion)
{
    wdTestWorld test;
    wdTestController& general = test.Add("general");
    general.Add("chrono").m_Payload = "tick";
    general.Add("camera").m_Payload = std::string(1000, 'c');
    // A controller without modules leaves no entry behind.
    test.Add("empty");
    test.Add("entity").Add("roads").m_Payload = "road";
    ASSERT_TRUE(Save(test));

    EXPECT_EQ(EntryNames(),
              (std::vector<std::string>{"chrono.situation.auto", "camera.situation.auto", "roads.situation.auto"}));
    for (const char* name : {"chrono.situation.auto", "camera.situation.auto", "roads.situation.auto"})
    {
        SCOPED_TRACE(name);
        const std::string block = Entry(name);
        ASSERT_GE(block.size(), 4u);
        EXPECT_EQ(block.substr(0, 4), Word(wdDATA_VERSION));
    }
    // Saving leaves the current version as the loaded one, though nothing was read.
    EXPECT_EQ(wdGetLoadedVersion(), wdDATA_VERSION);
}

TEST_F(wdSituationTest, SavedIdentifiersAreSerialNumbersOfTheSave)
{
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    wdTestModule& a = controller.Add("a");
    wdTestModule& b = controller.Add("b");
    a.m_Partner = &b;
    b.m_Partner = &a;
    ASSERT_TRUE(Save(test));
    // a is numbered first, b when a refers to it; every save numbers afresh.
    EXPECT_EQ(Entry("a.situation.auto").substr(4, 8), Word(1) + Word(2));
    // Bytes 4 to 7 hold the module's own number and bytes 8 to 11 its partner's. b got 2 when a
    // referred to it and keeps that number in its own block.
    EXPECT_EQ(Entry("b.situation.auto").substr(4, 8), Word(2) + Word(1));
    ASSERT_TRUE(Save(test, "again.vhs"));
    // Had the count run on from the first save, a would not be 1 here.
    EXPECT_EQ(Entry("a.situation.auto", "again.vhs").substr(4, 8), Word(1) + Word(2));
}

TEST_F(wdSituationTest, ReferencesRelinkAfterLoadAcrossControllers)
{
    {
        // The saved world ends with this block, so the pointers checked after the load must lead
        // to modules of the new world.
        wdTestWorld saved;
        wdTestModule& a = saved.Add("c1").Add("a");
        wdTestModule& b = saved.Add("c2").Add("b");
        wdTestModule& c = saved.m_Controllers[1]->Add("c");
        // a refers to a module of another controller that is read later. Its number cannot become
        // a pointer while a is being read; linking has to wait until c is known.
        a.m_Partner = &c;
        b.m_Partner = &a;
        c.m_Payload = "payload";
        ASSERT_TRUE(Save(saved));
    }
    wdTestWorld loaded;
    wdTestModule& a = loaded.Add("c1").Add("a");
    wdTestModule& b = loaded.Add("c2").Add("b");
    wdTestModule& c = loaded.m_Controllers[1]->Add("c");
    wdTestLog().clear();
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(a.m_Partner, &c);
    EXPECT_EQ(b.m_Partner, &a);
    EXPECT_EQ(c.m_Partner, nullptr);
    EXPECT_EQ(c.m_Payload, "payload");
    // Three passes over the whole world: all blocks first, then Link, then PostLink, so a PostLink
    // runs when the other modules have been linked too.
    EXPECT_EQ(wdTestLog(), Log({"a.Serialize", "b.Serialize", "c.Serialize", "a.Link", "b.Link", "c.Link", "a.PostLink",
                                "b.PostLink", "c.PostLink"}));
    // The link table is freed at the end of the load.
    EXPECT_FALSE(loaded.m_Links.IsLoading());
    EXPECT_TRUE(wdWorldInstanceBase::IsSituationJustLoaded());
}

TEST_F(wdSituationTest, AMissingBlockIsToldSoAndIsNoFailure)
{
    {
        wdTestWorld saved;
        saved.Add("c").Add("a");
        ASSERT_TRUE(Save(saved));
    }
    wdTestWorld loaded;
    wdTestController& controller = loaded.Add("c");
    controller.Add("a");
    controller.Add("newcomer");
    wdTestLog().clear();
    EXPECT_TRUE(Load(loaded));
    EXPECT_EQ(std::vector<std::string>(wdTestLog().begin(), wdTestLog().begin() + 2),
              Log({"a.Serialize", "newcomer.NoSituation"}));
}

TEST_F(wdSituationTest, ModulesThatFailOrHaveNothingToSave)
{
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    controller.Add("first").m_Payload = "1";
    controller.Add("idle").m_Mode = wdTestModule::Mode::NothingToSave;
    controller.Add("last").m_Payload = "3";
    EXPECT_TRUE(Save(test));
    EXPECT_EQ(Entry("idle.situation.auto"), "<none>");

    // The failing module makes the save as a whole fail, but it leaves no entry and does not undo
    // the blocks written before it.
    controller.Add("broken").m_Mode = wdTestModule::Mode::Fails;
    EXPECT_FALSE(Save(test, "broken.vhs"));
    EXPECT_EQ(EntryNames("broken.vhs"), (std::vector<std::string>{"first.situation.auto", "last.situation.auto"}));
}

TEST_F(wdSituationTest, BlockNamesAndSizesThatTheReaderAccepts)
{
    // A full header of four words and the payload "ok", 18 bytes. substr(4) below drops the
    // version word, so that another can stand before the rest.
    const std::string current = Word(wdDATA_VERSION) + Word(0) + Word(0) + Word(2) + "ok";
    struct Case
    {
        const char* m_Label;
        std::vector<std::pair<std::string, std::string>> m_Entries;
        bool m_Result;
        Log m_Calls;
        size_t m_Reports;
    };
    // The bare name is a fallback: with both present, the 99 under m would be refused as newer if
    // it were read, yet the load succeeds. A block of no bytes is passed over in silence, while
    // one of 2 bytes cannot hold the version word and fails with a report. Damaged data gets as
    // far as Serialize, because its version is good and the 1000 promised bytes are missed there.
    const Case cases[] = {
        {"the usual name", {{"m.situation.auto", current}}, true, {"m.Serialize"}, 0},
        {"the module's name alone", {{"m", current}}, true, {"m.Serialize"}, 0},
        {"the usual name wins", {{"m", Word(99)}, {"m.situation.auto", current}}, true, {"m.Serialize"}, 0},
        {"an empty block", {{"m.situation.auto", ""}}, true, {}, 0},
        {"no block", {{"other.situation.auto", current}}, true, {"m.NoSituation"}, 0},
        {"too short for its version", {{"m.situation.auto", "ab"}}, false, {}, 1},
        {"a newer version", {{"m.situation.auto", Word(wdDATA_VERSION + 1) + current.substr(4)}}, false, {}, 1},
        {"an older version", {{"m.situation.auto", Word(26) + current.substr(4)}}, true, {"m.Serialize"}, 0},
        {"damaged data",
         {{"m.situation.auto", Word(wdDATA_VERSION) + Word(0) + Word(0) + Word(1000)}},
         false,
         {"m.Serialize"},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        WriteArchive(c.m_Entries);
        m_Reports.Clear();
        wdTestWorld test;
        wdTestController& controller = test.Add("c");
        wdTestModule& module = controller.Add("m");
        wdTestLog().clear();
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
        EXPECT_EQ(controller.m_bLoadSituation(archive), c.m_Result);
        EXPECT_EQ(wdTestLog(), c.m_Calls);
        EXPECT_EQ(m_Reports.Count(), c.m_Reports);
        // The payload is checked where the block was accepted and read. The test for an empty list
        // comes before [0], since some cases expect no call.
        if (c.m_Result && !c.m_Calls.empty() && c.m_Calls[0] == "m.Serialize")
        {
            EXPECT_EQ(module.m_Payload, "ok");
        }
    }
}

TEST_F(wdSituationTest, ANewerBlockIsRefusedWithAMessage)
{
    WriteArchive({{"m.situation.auto", Word(wdDATA_VERSION + 1) + "future layout"}});
    wdTestWorld test;
    wdTestModule& module = test.Add("c").Add("m");
    module.m_Payload = "kept";
    EXPECT_FALSE(Load(test));
    EXPECT_EQ(module.m_Payload, "kept");
    EXPECT_EQ(m_Reports.CountContaining("m.situation.auto> has version 39, newer than this program's 38"), 1u);
}

TEST_F(wdSituationTest, TheLatePassReadsTheWholeBlockFromItsVersionWord)
{
    WriteArchive({{"m.situation.auto", Word(30) + "rest"}});
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    wdTestModule& module = controller.Add("m");
    controller.Add("absent");
    wdTestLog().clear();
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    EXPECT_TRUE(controller.m_bLateLoadSituation(archive));
    // The late pass hands over the block from its first byte, so the module meets the version word
    // itself: 30.
    EXPECT_EQ(module.m_LateFirstWord, 30u);
    EXPECT_EQ(wdTestLog(), Log({"m.SerializeLate", "absent.NoSituation"}));
}

TEST_F(wdSituationTest, TheLatePassRefusesTheBlocksTheFirstPassRefuses)
{
    struct Case
    {
        const char* m_Label;
        std::string m_Block;
        bool m_Result;
        Log m_Calls;
        size_t m_Reports;
    };
    // A failure of the first module stays in the result although the second one succeeds. An empty
    // block is no failure here either and gives no call.
    const Case cases[] = {
        {"an empty block", "", true, {"after.SerializeLate"}, 0},
        {"too short for its version", "ab", false, {"after.SerializeLate"}, 1},
        {"a newer version", Word(wdDATA_VERSION + 1) + "rest", false, {"after.SerializeLate"}, 1},
        {"a current version", Word(wdDATA_VERSION) + "rest", true, {"m.SerializeLate", "after.SerializeLate"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        WriteArchive({{"m.situation.auto", c.m_Block}, {"after.situation.auto", Word(30)}});
        m_Reports.Clear();
        wdTestWorld test;
        wdTestController& controller = test.Add("c");
        controller.Add("m");
        wdTestModule& after = controller.Add("after");
        wdTestLog().clear();
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
        EXPECT_EQ(controller.m_bLateLoadSituation(archive), c.m_Result);
        EXPECT_EQ(wdTestLog(), c.m_Calls);
        EXPECT_EQ(m_Reports.Count(), c.m_Reports);
        // A refused block does not stop the modules after it.
        EXPECT_EQ(after.m_LateFirstWord, 30u);
    }
}

namespace {

// At file level, so that the hooks below reach both lists without capturing anything.
// InstallRecordingHooks empties them, so a case starts without the steps of the one before.
std::vector<float> s_Progress;
Log s_Steps;

void InstallRecordingHooks()
{
    s_Progress.clear();
    s_Steps.clear();
    // The hook gets the running total, not the share of one step: 2, then 28, and 44 after the
    // tenth load.
    wdGetGameModeHooks().m_ShowLoadingProgress = [](float percent) { s_Progress.push_back(percent); };
    wdGetSectorHooks().m_SetSectorLoading = [] { s_Steps.push_back("sector loading"); };
    wdGetGameModeHooks().m_PrepareGameModeLoad = [] { s_Steps.push_back("game mode prepares"); };
    wdGetEntityHooks().m_ConvertOldEntities = [] { s_Steps.push_back("convert old entities"); };
    wdGetEntityHooks().m_EntitiesPostLoad = [] { s_Steps.push_back("entities post-load"); };
    wdGetSimulationHooks().m_SetPathFindingLoaded = [] { s_Steps.push_back("path finding"); };
    wdGetGeneralHooks().m_RefreshGraphicOptions = [] { s_Steps.push_back("graphic options"); };
    wdGetGameModeHooks().m_ClearLoadingScreenFlag = [] { s_Steps.push_back("loading screen"); };
    wdGetSimulationHooks().m_ComputeAllActivitiesCulture = [] { s_Steps.push_back("activities"); };
    wdGetSimulationHooks().m_RefreshMapLayers = [] { s_Steps.push_back("map layers"); };
    wdGetSimulationHooks().m_FinishCitizenLoad = [] { s_Steps.push_back("citizens"); };
}

// Ten controllers, which the indexes 9, 19 and 29 below count on. The first one gets the module
// whose block sets the version.
const char* const s_GameControllers[] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                         "environment", "gamemode", "prototype", "unit",    "simulation"};

} // namespace

TEST_F(wdSituationTest, ProgressOfAFullLoadByTheVersionLoaded)
{
    struct Case
    {
        uint32_t m_Version;
        float m_Total;
        bool m_Converts;
    };
    // Versions 10 and 7 both end at 86, 6 less than the current one. Old entities are converted
    // for 7 and not for 10, so the limit for that lies between them.
    const Case cases[] = {{wdDATA_VERSION, 92.0f, false}, {10, 86.0f, false}, {7, 86.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        // A header with a payload of 0 bytes is enough: the module loads, the version becomes
        // known, and there is no partner to link.
        WriteArchive({{"m.situation.auto", Word(c.m_Version) + Word(0) + Word(0) + Word(0)}});
        InstallRecordingHooks();
        wdTestWorld test;
        for (const char* name : s_GameControllers)
            test.Add(name);
        test.m_Controllers[0]->Add("m");
        ASSERT_TRUE(Load(test));
        ASSERT_FALSE(s_Progress.empty());
        EXPECT_FLOAT_EQ(s_Progress.back(), c.m_Total);
        // After the ten loads: 2, 26, 1, 1, 3, 3, 3, 2, 1, 2.
        ASSERT_GE(s_Progress.size(), 10u);
        EXPECT_FLOAT_EQ(s_Progress[0], 2.0f);
        // 2 + 26 = 28 after the second controller, and 44 after the tenth. The next ten calls add
        // 20, up to 64, and the ten after them add 10, up to 74.
        EXPECT_FLOAT_EQ(s_Progress[1], 28.0f);
        EXPECT_FLOAT_EQ(s_Progress[9], 44.0f);
        EXPECT_FLOAT_EQ(s_Progress[19], 64.0f);
        EXPECT_FLOAT_EQ(s_Progress[29], 74.0f);
        Log expected = {"sector loading", "game mode prepares"};
        // Conversion belongs between the game mode's preparation and the entities' post-load.
        if (c.m_Converts)
            expected.push_back("convert old entities");
        for (const char* step : {"entities post-load", "path finding", "graphic options", "loading screen",
                                 "activities", "map layers", "citizens"})
            expected.push_back(step);
        EXPECT_EQ(s_Steps, expected);
    }
}

TEST_F(wdSituationTest, TheLoadFailsWhenAControllerFailsAndStillLinksEveryone)
{
    // The block is a version word of 38 + 5 = 43 and nothing more. The version is judged before
    // the rest is read, so the absent header words play no part.
    WriteArchive({{"m.situation.auto", Word(wdDATA_VERSION + 5)}});
    wdTestWorld test;
    test.Add("c1").Add("m");
    test.Add("c2").Add("n");
    wdTestLog().clear();
    EXPECT_FALSE(Load(test));
    // m is refused without a call, yet c2 still loads and both modules get Link and PostLink. A
    // module must therefore bear being linked without having read its block.
    EXPECT_EQ(wdTestLog(), Log({"n.NoSituation", "m.Link", "n.Link", "m.PostLink", "n.PostLink"}));
}

TEST_F(wdSituationTest, PuppetsSaveLastAndTheirResultDoesNotCount)
{
    // The puppets' part is written by their controller after every controller's blocks.
    wdTestWorld test;
    wdTestController& puppets = test.Add("c");
    puppets.Add("m");
    wdTestController& other = test.Add("d");
    other.Add("n");
    // Both controllers log their late save, so the list shows it coming after the last module's
    // block. The false from c does not reach the world's result.
    puppets.m_LogsLateSave = other.m_LogsLateSave = true;
    puppets.m_LateSaveResult = false;
    wdTestLog().clear();
    EXPECT_TRUE(Save(test));
    EXPECT_EQ(wdTestLog(), Log({"m.Serialize", "n.Serialize", "c.LateSave", "d.LateSave"}));
}
