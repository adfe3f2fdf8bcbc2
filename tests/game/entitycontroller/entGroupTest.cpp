// Tests of group and resource entities and the entity side records: a group's parts and its record, a
// resource's amount, hut and notices, the animation-name registry, approach points and marker points.
#include "entGroup.h"
#include "entAdvisorProbe.h"
#include "entAnimationManager.h"
#include "entApproachPoints.h"
#include "entApproachRegistry.h"
#include "entMarkerPoint.h"
#include "entResource.h"
#include "entTestSupport.h"
#include "proAnimationNames.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in for the model loader: a file gives one node, named after it, under the given parent.
// Parts can then be loaded back from a save without any model files.
bool BuildNode(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// A building that exploits a resource: it records being stopped and forgets the resource when told.
class entTestHut : public entBase
{
public:
    // Stops are counted and not just flagged, so a test can tell one stop from two.
    void Stop() override { ++m_Stops; }
    // Hands back the entity it was given, whether or not it was the resource. The test below
    // expects the same from a resource's own Unlink.
    entBase* Unlink(entBase* entity) override
    {
        if (entity == m_Resource)
            m_Resource = nullptr;
        return entity;
    }
    void RefreshResourceLink(entBase* resource) override { m_Resource = resource; }
    int m_Stops = 0;
    entBase* m_Resource = nullptr;
};

class entGroupTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        secGraphicVH::SetHierarchyBuilder(&BuildNode);
        // A part is loaded back by its prototype's name and then needs that prototype's model, so
        // every prototype used here gets a model file for state 0.
        for (const char* name : {"pillar", "arch", "fishing_ground", "hunting_ground"})
            AddPrototype(name)->m_MeshState[0] = qkString(name) + ".sg";
        Prototype("fishing_ground")->m_ResourceType = entResource::KIND_FISHING;
        Prototype("hunting_ground")->m_ResourceType = entResource::KIND_HUNTING;
        // The amount a fishing ground starts with; the test of amounts expects this 40 to replace
        // an earlier one.
        Prototype("fishing_ground")->m_ResourceInitialAmount = 40;
    }
    void TearDown() override
    {
        secGraphicVH::SetHierarchyBuilder(nullptr);
        entWorldTest::TearDown();
    }
    // Builds a group of three parts, two of them with the same prototype. The part count is read
    // before the part is added, so the parts stand at x 0, 100 and 200, and a part's place tells
    // its index.
    entGroup* MakeGroup()
    {
        entGroup* group = static_cast<entGroup*>(Make(entCLASS_GROUP, "rock"));
        for (const char* name : {"pillar", "arch", "pillar"})
        {
            sgNode* part = qkNEW(sgNode::s_MemCategory, sgNode);
            part->SetLocalPosition(static_cast<float>(group->GetPartCount()) * 100.0f, 5.0f, 0.0f);
            group->AddPart(part, Prototype(name));
        }
        return group;
    }

    // Records the notices as text lines. It is given the two notices that the removal of a
    // resource can send.
    entAdvisorProbe m_Advice{"NOMORERESSOURCESFISHING_HUT", "NOMORERESSOURCESHUNTING_HUT"};
    // The tables are made first, so that the kept entries include them.
    wdGameModeHooks& m_GameModeTable = wdGetGameModeHooks();
    entInterfaceHooks& m_InterfaceTable = entGetInterfaceHooks();
    vhKeptHooks m_Hooks;
};

