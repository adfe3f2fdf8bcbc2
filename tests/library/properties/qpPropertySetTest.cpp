// Tests of property trees: declaring, aggregation, inclusion, paths and the find map.
#include "qpPropertySet.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpAggregatedProperty.h"
#include "qpIterationFilter.h"
#include "qpProperty.h"
#include "qpPropertyClasses.h"
#include "qpRestrictionLimit.h"
#include "qpTestSupport.h"
#include "qpUtils.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a variable into text for comparison. A null variable or a failed conversion gives
// "(none)", so a wrong path shows up as a readable mismatch and not as a crash.
std::string Text(qpVariable* variable)
{
    qkString text;
    if (variable == nullptr || !variable->ToString(text))
        return "(none)";
    return text.c_str();
}

// Gives each test a fresh truck and fresh sets, so what one test stores or declares does not reach
// the next.
class qpPropertySetTest : public qpManagerTest
{
protected:
    void SetUp() override
    {
        qpManagerTest::SetUp();
        m_Sets = std::make_unique<qpTestSets>();
        // Differs from the default 1.5, so a test can tell the embedded engine from a spare one by
        // its power.
        m_Truck.m_Engine.m_Power = 2.5f;
    }
    void TearDown() override
    {
        m_Sets.reset();
        qpManagerTest::TearDown();
    }

    // Looks up the node first and then binds it to the instance. Null can mean an unknown path or
    // a node without a value for this object. The instance goes through void*, so it must be a
    // pointer to the class the set was made for, as no conversion can happen later.
    qpVariable* Find(const char* path, void* instance)
    {
        qpProperty* node = m_Sets->m_Truck->FindProperty(path);
        return node != nullptr ? node->GetVariable(instance) : nullptr;
    }

    std::unique_ptr<qpTestSets> m_Sets;
    qpTestTruck m_Truck;
};

TEST(qpUtils, BuildPathSkipsEmptyPiecesOfEitherSeparator)
{
    qkVString components;
    EXPECT_FALSE(qpUtils::s_BuildPath("", components));
    EXPECT_FALSE(qpUtils::s_BuildPath("//\\", components));
    EXPECT_FALSE(qpUtils::s_BuildPath(nullptr, components));
    ASSERT_TRUE(qpUtils::s_BuildPath("\\A//B/C/", components));
    // Leading, doubled and trailing separators add no empty components, and the failed calls above
    // have left nothing behind.
    ASSERT_EQ(components.size(), 3u);
    EXPECT_STREQ(components[0].c_str(), "A");
    EXPECT_STREQ(components[1].c_str(), "B");
    EXPECT_STREQ(components[2].c_str(), "C");
}

