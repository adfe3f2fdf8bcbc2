// Tests of the entity manager: lists, service maps, deferred destruction, the entity block, the queries and the
// game commands' executors.
#include "entBuilding.h"
#include "entGameCommandPayloads.h"
#include "entResource.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "qkFileZipDir.h"
#include "sgNode.h"
#include "simCity.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdEntityHooks.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace {

// A missing file gives an empty vector instead of an error, so callers check for that before
// loading. Binary mode keeps the bytes from being translated on platforms that treat line ends
// specially.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream file(std::filesystem::path(VH_FIXTURES_DIR) / "entity" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// Adds nothing of its own to entWorldTest; it only groups these tests under their own name.
class entManagerTest : public entWorldTest
{
};

TEST_F(entManagerTest, KindsJoinTheirListsAndServiceMapsAreOrderedByPrototypeIndex)
{
    // school2 is made before school1, so that the order in which they are added can be told from
    // the order of their names.
    entBase* house = Make(entCLASS_STANDING, "house");
    entBase* school2 = Make(entCLASS_BUILDING, "school");
    entBase* temple = Make(entCLASS_HOTEL, "temple");
    entBase* school1 = Make(entCLASS_WORKER, "school");
    entBase* tree = Make(entCLASS_TREE, "rock");
    entBase* bridge = Make(entCLASS_BRIDGE, "bridge");
    // Each list holds its entities in the order they were made, and one entity may stand in
    // several: the worker is also a building and a workplace. The tree and the bridge are in
    // neither of those two.
    const struct
    {
        entList m_List;
        std::vector<entBase*> m_Holds;
    } rows[] = {
        {entLIST_ALL, {house, school2, temple, school1, tree, bridge}},
        {entLIST_BUILDINGS, {house, school2, temple, school1}},
        {entLIST_WORKPLACES, {school2, school1}},
        {entLIST_HOUSING, {house}},
        {entLIST_HOTELS, {temple}},
        {entLIST_WORKERS, {school1}},
        {entLIST_TREES, {tree}},
        {entLIST_BRIDGES, {bridge}},
        {entLIST_GROUPS, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_List);
        EXPECT_EQ(std::vector<entBase*>(m_Manager.GetList(row.m_List).begin(), m_Manager.GetList(row.m_List).end()),
                  row.m_Holds);
    }
    // Service kind 3 holds the school's entities in the order added; the temple fills 1 and 9 (culture 2).
    EXPECT_EQ(m_Manager.GetServiceMap(3).size(), 1u);
    // The map is keyed by the prototype's address, so both schools share one entry although their
    // classes differ.
    const qkVector<entBase*>& schools = m_Manager.GetServiceMap(3).at(Prototype("school"));
    ASSERT_EQ(schools.size(), 2u);
    EXPECT_EQ(schools[0], school2);
    EXPECT_EQ(m_Manager.GetServiceMap(1).at(Prototype("temple")).size(), 1u);
    EXPECT_EQ(m_Manager.GetServiceMap(9).at(Prototype("temple")).size(), 1u);
    // The players took their entities.
    EXPECT_EQ(entTestCity::s_PlayerEntities[0].size(), 6u);
    // Takes the entity out of the lists, the service map, the register and its player at once, but
    // does not delete it. Its guid can therefore still be read below, and the test has to delete
    // it itself.
    m_Manager.RemoveEntity(school2, true);
    EXPECT_EQ(m_Manager.GetServiceMap(3).at(Prototype("school")).size(), 1u);
    EXPECT_EQ(m_Manager.GetList(entLIST_WORKPLACES).size(), 1u);
    EXPECT_EQ(m_Manager.GetIdRegister()->FindEntity(school2->GetGuid()), nullptr);
    EXPECT_EQ(entTestCity::s_PlayerEntities[0].size(), 5u);
    qkDELETE(school2);
}

TEST_F(entManagerTest, APlayerIdNamingNoPlayerIsKeptAndJoinsNoPlayer)
{
    // 17 names none of the players. The entity must still be made and counted, and its number kept
    // as given.
    entBase* stray = Make(entCLASS_BUILDING, "villa", 17);
    EXPECT_EQ(stray->GetPlayerID(), 17);
    EXPECT_TRUE(entTestCity::s_PlayerEntities[17].empty());
    EXPECT_EQ(m_Manager.GetCount(), 1u);
}