TEST_F(entGroupTest, AGroupsPartsNameItAndReadBackInOrder)
{
    entGroup* group = MakeGroup();
    // A part's node carries a pick record in its user data, which leads from the node back to the
    // group that owns it.
    const entPickRecord* owner = static_cast<const entPickRecord*>(group->GetPart(1)->GetUserData());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_Owner, group);
    EXPECT_EQ(owner->m_OwnerKind, 2u);
    // A group has no other prototype to change to and nothing to pay, so both calls answer false.
    EXPECT_FALSE(group->ChangePrototype(Prototype("villa"), 0));
    EXPECT_FALSE(group->PayConstructionCost(false, 0));
    EXPECT_TRUE(group->SetAnimationState(4));
    EXPECT_EQ(group->GetAnimationState(), 4u);
    const std::vector<uint8_t> bytes = SaveBlock();
    ASSERT_TRUE(LoadBlock(bytes));
    // One group in the list means that the load replaced the old world and did not add to it.
    // Pointers from before the load must not be used from here on, so the group is fetched again.
    ASSERT_EQ(m_Manager.GetList(entLIST_GROUPS).size(), 1u);
    const entGroup* loaded = static_cast<const entGroup*>(m_Manager.GetList(entLIST_GROUPS)[0]);
    ASSERT_EQ(loaded->GetPartCount(), 3u);
    EXPECT_EQ(loaded->GetPartPrototype(1), Prototype("arch"));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // The third part was placed at 2 * 100, so its x shows that both the order and the local
    // position came back.
    loaded->GetPart(2)->GetLocalPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, 200.0f);
    EXPECT_EQ(SaveBlock(), bytes);
}

// Parts that cannot be rebuilt are dropped one by one with a report, and the block still loads.
// The group is pillar, arch, pillar: without the arch two parts are left, without the pillars one.
TEST_F(entGroupTest, AMissingPartPrototypeIsReportedAndTheOthersLoad)
{
    MakeGroup();
    const std::vector<uint8_t> bytes = SaveBlock();
    // The save holds the name "arch". Renaming the prototype after saving makes that name lead
    // nowhere, as if the prototype had been taken out of the game.
    Prototype("arch")->SetName(qkString("gone"));
    ASSERT_TRUE(LoadBlock(bytes));
    const entGroup* loaded = static_cast<const entGroup*>(m_Manager.GetList(entLIST_GROUPS)[0]);
    EXPECT_EQ(loaded->GetPartCount(), 2u);
    EXPECT_EQ(CountReports("Error loading prototype:arch"), 1u);
    // A prototype found whose graphic does not load gives no part either, with the report.
    Prototype("gone")->SetName(qkString("arch"));
    // Both pillars lose their model, which gives two reports and leaves the arch, whose name was
    // put back just above.
    Prototype("pillar")->m_MeshState[0] = qkString("");
    ASSERT_TRUE(LoadBlock(bytes));
    EXPECT_EQ(static_cast<const entGroup*>(m_Manager.GetList(entLIST_GROUPS)[0])->GetPartCount(), 1u);
    EXPECT_EQ(CountReports("Cannot load graphic object"), 2u);
}

// The record stores the number of parts and the number of ids separately, and the two must agree.
// Changing either one alone has to fail the load, since otherwise parts and ids would be paired
// wrongly or read past the end.
TEST_F(entGroupTest, VectorsOfAnotherCountFailTheBlock)
{
    MakeGroup();
    const std::vector<uint8_t> bytes = SaveBlock();
    // The part count and the id count follow the marker word; find the 3 followed by a 3.
    size_t at = 0;
    // The words need not be aligned in the stream, so the search goes byte by byte and copies them
    // out with memcpy. The bound of 8 keeps both words inside the buffer. When several places
    // match, the last one is kept.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
    {
        uint32_t a = 0, b = 0;
        std::memcpy(&a, bytes.data() + i, 4);
        std::memcpy(&b, bytes.data() + i + 4, 4);
        if (a == 3 && b == 3)
            at = i;
    }
    ASSERT_NE(at, 0u);
    // One too few, one too many, and a count that overflows: 0x40000000 entries of 4 bytes come to
    // 0x100000000, which is 0 in 32 bits. A size check done in 32 bits would let that one through.
    for (uint32_t count : {2u, 4u, 0x40000000u})
    {
        SCOPED_TRACE(count);
        for (size_t field : {at, at + 4})
        {
            std::vector<uint8_t> damaged = bytes;
            std::memcpy(damaged.data() + field, &count, 4);
            EXPECT_FALSE(LoadBlock(damaged));
        }
    }
}