TEST_F(qpPropertySetTest, AClassPublishesItsMembersAccessorsAndAggregatedObjects)
{
    qpTestEngine spare;
    spare.m_Gears = 9;
    // The pointer is followed when a variable is asked for, so setting it after the sets were
    // built is enough.
    m_Truck.m_Spare = &spare;
    struct Case
    {
        const char* m_Path;
        const char* m_Value;
    };
    // The spare's 9 gears against the embedded 4, and its power of 1.5 against 2.5, show that the
    // two aggregations of one engine set reach different objects.
    const Case cases[] = {{"Body/Wheels", "6"}, {"Body/Name", "Hauler"}, {"Speed", "0"},
                          {"Load", "10"},       {"Engine/Power", "2.5"}, {"Engine/Gears", "4"},
                          {"Spare/Gears", "9"}, {"Spare/Power", "1.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(Find(c.m_Path, &m_Truck)), c.m_Value) << c.m_Path;

    // Stores reach the object: the member, the setter, the embedded and the pointed-to member object.
    ASSERT_TRUE(Find("Body/Wheels", &m_Truck)->FromString(qkString("8")));
    EXPECT_EQ(m_Truck.m_Wheels, 8);
    // SetLoad doubles its argument, so 3 comes back as 6. That proves the store went through the
    // setter and not straight into the member.
    ASSERT_TRUE(Find("Load", &m_Truck)->FromString(qkString("3")));
    EXPECT_EQ(m_Truck.GetLoad(), 6);
    ASSERT_TRUE(Find("engine/power", &m_Truck)->FromString(qkString("7")));
    EXPECT_FLOAT_EQ(m_Truck.m_Engine.m_Power, 7.f);
    // The write lands in the local spare engine, through the pointer held by the truck.
    ASSERT_TRUE(Find("Spare\\Gears", &m_Truck)->FromString(qkString("3")));
    EXPECT_EQ(spare.m_Gears, 3);

    // Aggregated nodes keep the inner set's descriptions.
    EXPECT_STREQ(m_Sets->m_Truck->FindProperty("Engine/Power")->GetDescription()->c_str(), "Engine power");
    EXPECT_TRUE(m_Sets->m_Truck->FindProperty("Spare/Power")->IsAggregated());
    EXPECT_FALSE(m_Sets->m_Truck->FindProperty("Body/Wheels")->IsAggregated());
}

TEST_F(qpPropertySetTest, ANullPointerMemberOrANullInstanceGivesNoVariable)
{
    // The fresh truck has no spare engine, so the chain ends at a null pointer and must give no
    // variable, while the embedded engine always has an address.
    EXPECT_EQ(Find("Spare/Gears", &m_Truck), nullptr);
    EXPECT_NE(Find("Engine/Gears", &m_Truck), nullptr);
    EXPECT_EQ(Find("Body/Wheels", nullptr), nullptr);
    int32_t fixed = 3;
    // With a null address the property has a value of its own, which starts at 0. With the address
    // of fixed it reads that variable. Neither depends on an object, so a null instance works for
    // both.
    qpProperty* value = m_Sets->m_Truck->AddProperty<int32_t>("Fixed/Own", nullptr);
    qpProperty* pointer = m_Sets->m_Truck->AddProperty("Fixed/Address", &fixed);
    ASSERT_TRUE(value != nullptr && pointer != nullptr);
    EXPECT_EQ(Text(value->GetVariable(nullptr)), "0");
    EXPECT_EQ(Text(pointer->GetVariable(nullptr)), "3");
}

TEST_F(qpPropertySetTest, PathsAreFoundWhateverTheirCaseOrSeparatorsWithAndWithoutTheFindMap)
{
    const char* spellings[] = {"Body/Wheels", "body\\wheels", "BODY/WHEELS/", "/Body//Wheels", "\\body/Wheels\\"};
    qpPropertySet<qpTestTruck>* set = m_Sets->m_Truck;
    qpProperty* expected = set->FindProperty("Body/Wheels");
    ASSERT_NE(expected, nullptr);
    EXPECT_FALSE(set->HasFindMap());
    // The qualified call bypasses the typed set's own lookup and reaches the base version, which
    // finds nothing until the map is built.
    EXPECT_EQ(set->qpBasePropertySet::FindProperty("Body/Wheels"), nullptr); // the base needs the map
    // The same lookups run twice, first without the map and then with it; both ways must agree on
    // hits, misses, parent and index.
    for (int withMap = 0; withMap < 2; ++withMap)
    {
        if (withMap == 1)
            set->BuildFindMap();
        for (const char* spelling : spellings)
        {
            qpProperty* parent = nullptr;
            // A value that no son has, so an index the lookup failed to write would be noticed.
            uint32_t index = 99;
            EXPECT_EQ(set->FindProperty(spelling, &parent, &index), expected) << spelling << " map " << withMap;
            EXPECT_EQ(parent, expected->GetParent());
            EXPECT_EQ(parent->GetSon(index), expected);
        }
        qkVString components;
        components.push_back(qkString("engine"));
        components.push_back(qkString("GEARS"));
        EXPECT_EQ(set->FindProperty(components), set->FindProperty("Engine/Gears"));
        // A beginning of a name is not a match.
        EXPECT_EQ(set->FindProperty("Body/Wheel"), nullptr);
        EXPECT_EQ(set->FindProperty(""), nullptr);
    }
    // One entry for each node below the root, folders included: Body and its two sons, Speed,
    // Load, and Engine and Spare with two sons each make 11.
    EXPECT_EQ(set->GetFindMapSize(), 11u);
    // A path made after the map was built is entered at once.
    qpProperty* late = set->AddProperty("Late/Comer", &qpTestTruck::m_Wheels);
    EXPECT_EQ(set->FindProperty("late\\comer"), late);
    EXPECT_EQ(set->qpBasePropertySet::FindProperty("Late"), late->GetParent());
}

TEST_F(qpPropertySetTest, PathsAreCachedWithATrailingSlashAndTheRootHasNone)
{
    qpProperty* node = m_Sets->m_Truck->FindProperty("body\\wheels");
    ASSERT_NE(node, nullptr);
    // The path shows the names as declared, not as spelled in the lookup.
    EXPECT_STREQ(node->GetPath()->c_str(), "Body/Wheels/");
    // Compares pointers, not text: the second call must return the cached string.
    EXPECT_EQ(node->GetPath(), node->GetPath());
    // Code that prints paths has to allow for this null.
    EXPECT_EQ(m_Sets->m_Truck->GetRoot()->GetPath(), nullptr);
    // GetFullPath appends to what the string already holds, so the prefix stays.
    qkString full("x:");
    EXPECT_TRUE(node->GetFullPath(full));
    EXPECT_STREQ(full.c_str(), "x:Body/Wheels/");
    qkVString components;
    EXPECT_TRUE(node->GetPathComponents(components));
    EXPECT_EQ(components.size(), 2u);
    EXPECT_FALSE(m_Sets->m_Truck->GetRoot()->GetPathComponents(components));
    // Without a single component there is nothing to create, and the root is not returned in its
    // place.
    EXPECT_EQ(m_Sets->m_Truck->FindOrCreatePath("//"), nullptr);
    qpProperty* made = m_Sets->m_Truck->FindOrCreatePath("\\A//B/C/");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetPath()->c_str(), "A/B/C/");
}

TEST_F(qpPropertySetTest, DeclaringAPathTwiceKeepsOneNodeWithTheSecondDeclaration)
{
    qpPropertySet<qpTestTruck>* set = m_Sets->m_Truck;
    qpProperty* first = set->FindProperty("Speed");
    const uint32_t sons = set->GetRoot()->GetSonCount();
    // The name differs in case and still hits the node of Speed. The node stays, so pointers to it
    // remain good, but its variable, description and flags are replaced: it now reads 6 wheels and
    // has lost the debug flag.
    qpProperty* second = set->AddProperty("speed", &qpTestTruck::m_Wheels, 0, "Now the wheels");
    EXPECT_EQ(first, second);
    EXPECT_EQ(set->GetRoot()->GetSonCount(), sons);
    EXPECT_EQ(Text(second->GetVariable(&m_Truck)), "6");
    EXPECT_STREQ(second->GetDescription()->c_str(), "Now the wheels");
    EXPECT_EQ(second->GetVariable(&m_Truck)->GetFlags(), 0u);

    // Attaching a son under a name already present replaces it in place, leaving no empty entry.
    qpProperty* body = set->FindProperty("Body");
    const uint32_t bodySons = body->GetSonCount();
    // The new node is handed over to body and takes the place of Wheels, the first son declared,
    // so it must be found at index 0.
    qpProperty* replacement = body->AttachSon(qkNEW(qkMEM_CAT_PROPERTIES, qpProperty, body, nullptr), "WHEELS");
    EXPECT_EQ(body->GetSonCount(), bodySons);
    EXPECT_EQ(body->GetSon(0), replacement);
}

TEST_F(qpPropertySetTest, AggregatingOntoAnExistingPathWarnsOnceAndKeepsTheOldNode)
{
    // The warning goes through the "Trace" code; its handler is replaced for the test.
    static std::vector<std::string> traces;
    traces.clear();
    qkErrorEntry entry;
    ASSERT_TRUE(qkErrorManager::Get()->GetError(qkERR_TRACE, entry));
    // The error manager is shared by the whole process, so the old handler is kept to be put back.
    const qkErrorHandler previous = entry.m_Handler;
    entry.m_Handler = [](const qkErrorInfo& info) {
        traces.push_back(std::string(info.m_File) + ":" + std::to_string(info.m_Line) + ":" + info.m_Message);
        return true;
    };
    qkErrorManager::Get()->SetHandler(entry);
    struct Holder
    {
        qpTestEngine m_Engine;
        int32_t m_Own = 1;
    };
    qpPropertySet<Holder> set;
    set.EnsureRoot();
    // Takes the path that the engine set's Gears will want. Power has no rival, so the aggregation
    // must still add that one.
    set.AddProperty("Motor/Gears", &Holder::m_Own, 0, "Own gears");
    set.AddAggregation(m_Sets->m_Engine, &Holder::m_Engine, "Motor");
    // Put back before the first check that can end the test early; otherwise a failure would leave
    // the replacement in place for later tests.
    entry.m_Handler = previous;
    qkErrorManager::Get()->SetHandler(entry);
    // One clash, one warning: merging into the folder Motor, which exists already, is not
    // reported.
    ASSERT_EQ(traces.size(), 1u);
    // The handler joins file, line and message with colons, so this fixes the reported source name
    // and line number as well as the wording.
    EXPECT_NE(traces[0].find("qpPropertySet:413:"), std::string::npos);
    EXPECT_NE(traces[0].find("Path \"Motor/Gears/\" already exists : LEAVING old one"), std::string::npos) << traces[0];
    qpProperty* gears = set.FindProperty("Motor/Gears");
    ASSERT_NE(gears, nullptr);
    EXPECT_FALSE(gears->IsAggregated());
    EXPECT_STREQ(gears->GetDescription()->c_str(), "Own gears");
    ASSERT_NE(set.FindProperty("Motor/Power"), nullptr);
    EXPECT_TRUE(set.FindProperty("Motor/Power")->IsAggregated());
    Holder holder;
    holder.m_Engine.m_Power = 4.f;
    EXPECT_EQ(Text(set.FindProperty("Motor/Power")->GetVariable(&holder)), "4");
}

TEST_F(qpPropertySetTest, AnAggregationInsideAnAggregationFollowsTheWholeChain)
{
    struct Fleet
    {
        // Keeps m_Lead away from the start of Fleet, so a lookup that forgot to add its offset
        // would read the wrong memory.
        int32_t m_Pad = 0;
        qpTestTruck m_Lead;
    };
    qpPropertySet<Fleet> fleet;
    fleet.EnsureRoot();
    fleet.AddAggregation(m_Sets->m_Truck, &Fleet::m_Lead, "Lead");
    Fleet object;
    object.m_Lead.m_Engine.m_Gears = 12;
    qpProperty* gears = fleet.FindProperty("Lead/Engine/Gears");
    ASSERT_NE(gears, nullptr);
    // The value is reached from the fleet through m_Lead and m_Engine to m_Gears, each step adding
    // to the address found by the one before.
    EXPECT_EQ(Text(gears->GetVariable(&object)), "12");
    // A null pointer in the middle of the chain ends it, here at m_Spare of the lead truck.
    EXPECT_EQ(fleet.FindProperty("Lead/Spare/Gears")->GetVariable(&object), nullptr);
}

TEST_F(qpPropertySetTest, AnIncludedSetSharesTheStorageAndKeepsTheAggregationChain)
{
    qpPropertySet<qpTestTruck> derived;
    derived.EnsureRoot();
    derived.AddProperty("Extra", &qpTestTruck::m_Speed);
    // Unlike an aggregation, an included set describes the same object: the instance is passed on
    // as it is and just the paths gain the prefix.
    derived.AddPropertySet(m_Sets->m_Truck, "Base");
    m_Truck.m_Engine.m_Gears = 5;
    EXPECT_EQ(Text(derived.FindProperty("Base/Body/Wheels")->GetVariable(&m_Truck)), "6");
    EXPECT_EQ(Text(derived.FindProperty("Base/Engine/Gears")->GetVariable(&m_Truck)), "5");
    EXPECT_STREQ(derived.FindProperty("Base/Body/Wheels")->GetDescription()->c_str(), "Wheel count");
}

TEST_F(qpPropertySetTest, RestrictionsRegisteredForAPathAreAttachedWhenItIsDeclared)
{
    const auto limit = qpMakeRestriction<qpRestrictionLimit<int32_t>>(0, 8);
    // Must come before the declaration, because AddProperty looks for a registered restriction
    // when it makes the property. The two spellings differ in case and still meet.
    ASSERT_TRUE(m_Restrictions->AddRestriction("Shadow/Tech", limit));
    qpPropertySet<qpTestTruck> set;
    set.EnsureRoot();
    set.AddProperty("shadow/tech", &qpTestTruck::m_Wheels);
    set.AddProperty("Shadow/Real", &qpTestTruck::m_Speed);
    qpVariable* tech = set.FindProperty("Shadow/Tech")->GetVariable(&m_Truck);
    EXPECT_EQ(tech->GetRestriction(), limit);
    // 20 lies outside 0 to 8. The store may be refused or may end in another value, but it must
    // not report success with 20 in the member.
    EXPECT_FALSE(tech->FromString(qkString("20")) && m_Truck.m_Wheels == 20);
}

TEST_F(qpPropertySetTest, HasSonForInstanceHonoursTheFilter)
{
    qpProperty* root = m_Sets->m_Truck->GetRoot();
    uint32_t index = 99;
    EXPECT_TRUE(root->HasSonForInstance(&m_Truck, nullptr, &index));
    // Without a filter the first son, Body, already qualifies.
    EXPECT_EQ(index, 0u);
    qpShowOnlyFlagIterationFilter none(qpEFlag_NOSAVE); // no variable carries it
    EXPECT_FALSE(root->HasSonForInstance(&m_Truck, &none));
    qpExcludeFlagIterationFilter hideDebug(qpEFlag_DEBUG);
    EXPECT_TRUE(root->HasSonForInstance(&m_Truck, &hideDebug));
    qpShowOnlyFlagIterationFilter debug(qpEFlag_DEBUG);
    EXPECT_TRUE(root->HasSonForInstance(&m_Truck, &debug, &index));
    // Speed is the one variable with the debug flag. Body at index 0 is passed over because
    // neither of its sons has it, so the index must point to Speed.
    EXPECT_EQ(root->GetSon(index), m_Sets->m_Truck->FindProperty("Speed"));
}

} // namespace