TEST_F(entManagerTest, AnEntityQueuedTwiceIsDeletedOnceAtTheNextProcessStep)
{
    static int s_Refreshes = 0;
    // The hook's lambda captures nothing, so the counter is static. It outlives the test and has
    // to be cleared for a repeated run.
    s_Refreshes = 0;
    entGetInterfaceHooks().m_RefreshConstructionPanel = [] { ++s_Refreshes; };
    entBase* a = Make(entCLASS_BUILDING, "school");
    entBase* b = Make(entCLASS_BUILDING, "villa");
    entBase* c = Make(entCLASS_STANDING, "house");
    // b is queued twice and null once, and a comes in through its own Remove, yet only two entries
    // result. A second entry for b would delete it twice.
    m_Manager.QueueDestruction(b);
    m_Manager.QueueDestruction(b);
    m_Manager.QueueDestruction(nullptr);
    a->Remove();
    EXPECT_TRUE(a->IsRemoving());
    // Removal hides the graphic at once, while the entity itself waits for the next step.
    EXPECT_TRUE(a->GetGraphic()->IsHidden());
    EXPECT_EQ(m_Manager.GetList(entLIST_PENDING_DESTRUCTION).size(), 2u);
    // Until the step, everything stays valid and listed.
    EXPECT_EQ(m_Manager.GetCount(), 3u);
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Manager.GetCount(), 1u);
    EXPECT_EQ(m_Manager.GetEntity(0), c);
    EXPECT_TRUE(m_Manager.GetList(entLIST_PENDING_DESTRUCTION).empty());
    // The school's entry stays in the map with an empty list, so looking it up still works after
    // its last entity has gone.
    EXPECT_TRUE(m_Manager.GetServiceMap(3).at(Prototype("school")).empty());
    EXPECT_EQ(m_Manager.GetList(entLIST_BUILDINGS).size(), 1u);
    // One refresh serves the whole batch of two, and a step with nothing queued makes none.
    EXPECT_EQ(s_Refreshes, 1);
    m_Manager.ProcessDestructions();
    EXPECT_EQ(s_Refreshes, 1);
}

TEST_F(entManagerTest, AnEntityLinkedToOneThatGoesLosesTheLinkAndSavesNone)
{
    entBase* resource = Make(entCLASS_RESOURCE, "rock");
    entBase* mine = Make(entCLASS_WORKER, "school");
    mine->SetLinkedEntity(resource);
    resource->Remove();
    m_Manager.ProcessDestructions();
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    // The mine outlives the resource it points to, so the link has to be cleared when the resource
    // goes; otherwise this pointer would dangle and the save below would follow it.
    EXPECT_EQ(mine->GetLinkedEntity(), nullptr);
    ASSERT_TRUE(LoadBlock(SaveBlock()));
    EXPECT_EQ(m_Manager.GetEntity(0)->GetLinkedEntity(), nullptr);
}

TEST_F(entManagerTest, TwentyThousandEntitiesSaveLoadAndSaveAgainByteForByte)
{
    for (uint32_t i = 0; i < 20000; ++i)
    {
        // The kinds take turns by i % 3, so the standing ones are 0, 3, and so on up to 19998,
        // which makes 6667 houses. The other values vary by different divisors to give the records
        // many combinations.
        entBase* entity = Make(i % 3 == 0 ? entCLASS_STANDING : (i % 3 == 1 ? entCLASS_BUILDING : entCLASS_TREE),
                               i % 2 == 0 ? "villa" : "school", static_cast<int32_t>(i % 4), float(i), float(i * 2));
        entity->SetHitPoints(float(i % 100));
        entity->SetInstanceName(qkString(("e" + std::to_string(i)).c_str()));
        // Each seventh entity links to the one made just before it: 7 to 6, while 8 has no link.
        if (i > 0 && i % 7 == 0)
            entity->SetLinkedEntity(m_Manager.GetEntity(i - 1));
    }
    // Names are found whatever their case: the entity was named e19999.
    EXPECT_EQ(m_Manager.FindByName("E19999"), m_Manager.GetEntity(19999));
    EXPECT_EQ(m_Manager.FindByName("e2000x"), nullptr);
    const std::vector<uint8_t> first = SaveBlock();
    ASSERT_TRUE(LoadBlock(first));
    ASSERT_EQ(m_Manager.GetCount(), 20000u);
    // Links are checked as pointers to the newly loaded entities, so the saved reference must have
    // been resolved again.
    EXPECT_EQ(m_Manager.GetEntity(7)->GetLinkedEntity(), m_Manager.GetEntity(6));
    EXPECT_EQ(m_Manager.GetEntity(8)->GetLinkedEntity(), nullptr);
    EXPECT_EQ(m_Manager.GetList(entLIST_HOUSING).size(), 6667u);
    // Twice the index 19999; floats hold whole numbers of this size exactly.
    EXPECT_EQ(m_Manager.GetEntity(19999)->GetPosition().y, 39998.0f);
    // The counter continues after the highest guid read.
    EXPECT_EQ(m_Manager.GetIdRegister()->GetEntityCounter(), 21000u);
    // Equal bytes show that each value written is read back and that the load keeps the entities'
    // order.
    const std::vector<uint8_t> second = SaveBlock();
    EXPECT_EQ(first, second);
}

TEST_F(entManagerTest, AnEmptyCityWritesItsCountAlone)
{
    const std::vector<uint8_t> bytes = SaveBlock();
    // Four zero bytes: the count, with no record after it.
    EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0));
    // Puts an entity in the city first, so that loading the empty block has something to replace.
    Make(entCLASS_BUILDING, "villa");
    ASSERT_TRUE(LoadBlock(bytes));
    EXPECT_EQ(m_Manager.GetCount(), 0u);
}