TEST_F(entGroupTest, AResourceStartsWithItsAmountAndTellsItsHut)
{
    entResource resource;
    // An amount of its own, to show that a null prototype is reported and leaves the amount alone,
    // while a real one replaces the 7 with its initial 40.
    resource.SetRemaining(7);
    resource.SetPrototype(nullptr, true);
    EXPECT_EQ(resource.GetRemaining(), 7);
    EXPECT_EQ(CountReports("No prototype defined."), 1u);
    resource.SetPrototype(Prototype("fishing_ground"), true);
    EXPECT_EQ(resource.GetRemaining(), 40);
    // Despite its name, the function takes a prototype. Null is allowed and gives KIND_OTHER.
    EXPECT_EQ(entResource::GetKindFromName(Prototype("hunting_ground")), entResource::KIND_HUNTING);
    EXPECT_EQ(entResource::GetKindFromName(nullptr), entResource::KIND_OTHER);
    resource.SetAnimationFlag(true);
    EXPECT_TRUE(resource.SetAnimationState(5, false));
    EXPECT_EQ(resource.GetStoredState(), 5u);

    const struct
    {
        const char* prototype;
        const char* notice;
    } cases[] = {{"fishing_ground", "NOMORERESSOURCESFISHING_HUT 5000 5000"},
                 {"hunting_ground", "NOMORERESSOURCESHUNTING_HUT 5000 5000"}};
    // Removing a resource that has a hut stops the hut once and sends the notice for its kind of
    // resource.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        m_Advice.Clear();
        entTestHut hut;
        entResource* ground = static_cast<entResource*>(Make(entCLASS_RESOURCE, c.prototype));
        ground->SetHut(&hut);
        ground->Remove();
        EXPECT_EQ(hut.m_Stops, 1);
        EXPECT_EQ(m_Advice.Lines(), std::vector<std::string>{c.notice});
        // Remove only marks the resource and queues it. It is still there to be asked until the
        // destructions are processed.
        EXPECT_TRUE(ground->IsRemoving());
        EXPECT_TRUE(ground->IsPendingDestruction());
        // The resource points at a hut that is local to this round, so it has to be destroyed
        // before the hut goes out of scope.
        m_Manager.ProcessDestructions();
    }
    // Without a hut, nothing is told; a removed hut is forgotten.
    entTestHut hut;
    entResource* ground = static_cast<entResource*>(Make(entCLASS_RESOURCE, "fishing_ground"));
    ground->SetHut(&hut);
    // Once the hut is unlinked, the resource no longer points at it, so the removal below has
    // nobody to stop and sends no notice.
    EXPECT_EQ(ground->Unlink(&hut), &hut);
    EXPECT_EQ(ground->GetHut(), nullptr);
    m_Advice.Clear();
    ground->Remove();
    EXPECT_TRUE(m_Advice.Lines().empty());
}

TEST_F(entGroupTest, AResourceOffersItsActionsOnlyInGameState11)
{
    entResource* ground = static_cast<entResource*>(Make(entCLASS_RESOURCE, "fishing_ground"));
    for (int32_t state : {11, 13})
    {
        SCOPED_TRACE(state);
        // A static can be read by a lambda that captures nothing. It is initialised just once, so
        // the state has to be assigned separately in each round.
        static int32_t s_State = 0;
        s_State = state;
        wdGetGameModeHooks().m_GetGameState = [] { return s_State; };
        // The qualified call asks the base class directly, past the resource's own override. In
        // state 11 the resource must answer as the base does; in state 13 it must answer false,
        // whatever the base says.
        EXPECT_EQ(ground->IsOrderShown(entORDER_DEMOLISH), state == 11 && ground->entBase::IsOrderShown(0));
        if (state != 11)
        {
            // Hiding the order is not enough: outside state 11 it must also be disabled, and
            // issuing it directly must be refused.
            EXPECT_FALSE(ground->IsOrderEnabled(entORDER_DEMOLISH));
            EXPECT_FALSE(ground->IssueOrder(entORDER_DEMOLISH));
        }
    }
}