TEST_F(entManagerTest, TheProgressRisesAfterEveryRecordForTwentyFiveAndEverySecondForTwentySix)
{
    // The number of records per step grows with the total, so the steps stay at 25 or fewer: 25
    // records step at each one, 26 at every second for 13 steps, and 52 at every third for 17, the
    // last record giving no step of its own.
    const struct
    {
        uint32_t m_Count;
        uint32_t m_Steps;
    } rows[] = {{25, 25}, {26, 13}, {52, 17}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Count);
        // Clears the entities of the row before, which would otherwise add to the count.
        m_Manager.Reset();
        for (uint32_t i = 0; i < row.m_Count; ++i)
            Make(entCLASS_TREE, "rock");
        ASSERT_TRUE(LoadBlock(SaveBlock()));
        // The counter follows each record, unlike the steps, which are thinned out.
        EXPECT_EQ(m_Manager.GetLoadCounter(), row.m_Count);
        EXPECT_EQ(m_Manager.GetProgressSteps(), row.m_Steps);
    }
}

TEST_F(entManagerTest, AnUnknownClassIdEndsTheBlockKeepingWhatWasRead)
{
    Make(entCLASS_BUILDING, "villa");
    Make(entCLASS_BUILDING, "school");
    std::vector<uint8_t> bytes = SaveBlock();
    // The second record's class id becomes one no kind answers.
    const size_t second = 4 + (bytes.size() - 4) / 2;
    uint32_t classId = 0;
    std::memcpy(&classId, &bytes[second], 4);
    // Finding the building's class id here confirms that the offset is right. It was computed by
    // halving the bytes after the count, which works only while both records are equally long.
    ASSERT_EQ(classId, 3u);
    classId = 5;
    std::memcpy(&bytes[second], &classId, 4);
    EXPECT_FALSE(LoadBlock(bytes));
    // The report must name the class id found, and appear once: reading stops there instead of
    // trying the rest.
    EXPECT_EQ(CountReports("EntBase Not found  ClassID:5"), 1u);
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    EXPECT_EQ(m_Manager.GetEntity(0)->GetPrototype(), Prototype("villa"));
}

TEST_F(entManagerTest, ACountBeyondTheRecordsReservesNothingAndFails)
{
    Make(entCLASS_BUILDING, "villa");
    std::vector<uint8_t> bytes = SaveBlock();
    // Claims over four billion records where the block holds one. Memory reserved by this count
    // would run out before the missing records were noticed.
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(bytes.data(), &huge, 4);
    EXPECT_FALSE(LoadBlock(bytes));
    // The one real record is read before the data ends, and it stays although the load fails.
    EXPECT_EQ(m_Manager.GetCount(), 1u);
    // A record cut in the middle: what was read stays, the load fails.
    bytes.resize(bytes.size() - 30);
    EXPECT_FALSE(LoadBlock(bytes));
    EXPECT_EQ(m_Manager.GetCount(), 1u);
}

TEST_F(entManagerTest, TheFixtureRecordsReadTheirVersionsDefaults)
{
    // Each row gives what a record of that version must yield, whether read or defaulted. The guid
    // is there from version 18 on, the sight angle and the no-worker time in 20 and later, and the
    // variant in 22. A missing no-worker time becomes all bits set, a missing guid 0.
    const struct
    {
        const char* m_File;
        float m_Sight;
        uint64_t m_NoWorker;
        uint32_t m_Variant;
        uint32_t m_Guid;
    } rows[] = {
        // Records older than 19 hold no sight angle: the building computes it at link (0 on the flat ground).
        {"entities_v15.bin", 0.0f, ~uint64_t{0}, 0, 0}, {"entities_v18.bin", 0.0f, ~uint64_t{0}, 0, 2001},
        {"entities_v20.bin", 0.25f, 5000, 0, 2001},     {"entities_v21.bin", 0.25f, 5000, 0, 2001},
        {"entities_v22.bin", 0.25f, 5000, 1, 2001},
    };
    // The variant read is kept when the prototype has a model for it.
    Prototype("villa")->m_MeshState[0] = "villa_a.sg";
    Prototype("villa")->m_MeshState[1] = "villa_b.sg";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_File);
        const std::vector<uint8_t> bytes = ReadFixture(row.m_File);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(LoadBlock(bytes));
        ASSERT_EQ(m_Manager.GetCount(), 1u);
        const entBase* e = m_Manager.GetEntity(0);
        EXPECT_EQ(e->GetClassID(), entCLASS_BUILDING);
        EXPECT_EQ(e->GetPrototype(), Prototype("villa"));
        EXPECT_FLOAT_EQ(e->GetSightAngle(), row.m_Sight);
        EXPECT_EQ(e->GetNoWorkerSince(), row.m_NoWorker);
        EXPECT_EQ(e->GetVariant(), row.m_Variant);
        EXPECT_EQ(e->GetGuid(), row.m_Guid);
        // A record without a guid must not be registered, so for version 15 the lookup finds
        // nothing.
        EXPECT_EQ(m_Manager.GetIdRegister()->FindEntity(2001), row.m_Guid != 0 ? e : nullptr);
        EXPECT_EQ(e->GetPlayerID(), 2);
        // These values are the same in all five files, so a field read at the wrong place for one
        // version would show up here.
        EXPECT_TRUE(e->GetReservedFlag1());
        EXPECT_TRUE(e->GetReservedFlag2());
        EXPECT_EQ(e->GetReservedWord(), 77u);
        EXPECT_FLOAT_EQ(e->GetHitPoints(), 80.0f);
        EXPECT_FLOAT_EQ(e->GetPosition().x, 100.0f);
        EXPECT_FLOAT_EQ(e->GetPosition().y, 200.0f);
        // A reader that took too many or too few bytes for a version would miss the marks around
        // the record and report them.
        EXPECT_EQ(CountReports("Invalid tag"), 0u);
    }
}