// The hut is saved as a reference and becomes a pointer again when the loaded world is linked. It
// must then point at the building of the new world, which is why it is compared with the list and
// not with the old pointer.
TEST_F(entGroupTest, AResourceKeepsItsHutAndAmountAcrossASave)
{
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    entResource* ground = static_cast<entResource*>(Make(entCLASS_RESOURCE, "fishing_ground"));
    ground->SetHut(villa);
    ground->SetRemaining(13);
    const std::vector<uint8_t> bytes = SaveBlock();
    ASSERT_TRUE(LoadBlock(bytes));
    const entResource* loaded = static_cast<const entResource*>(m_Manager.GetList(entLIST_RESOURCES)[0]);
    EXPECT_EQ(loaded->GetRemaining(), 13);
    EXPECT_EQ(loaded->GetHut(), m_Manager.GetList(entLIST_BUILDINGS)[0]);
    EXPECT_EQ(SaveBlock(), bytes);
}

TEST(entAnimationManagerTest, NamesKeepTheirNumbers)
{
    // The name is matched without regard to case, and the lookup works before a manager exists.
    EXPECT_EQ(proAnimationNames::GetActionId("Open"), 4) << "without a manager, the built-in names";
    EXPECT_EQ(proAnimationNames::Get(), nullptr);
    {
        // The manager lives in a block of its own, so that its destructor runs before the checks
        // below, which expect the registry to be gone.
        entAnimationManager manager;
        EXPECT_EQ(proAnimationNames::Get(), &manager.GetNames()) << "the manager holds the program's registry";
        const struct
        {
            const char* name;
            int32_t id;
        } cases[] = {{"idle", 1}, {"ATTACK", 2}, {"reload", 3}, {"open", 4}, {"close", 5},
                     {"walk", 6}, {"run", 0},    {"", 0},       {nullptr, 0}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
            EXPECT_EQ(manager.GetNames().GetAnimationId(c.name), c.id);
            EXPECT_EQ(proAnimationNames::GetActionId(c.name), c.id);
        }
    }
    EXPECT_EQ(proAnimationNames::Get(), nullptr) << "the registry goes with its manager";
    EXPECT_EQ(proAnimationNames::GetActionCount(), 6u);
    // Names are fetched by an index that starts at 0, while the numbers start at 1: index 5 is
    // "walk", whose number is 6.
    EXPECT_STREQ(proAnimationNames::GetActionName(5), "walk");
}

TEST_F(entGroupTest, ApproachPointsAreComputedOnce)
{
    entBase* villa = Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 2000.0f);
    entApproachPoints points(villa);
    EXPECT_EQ(points.GetKind(), 1);
    ASSERT_EQ(points.GetPoints(4), 4u);
    // The points lie 700 from the villa's centre at (1000, 2000), first the two along y and then
    // the two along x: 2000 - 700 = 1300 and 2000 + 700 = 2700.
    const std::vector<std::pair<float, float>> expected = {{1000, 1300}, {1000, 2700}, {1700, 2000}, {300, 2000}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(points.GetPointList()[i].x, expected[i].first);
        EXPECT_FLOAT_EQ(points.GetPointList()[i].y, expected[i].second);
        EXPECT_EQ(points.GetPointList()[i].m_Flags, 1u);
    }
    // The villa moves to the origin, where a new computation would give a first y of -700. Asking
    // again must return the stored points, so whoever moves a building cannot count on them
    // following.
    villa->SetPosition(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(points.GetPoints(4), 4u);
    EXPECT_FLOAT_EQ(points.GetPointList()[0].y, 1300.0f) << "the first points stay";

    entApproachRegistry registry;
    EXPECT_EQ(registry.GetListCount(), 2u);
    // The points go into the list that matches their kind, here list 1. The object is local to
    // this test, so the registry must not delete it on Reset.
    EXPECT_TRUE(registry.Add(&points));
    EXPECT_EQ(registry.GetList(1).size(), 1u);
    registry.Reset();
    EXPECT_TRUE(registry.GetList(1).empty());
}

TEST(entMarkerPointTest, PointsReadBackAndOldRecordsKeepTheFlag)
{
    entMarkerPointList list;
    for (int i = 0; i < 3; ++i)
    {
        entMarkerPoint point;
        point.m_Position = P3f(1.0f * i, 2.0f, 3.0f);
        point.m_SecondPosition = P3f(9.0f, 8.0f, 7.0f * i);
        point.m_Flag = static_cast<uint8_t>(i & 1);
        list.m_Points.push_back(point);
    }
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(list.Serialize(out));
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    entMarkerPointList read;
    // The target list starts with seven points, to show that reading replaces what is there: three
    // must remain, not ten.
    read.m_Points.resize(7);
    qkStreamBin in;
    in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(in));
    ASSERT_EQ(read.m_Points.size(), 3u);
    // The last point was written with 7 * 2 = 14, which shows that the second position is read for
    // every point and the records stay in step.
    EXPECT_FLOAT_EQ(read.m_Points[2].m_SecondPosition.z, 14.0f);
    EXPECT_EQ(read.m_Points[1].m_Flag, 1);

    // A point of version 0: a header without the second position.
    qkStreamBin old;
    old.SetMode(qkSTREAM_MODE_WRITE);
    // The old record is written by hand: list header and start tag, the count, then one point with
    // its own header, tags, position and flag. A reader that expected a second position here would
    // take the flag and the end tags for coordinates.
    const uint32_t listHeader = 0x80000000u, count = 1, pointHeader = 0x80000000u;
    const uint16_t start = 0xBEBE, end = 0xEDED;
    const float position[3] = {5.0f, 6.0f, 7.0f};
    const uint8_t flag = 1;
    old.Serialize(const_cast<uint32_t*>(&listHeader), 4, 1);
    old.Serialize(const_cast<uint16_t*>(&start), 2, 1);
    old.Serialize(const_cast<uint32_t*>(&count), 4, 1);
    old.Serialize(const_cast<uint32_t*>(&pointHeader), 4, 1);
    old.Serialize(const_cast<uint16_t*>(&start), 2, 1);
    old.Serialize(const_cast<float*>(position), 4, 3);
    old.Serialize(const_cast<uint8_t*>(&flag), 1, 1);
    old.Serialize(const_cast<uint16_t*>(&end), 2, 1);
    // The first end tag closes the point and this one closes the list.
    old.Serialize(const_cast<uint16_t*>(&end), 2, 1);
    const std::vector<uint8_t> oldBytes(old.GetBuffer(), old.GetBuffer() + old.GetLength());
    qkStreamBin oldIn;
    oldIn.CreateCopy(oldBytes.data(), static_cast<uint32_t>(oldBytes.size()));
    oldIn.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(oldIn));
    ASSERT_EQ(read.m_Points.size(), 1u);
    EXPECT_FLOAT_EQ(read.m_Points[0].m_Position.y, 6.0f);
    // The flag comes straight after the single position, so it reads correctly only if the second
    // position was left out.
    EXPECT_EQ(read.m_Points[0].m_Flag, 1);

    // A count the bytes cannot hold fails before anything is made.
    std::vector<uint8_t> damaged = bytes;
    const uint32_t huge = 0x10000000u;
    // The count follows the list's 4-byte header and its 2-byte start tag, so it is at byte 6.
    std::memcpy(damaged.data() + 6, &huge, 4);
    qkStreamBin bad;
    bad.CreateCopy(damaged.data(), static_cast<uint32_t>(damaged.size()));
    bad.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(read.Serialize(bad));
    // The list held one point from the old record. After the failed read it must be empty, with
    // neither that point nor part of the damaged data left in it.
    EXPECT_TRUE(read.m_Points.empty());
}

} // namespace