TEST_F(entManagerTest, AVersion22RecordGoesThroughASituationArchive)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("entSituation"));
    const std::string path = (temp.Path() / "city.vhs").string();
    entBase* house = Make(entCLASS_STANDING, "house3", 1, 500.0f, 600.0f);
    Prototype("house3")->m_MeshState[2] = "house3_c.sg";
    // The prototype got its third model just before, because a variant is kept through a load only
    // when a model exists for it.
    house->SetVariant(2);
    // Copied now, because the reset below removes the house while the number is still needed.
    const uint32_t guid = house->GetGuid();
    {
        // The inner scope ends the writing archive and its streams before the same path is opened
        // for reading.
        const std::vector<uint8_t> bytes = SaveBlock();
        qkStreamBin block;
        block.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        block.SetMode(qkSTREAM_MODE_READ);
        qkFileZipDir archive(path.c_str(), "wb");
        ASSERT_TRUE(archive.AddFile("entController.situation", block, bytes.size(), false));
        ASSERT_TRUE(archive.Close());
    }
    m_Manager.Reset();
    // The city's reset empties its players too.
    entTestCity::s_PlayerEntities.clear();
    qkFileZipDir archive(path.c_str(), "rb");
    qkStreamBin entry;
    ASSERT_TRUE(archive.OpenEntry("entController.situation", entry));
    entry.SetMode(qkSTREAM_MODE_READ);
    m_Links.Reset();
    ASSERT_TRUE(m_Manager.Load(entry));
    // Loading takes two steps: Load reads the records, and Link follows when all the entities
    // exist.
    m_Manager.Link();
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    const entBase* back = m_Manager.GetEntity(0);
    EXPECT_EQ(back->GetClassID(), entCLASS_STANDING);
    EXPECT_EQ(back->GetVariant(), 2u);
    EXPECT_EQ(back->GetGuid(), guid);
    EXPECT_EQ(back->GetPlayerID(), 1);
    EXPECT_FLOAT_EQ(back->GetPosition().x, 500.0f);
    EXPECT_EQ(entTestCity::s_PlayerEntities[1].size(), 1u);
}

TEST_F(entManagerTest, HouseLevelsAndBuildingCountsFollowTheHistogram)
{
    // Five houses, so each is 20 percent of the total and the limits in the table fall on whole
    // percentages.
    const uint32_t levels[] = {0, 2, 2, 5, 8};
    for (uint32_t level : levels)
        static_cast<entStanding*>(Make(entCLASS_STANDING, "house"))->SetHouseLevel(level);
    entBase* ruined = Make(entCLASS_STANDING, "house");
    // Counted in, it would make two of six houses level 8, about 33 percent, and 20 percent would
    // then answer 9 instead of 6.
    ruined->SetHitPoints(0.0f); // not counted
    static_cast<entStanding*>(ruined)->SetHouseLevel(8);
    // Going down from the highest level, the answer is one more than the level at which the share
    // of houses first exceeds the percentage. Level 8 and up holds 20 percent, 5 and up 40, 2 and
    // up 80, and 0 and up all. So 19 gives 9, while 20 is not exceeded until level 5 and gives 6.
    // Nothing exceeds 100, which gives 0.
    const struct
    {
        uint32_t m_Percent;
        uint32_t m_Level;
    } rows[] = {{0, 9}, {19, 9}, {20, 6}, {40, 3}, {79, 3}, {80, 1}, {100, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(m_Manager.GetHouseLevel(row.m_Percent), row.m_Level) << row.m_Percent;
    EXPECT_EQ(CountReports("Decalage"), 0u);
    // Level 9 is one past the highest level the histogram takes. The next query reports it, once.
    static_cast<entStanding*>(Make(entCLASS_STANDING, "house"))->SetHouseLevel(9);
    m_Manager.GetHouseLevel(50);
    EXPECT_EQ(CountReports("Decalage de un sur le niveau des maisons"), 1u);

    Make(entCLASS_BUILDING, "school");
    entBase* closed = Make(entCLASS_BUILDING, "school");
    // An inactive school is not counted, so the table below expects one of the two.
    closed->SetActive(false);
    Make(entCLASS_BRIDGE, "bridge");
    // Names match whatever their case, and House2 and HOUSE3 count the houses too, although all
    // were made from the prototype house. With -1 all seven count, the ruined one included. At
    // least 3 leaves the levels 5, 8, 8 and 9, hence 4, and at least 9 leaves one.
    const struct
    {
        const char* m_Name;
        int32_t m_MinLevel;
        uint32_t m_Count;
    } counts[] = {
        {"House2", 3, 4}, {"house", -1, 7},   {"HOUSE3", 9, 1}, {"school", 0, 1},
        {"bridge", 0, 1}, {"nothing", -1, 0}, {"villa", 0, 0},
    };
    for (const auto& row : counts)
        EXPECT_EQ(m_Manager.CountBuildings(row.m_Name, row.m_MinLevel), row.m_Count) << row.m_Name;
    m_Manager.Reset();
    // Without houses there is no share to compute, and the answer is 0 even for 0 percent, which
    // gave 9 before.
    EXPECT_EQ(m_Manager.GetHouseLevel(0), 0u);
}

TEST_F(entManagerTest, CommandFiveForPlayerTwoChargesPlayerTwoOnly)
{
    entBase* theirs = Make(entCLASS_BUILDING, "villa", 2);
    // The current player differs from the player in the command, so a charge made to the wrong one
    // would show in player 0's money.
    entTestCity::s_CurrentPlayer = 0;
    // The cost sent (5) is the issuer's view: the execution takes the entity's own (20).
    EXPECT_EQ(m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(2, theirs->GetGuid(), 5.0f)), nullptr);
    // 1000 less the entity's own cost of 20; with the cost sent it would be 995.
    EXPECT_FLOAT_EQ(entTestCity::s_Money[2], 980.0f);
    EXPECT_FLOAT_EQ(entTestCity::s_Money[0], 1000.0f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_FLOAT_EQ((entTestCity::s_Budget[{2, 2}]), 20.0f);
    // A single budget entry shows that no other player and no other heading was charged.
    EXPECT_EQ(entTestCity::s_Budget.size(), 1u);
    // Without a construction manager no demolition site can be made: the entity goes at once.
    EXPECT_TRUE(theirs->IsPendingDestruction());
    // Twice, an unknown guid, or another player's entity: nothing charged.
    m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(2, theirs->GetGuid(), 0.0f));
    m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(2, 99999, 0.0f));
    entBase* mine = Make(entCLASS_BUILDING, "villa", 0);
    m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(2, mine->GetGuid(), 0.0f));
    EXPECT_FLOAT_EQ(entTestCity::s_Money[2], 980.0f);
    EXPECT_FALSE(mine->IsPendingDestruction());
    // Only the attempt on player 0's villa reports an ownership error. The repeated command and
    // the unknown guid end without this report.
    EXPECT_EQ(CountReports("does not own"), 1u);
    m_Manager.ProcessDestructions();
    // The villa of player 2 has gone and the one of player 0 is left.
    EXPECT_EQ(m_Manager.GetCount(), 1u);
}

TEST_F(entManagerTest, ReplacingABuildingKeepsItsOwnerPlaceAndSelection)
{
    // Static because the hooks' lambdas capture nothing and still have to share the selection.
    static entBase* s_Selected = nullptr;
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_IsSelected = [](const entBase* e) { return e == s_Selected; };
    ui.m_Select = [](entBase* e) { s_Selected = e; };
    // Clears the selection only when it is the entity given, so unselecting the old building after
    // the new one was selected does no harm.
    ui.m_Unselect = [](entBase* e) {
        if (e == s_Selected)
            s_Selected = nullptr;
    };
    entBase* old = Make(entCLASS_BUILDING, "villa", 3, 700.0f, 800.0f);
    s_Selected = old;
    // The class of the new entity comes from the prototype, not from the building replaced: a
    // plain building turns into a worker.
    Prototype("school")->m_EntityClassID = entCLASS_WORKER;
    // Neither the owner nor the default, so a replacement given to the current player would be
    // noticed.
    entTestCity::s_CurrentPlayer = 1;
    entBase* created = m_Manager.ReplaceBuilding(old, Prototype("school"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetClassID(), entCLASS_WORKER);
    EXPECT_EQ(created->GetPlayerID(), 3);
    EXPECT_FLOAT_EQ(created->GetPosition().x, 700.0f);
    EXPECT_EQ(s_Selected, created);
    // The old building is only marked here and goes at the next step, so it may still be read.
    EXPECT_TRUE(old->IsRemoving());
    // Made as a placed building is: named by its prototype and guid.
    ASSERT_NE(created->GetGuid(), 0u);
    EXPECT_EQ(std::string(created->GetInstanceName().c_str()), "school" + std::to_string(created->GetGuid()));
    // Only buildings can be replaced, and only by a real prototype; in both cases null comes back
    // and nothing is made.
    EXPECT_EQ(m_Manager.ReplaceBuilding(Make(entCLASS_TREE, "rock"), Prototype("villa")), nullptr);
    EXPECT_EQ(m_Manager.ReplaceBuilding(created, nullptr), nullptr);
    m_Manager.ProcessDestructions();
    // The replacement alone is left: the old villa was destroyed, and the rock is not in this
    // list.
    EXPECT_EQ(m_Manager.GetList(entLIST_BUILDINGS).size(), 1u);
}

TEST_F(entManagerTest, UnplacedGraphicsAreHiddenAfterALoadAndTheDesyncWritersCount)
{
    // A position of exactly (0, 0) counts as never placed. The villa below has only its x
    // different from 0, and that is enough to be shown.
    entBase* atOrigin = Make(entCLASS_STANDING, "house", 0, 0.0f, 0.0f);
    entBase* placed = Make(entCLASS_BUILDING, "villa", 0, 10.0f, 0.0f);
    ASSERT_TRUE(wdGetEntityHooks().m_EntitiesPostLoad);
    wdGetEntityHooks().m_EntitiesPostLoad();
    EXPECT_TRUE(atOrigin->GetGraphic()->IsHidden());
    EXPECT_FALSE(placed->GetGraphic()->IsHidden());
    qkStreamBin check;
    check.SetMode(qkSTREAM_MODE_WRITE);
    m_Manager.WriteHousingCheck(check);
    m_Manager.WriteEntityCountCheck(check);
    // The first four bytes are the one house and the last four the two entities, both with the
    // lowest byte first. The comparison is by byte, as checks written by two machines must agree
    // exactly.
    const uint8_t expected[] = {1, 0, 0, 0, 255, 0, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_EQ(check.GetLength(), sizeof expected);
    EXPECT_EQ(std::memcmp(check.GetBuffer(), expected, sizeof expected), 0);
}

TEST_F(entManagerTest, TheEntitiesAreInTheCitysStateHashAndAPreviewIsNot)
{
    simCity city;
    // The entities are no part of the hash until the first one is made; the part is registered by
    // then.
    EXPECT_FALSE(city.GetStateHashParts().IsRegistered(entManager::HASH_PART));
    entBase* house = Make(entCLASS_BUILDING, "villa", 1, 1000.0f, 2000.0f);
    Make(entCLASS_STANDING, "house", 2, 3000.0f, 0.0f);
    ASSERT_TRUE(city.GetStateHashParts().IsRegistered(entManager::HASH_PART));
    const uint32_t first = city.ComputeStateHash();
    // Asked twice without a change, to show that computing the hash alters nothing it depends on.
    EXPECT_EQ(city.ComputeStateHash(), first);

    // What a step changes of an entity changes the hash, and putting it back gives the first hash again.
    const float hitPoints = house->GetHitPoints();
    house->SetHitPoints(hitPoints - 10.0f);
    const uint32_t damaged = city.ComputeStateHash();
    EXPECT_NE(damaged, first);
    house->SetHitPoints(hitPoints);
    EXPECT_EQ(city.ComputeStateHash(), first);
    // Moved by 500 in y and back again. The hash depends on the present values only, not on how
    // often they were changed.
    house->SetPosition(1000.0f, 2500.0f, 0.0f);
    EXPECT_NE(city.ComputeStateHash(), first);
    house->SetPosition(1000.0f, 2000.0f, 0.0f);
    EXPECT_EQ(city.ComputeStateHash(), first);

    // A placement preview is one client's own: it leaves the hash as it was.
    entBase* preview = Make(entCLASS_BUILDING, "villa", 1, 5000.0f, 5000.0f);
    // Until marked as a ghost it is an ordinary entity. The equal hash then shows that the preview
    // adds nothing at all, not even to a count.
    preview->SetGhost(true);
    EXPECT_EQ(city.ComputeStateHash(), first);
    preview->SetGhost(false);
    EXPECT_NE(city.ComputeStateHash(), first);
    // Empties the manager while the city still exists; the city is a local and is destroyed before
    // the fixture.
    m_Manager.Reset();
}

TEST_F(entManagerTest, ANewCityHashesTheEntitiesFromItsFirstOne)
{
    {
        simCity first;
        Make(entCLASS_BUILDING, "villa", 1);
        EXPECT_TRUE(first.GetStateHashParts().IsRegistered(entManager::HASH_PART));
        // The entities go before their city does, at the end of this scope.
        m_Manager.Reset();
    }
    simCity second;
    // The registration belongs to one city. The second starts without it and gets it from its own
    // first entity, so a registration done once per run would fail here.
    EXPECT_FALSE(second.GetStateHashParts().IsRegistered(entManager::HASH_PART));
    Make(entCLASS_BUILDING, "villa", 1);
    EXPECT_TRUE(second.GetStateHashParts().IsRegistered(entManager::HASH_PART));
    m_Manager.Reset();
}

// The city hall is the first building, in the buildings list's order, whose prototype has the flag: the kept
// prototypes of the list give the plain walk's answer after every change of the list, of a building's prototype
// and of a prototype's flag.
TEST_F(entManagerTest, TheCityHallIsThePlainWalksAnswerAfterEveryChange)
{
    // The reference answer: walks the list each time and keeps nothing, so it cannot be out of
    // date.
    auto plain = [&]() -> entBase* {
        for (entBase* entity : m_Manager.GetList(entLIST_BUILDINGS))
            if (entity->GetPrototype() != nullptr && entity->GetPrototype()->m_IsCityHall)
                return entity;
        return nullptr;
    };
    proPrototype* school = Prototype("school");
    proPrototype* villa = Prototype("villa");
    entBase* villa1 = nullptr;
    entBase* school1 = nullptr;
    entBase* school2 = nullptr;
    // The steps build on each other, so their order matters. The expected entity is a function and
    // not a value, because the pointers above are null until a step has made the entities.
    const struct
    {
        const char* m_Step;
        std::function<void()> m_Do;
        std::function<entBase*()> m_Expected;
    } steps[] = {
        {"no building", [] {}, [] { return nullptr; }},
        {"buildings without the flag",
         [&] {
             villa1 = Make(entCLASS_BUILDING, "villa");
             school1 = Make(entCLASS_BUILDING, "school");
             Make(entCLASS_STANDING, "house");
         },
         [] { return nullptr; }},
        {"the school's prototype flagged", [&] { school->m_IsCityHall = true; }, [&] { return school1; }},
        {"a second school added after it", [&] { school2 = Make(entCLASS_BUILDING, "school"); },
         [&] { return school1; }},
        {"the first school made a villa", [&] { school1->SetPrototype(villa, false); }, [&] { return school2; }},
        {"the villas flagged too", [&] { villa->m_IsCityHall = true; }, [&] { return villa1; }},
        {"the first villa destroyed",
         [&] {
             // villa1 dangles after this step, so no later row may use it. The next in the list is
             // school1, which is a flagged villa by now.
             m_Manager.QueueDestruction(villa1);
             m_Manager.ProcessDestructions();
         },
         [&] { return school1; }},
        {"the former school stored back as a school", [&] { school1->StorePrototype(school); },
         [&] { return school1; }},
        {"no flag left",
         [&] {
             // Changes no entity and no list, only the prototypes, and the kept answer must still
             // follow.
             school->m_IsCityHall = false;
             villa->m_IsCityHall = false;
         },
         [] { return nullptr; }},
        {"the flag again, and the second school without a prototype",
         [&] {
             school->m_IsCityHall = true;
             // Leaves a building without a prototype in the list, which both ways of looking must
             // bear. school1 stands before it and has been a school again since an earlier step.
             school2->StorePrototype(nullptr);
         },
         [&] { return school1; }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Step);
        step.m_Do();
        // The first query after the step has to notice the change; the second, below, can answer
        // from what was kept and must agree with the plain walk.
        EXPECT_EQ(m_Manager.GetCityHall(), step.m_Expected());
        EXPECT_EQ(m_Manager.GetCityHall(), plain()) << "asked again";
    }
    // The flag sits on the prototype and not on an entity, so it is taken back by hand. The
    // villa's was cleared by an earlier step.
    school->m_IsCityHall = false;
}

TEST_F(entManagerTest, TheKindCountsAreThePlainWalksAfterEveryChange)
{
    // The reference: counts from the whole list each time. Housing goes by class, jobs and leisure
    // by whether the entity has the record at that moment.
    auto plain = [&] {
        entManager::KindCounts counts;
        for (const entBase* entity : m_Manager.GetList(entLIST_ALL))
        {
            counts.m_Housing += entity->IsKindOf(entCLASS_STANDING) ? 1 : 0;
            counts.m_Jobs += entity->GetJobRecord() != nullptr ? 1 : 0;
            counts.m_Leisure += entity->GetActivityRecord() != nullptr ? 1 : 0;
        }
        return counts;
    };
    proPrototype* school = Prototype("school");
    proPrototype* temple = Prototype("temple");
    // The prototype must have the job part before its entities can be given job records below.
    school->SetPresence<&proPrototype::m_HasTransmitterJob>(true);
    ASSERT_NE(school->m_TransmitterJob, nullptr);
    entBase* villa = nullptr;
    entBase* house = nullptr;
    entBase* first = nullptr;
    entBase* hotel = nullptr;
    // Each step starts from the state left by the one before. Several of them change a count
    // without changing the list, as a record can be made for an entity that is already in it.
    const struct
    {
        const char* m_Step;
        std::function<void()> m_Do;
        entManager::KindCounts m_Expected;
    } steps[] = {
        {"no entity", [] {}, {0, 0, 0}},
        {"a house, a villa and a school",
         [&] {
             house = Make(entCLASS_STANDING, "house");
             villa = Make(entCLASS_BUILDING, "villa");
             first = Make(entCLASS_BUILDING, "school");
             // Made after the entity joined the list, so a count taken only on joining would miss
             // it.
             first->MakeJobRecord();
         },
         {1, 1, 0}},
        {"the villa made a school",
         [&] {
             villa->SetPrototype(school, true);
             // The list keeps its length here; the new record alone raises the jobs from 1 to 2.
             villa->MakeJobRecord();
         },
         {1, 2, 0}},
        {"a temple without activities", [&] { hotel = Make(entCLASS_HOTEL, "temple"); }, {1, 2, 0}},
        {"the temple's activities made after it came",
         [&] {
             // The hotel was already counted without activities; both the prototype's part and the
             // record come later, and leisure must go from 0 to 1.
             temple->SetPresence<&proPrototype::m_HasTransmitterActivity>(true);
             hotel->MakeActivityRecord();
         },
         {1, 2, 1}},
        {"a second house", [&] { Make(entCLASS_STANDING, "house2"); }, {2, 2, 1}},
        {"the first house taken out",
         [&] {
             // Taken out without the queue, so the test deletes it. The second house remains, and
             // housing falls from 2 to 1.
             m_Manager.RemoveEntity(house, true);
             qkDELETE(house);
         },
         {1, 2, 1}},
        {"the first school queued for destruction", [&] { m_Manager.QueueDestruction(first); }, {1, 2, 1}},
        {"and destroyed", [&] { m_Manager.ProcessDestructions(); }, {1, 1, 1}},
        {"every entity deleted", [&] { m_Manager.DeleteAll(); }, {0, 0, 0}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Step);
        step.m_Do();
        const entManager::KindCounts expected = plain();
        // The reference is checked against the figures written in the table first, so a mistake in
        // it cannot hide one in the kept counts.
        EXPECT_EQ(expected.m_Housing, step.m_Expected.m_Housing);
        EXPECT_EQ(expected.m_Jobs, step.m_Expected.m_Jobs);
        EXPECT_EQ(expected.m_Leisure, step.m_Expected.m_Leisure);
        // The first time may count anew, the second may answer from the kept counts; both must be
        // right.
        for (int asked = 0; asked < 2; ++asked)
        {
            const entManager::KindCounts& kept = m_Manager.GetKindCounts();
            EXPECT_EQ(kept.m_Housing, expected.m_Housing);
            EXPECT_EQ(kept.m_Jobs, expected.m_Jobs);
            EXPECT_EQ(kept.m_Leisure, expected.m_Leisure);
        }
    }
    // Taken back from the prototypes only now, when the last step has deleted the entities that
    // held such records.
    school->SetPresence<&proPrototype::m_HasTransmitterJob>(false);
    temple->SetPresence<&proPrototype::m_HasTransmitterActivity>(false);
}

// A count kept until the change count moves, as the construction panel's counts by prototype are kept, is the
// plain count of the whole list after each change: a batch of destructions moves the count when its entities
// leave the list, as a queued destruction moves it when they are marked.
TEST_F(entManagerTest, ACountKeptUntilTheChangeCountMovesIsThePlainCountAfterEveryChange)
{
    // Entities of each prototype in the whole list, and those pending destruction among them.
    using Counts = std::map<std::string, std::pair<int, int>>;
    // Counts the whole list anew by prototype name, with the total first and the pending ones
    // second. A new name starts at zero for both. The prototype is used without a check, so each
    // entity in this test needs one.
    auto plain = [&] {
        Counts counts;
        for (const entBase* entity : m_Manager.GetList(entLIST_ALL))
        {
            std::pair<int, int>& count = counts[entity->GetPrototype()->GetName().c_str()];
            ++count.first;
            count.second += entity->IsPendingDestruction() ? 1 : 0;
        }
        return counts;
    };
    // All bits set, a value the change count does not start from, so the first call finds a
    // difference and counts.
    uint64_t keptAt = ~uint64_t(0);
    Counts kept;
    // Counts again only when the change count has moved. A change that fails to move it leaves the
    // old counts in place, and the comparison with the plain count then fails.
    auto keyed = [&] {
        if (keptAt != m_Manager.GetChangeCount())
        {
            kept = plain();
            keptAt = m_Manager.GetChangeCount();
        }
        return kept;
    };
    proPrototype* school = Prototype("school");
    entBase* villa = nullptr;
    entBase* house = nullptr;
    entBase* temple = nullptr;
    // m_Entities is the length of the whole list after the step. It stays the same for some steps,
    // such as a changed prototype, where only the split by name moves.
    const struct
    {
        const char* m_Step;
        std::function<void()> m_Do;
        size_t m_Entities;
    } steps[] = {
        {"no entity", [] {}, 0},
        {"a house, a villa, a school and a temple",
         [&] {
             house = Make(entCLASS_STANDING, "house");
             villa = Make(entCLASS_BUILDING, "villa");
             Make(entCLASS_BUILDING, "school");
             temple = Make(entCLASS_HOTEL, "temple");
         },
         4},
        {"the villa changed into a school", [&] { EXPECT_TRUE(villa->ChangePrototype(school, 0)); }, 4},
        {"the house taken out",
         [&] {
             m_Manager.RemoveEntity(house, true);
             qkDELETE(house);
         },
         3},
        {"the villa and the temple queued for destruction",
         [&] {
             // Both stay in the list, so its length is still 3, but two are now pending. The
             // change count has to move for the marking alone.
             m_Manager.QueueDestruction(villa);
             m_Manager.QueueDestruction(temple);
         },
         3},
        {"and destroyed", [&] { m_Manager.ProcessDestructions(); }, 1},
        {"nothing queued: nothing destroyed", [&] { m_Manager.ProcessDestructions(); }, 1},
        {"a second house", [&] { Make(entCLASS_STANDING, "house2"); }, 2},
        {"every entity deleted", [&] { m_Manager.DeleteAll(); }, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Step);
        step.m_Do();
        const Counts expected = plain();
        // Checks that the step did what its name says, before the two counts are compared.
        EXPECT_EQ(m_Manager.GetCount(), step.m_Entities);
        // The second round finds the change count unmoved and returns the kept counts, which must
        // still be right.
        for (int asked = 0; asked < 2; ++asked)
            EXPECT_EQ(keyed(), expected);
    }
}
