// Tests of the hashed lookup by name: it must give what the linear scans of the two managers give.
#include "proPrototypeIndex.h"
#include "proBuildingManager.h"
#include "proDesignFolder.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proTestSupport.h"
#include "proTreeManager.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reference answer: the tree manager's scan, then the building manager's.
proPrototype* Scan(const char* name, const proPrototypeList& trees, const proPrototypeList& buildings)
{
    if (proPrototype* found = trees.FindByName(name))
        return found;
    return buildings.FindByName(name);
}

// Two managers, an index over them and the property table (the property path writes names too).
class proIndex : public proFolderTest
{
protected:
    void SetUp() override
    {
        proFolderTest::SetUp();
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        ASSERT_NE(proPrototype::GetPropertyTable(), nullptr);
    }
    void TearDown() override
    {
        m_Trees.ReleaseAll();
        m_Buildings.ReleaseAll();
        for (proPrototype* prototype : m_Owned)
            qkDELETE(prototype);
        qpPropertyManager::Stop();
        proFolderTest::TearDown();
    }

    proPrototype* Add(proPrototypeList& list, const char* name)
    {
        proPrototype* prototype = Make(name);
        list.AddPrototype(prototype);
        return prototype;
    }
    // A prototype that the fixture deletes (the lists only hold it; TearDown releases them first).
    proPrototype* Make(const char* name)
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        m_Owned.push_back(prototype);
        return prototype;
    }
    // Asked twice: the first lookup after a change is answered by the scans, the second from the map.
    proPrototype* Find(const char* name)
    {
        proPrototype* first = m_Index.Find(name, &m_Trees, &m_Buildings);
        proPrototype* second = m_Index.Find(name, &m_Trees, &m_Buildings);
        EXPECT_EQ(first, second) << (name != nullptr ? name : "(null)");
        return second;
    }
    // The index agrees with the scans on every name given.
    void ExpectAgrees(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_EQ(Find(name), Scan(name, m_Trees, m_Buildings)) << (name != nullptr ? name : "(null)");
    }
    static bool WriteProperty(proPrototype& p, const char* path, const char* text)
    {
        qpVariable* variable = p.FindVariable(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }

    proTreeManager m_Trees;
    proBuildingManager m_Buildings;
    proPrototypeIndex m_Index;
    std::vector<proPrototype*> m_Owned;
};

} // namespace

TEST_F(proIndex, LookupsGiveTheFirstInListOrderTreesBeforeBuildings)
{
    proPrototype* oak = Add(m_Trees, "oak");
    proPrototype* twinTree = Add(m_Trees, "Twin");
    proPrototype* twinBuilding = Add(m_Buildings, "twin");
    proPrototype* house = Add(m_Buildings, "house");
    proPrototype* houseAgain = Add(m_Buildings, "HOUSE");
    proPrototype* unnamed = Add(m_Buildings, "");
    (void)twinBuilding;
    (void)houseAgain;

    struct Case
    {
        const char* m_Name;
        proPrototype* m_Expected;
    };
    const Case cases[] = {
        {"oak", oak},
        {"OAK", oak},
        {"oAk", oak},
        {"twin", twinTree},
        {"TWIN", twinTree},
        {"house", house},
        {"House", house},
        {"", unnamed},
        {nullptr, unnamed},
        {"oa", nullptr},
        {"oaks", nullptr},
        {"house ", nullptr},
        {"h\xc3\xb6use", nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Find(c.m_Name), c.m_Expected) << (c.m_Name != nullptr ? c.m_Name : "(null)");
        EXPECT_EQ(Find(c.m_Name), Scan(c.m_Name, m_Trees, m_Buildings));
    }
    // Lookups alone never rebuild the map.
    EXPECT_EQ(m_Index.GetBuildCount(), 1u);
}

TEST_F(proIndex, AChangeBeforeEveryLookupCostsAScanNotABuild)
{
    proPrototype* elm = Add(m_Trees, "elm");
    for (int i = 0; i < 5; ++i)
    {
        elm->SetName(qkString(i % 2 == 0 ? "Elm" : "elm"));
        EXPECT_EQ(m_Index.Find("ELM", &m_Trees, &m_Buildings), elm);
    }
    EXPECT_EQ(m_Index.GetBuildCount(), 0u);
    // A lookup with nothing changed since the last one builds the map, and later ones use it.
    EXPECT_EQ(m_Index.Find("elm", &m_Trees, &m_Buildings), elm);
    EXPECT_EQ(m_Index.Find("nothing", &m_Trees, &m_Buildings), nullptr);
    EXPECT_EQ(m_Index.GetBuildCount(), 1u);
}

TEST_F(proIndex, OnlyAsciiLettersFoldAsTheScanFoldsThem)
{
    proPrototype* accented = Add(m_Trees, "\xc3\x89t\xc3\xa9");
    Add(m_Trees, "a_b[1]");
    ExpectAgrees({"\xc3\x89T\xc3\x89", "\xc3\x89t\xc3\xa9", "\xc3\x89T\xc3\xa9", "A_B[1]", "a_b{1}", "A_b[1]"});
    EXPECT_EQ(Find("\xc3\x89T\xc3\xa9"), accented);
    EXPECT_EQ(Find("\xc3\xa9T\xc3\xa9"), nullptr);
}

TEST_F(proIndex, AddsRemovalsAndReordersAreSeen)
{
    proPrototype* first = Add(m_Buildings, "kiosk");
    EXPECT_EQ(Find("kiosk"), first);
    EXPECT_EQ(Find("pine"), nullptr);
    proPrototype* pine = Add(m_Trees, "pine");
    EXPECT_EQ(Find("pine"), pine);
    // A tree of the same name, added later, comes first: the tree manager is asked first.
    proPrototype* kioskTree = Add(m_Trees, "KIOSK");
    EXPECT_EQ(Find("kiosk"), kioskTree);

    // Reordered: the second of two equal names becomes the first.
    qkVector<proPrototype*> trees = m_Trees.ReleaseAll();
    EXPECT_EQ(Find("pine"), nullptr);
    EXPECT_EQ(Find("kiosk"), first);
    proPrototype* second = Make("Kiosk");
    m_Buildings.AppendRead(second);
    qkVector<proPrototype*> buildings = m_Buildings.ReleaseAll();
    m_Buildings.AppendRead(buildings[1]);
    m_Buildings.AppendRead(buildings[0]);
    EXPECT_EQ(Find("kiosk"), second);
    for (proPrototype* tree : trees)
        m_Trees.AppendRead(tree);
    EXPECT_EQ(Find("KIOSK"), kioskTree);
    ExpectAgrees({"kiosk", "pine", "oak", ""});
}

TEST_F(proIndex, RenamesThroughEveryWriterAreSeen)
{
    proPrototype* a = Add(m_Trees, "alpha");
    proPrototype* b = Add(m_Buildings, "beta");
    proPrototype* c = Add(m_Buildings, "gamma");
    ASSERT_EQ(Find("alpha"), a);
    ASSERT_EQ(Find("beta"), b);

    // The property path: the later building now shares the earlier one's name and is not the first.
    ASSERT_TRUE(WriteProperty(*c, "PrototypeNameKey", "Beta"));
    EXPECT_EQ(c->m_Name, qkString("Beta"));
    EXPECT_EQ(Find("gamma"), nullptr);
    EXPECT_EQ(Find("BETA"), b);
    // A rename away from a name hands it to the next in order.
    ASSERT_TRUE(WriteProperty(*b, "PrototypeNameKey", "delta"));
    EXPECT_EQ(Find("beta"), c);
    EXPECT_EQ(Find("delta"), b);

    // The XML reader.
    Write("renamed.xml", "<PrototypeNameKey>Omega</PrototypeNameKey>");
    ASSERT_TRUE(a->LoadXmlFile((m_Root / "renamed.xml").string().c_str()));
    EXPECT_EQ(Find("alpha"), nullptr);
    EXPECT_EQ(Find("omega"), a);

    // The cache reader, into a prototype held already.
    proPrototype source;
    source.SetName(qkString("delta"));
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(source.SerializeUnlinked(stream));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(a->SerializeUnlinked(stream));
    EXPECT_EQ(Find("omega"), nullptr);
    EXPECT_EQ(Find("delta"), a); // the tree comes before the building b

    // The setters themselves.
    b->SetName(qkString("SHOUT"));
    EXPECT_EQ(Find("shout"), b);
    b->MakeNameLower();
    EXPECT_EQ(Find("SHOUT"), b);
    EXPECT_STREQ(b->m_Name.c_str(), "shout");
    ExpectAgrees({"alpha", "beta", "gamma", "delta", "omega", "shout", ""});
}

TEST_F(proIndex, TheIniFolderReaderNamesThroughTheSetter)
{
    proPrototype* held = Add(m_Trees, "elm");
    EXPECT_EQ(Find("elm"), held);
    Write("folder/Maple.ini", "[SIM]\nType = receptor\n");
    const std::string path = (m_Root / "folder").string();
    const char* const skipped[] = {nullptr};
    const proDesignFolder folder{path.c_str(), false, true, skipped, true};
    ASSERT_TRUE(proLoadDesignFolder(folder, m_Trees));
    ASSERT_EQ(m_Trees.GetCount(), 2u);
    m_Owned.push_back(m_Trees.GetPrototype(1));
    EXPECT_EQ(Find("MAPLE"), m_Trees.GetPrototype(1));
    ExpectAgrees({"maple", "elm", "Maple.ini"});
}

TEST_F(proIndex, TheFreeLookupFollowsThePublishedManagers)
{
    // The fixture's managers are the published ones when no others live.
    ASSERT_EQ(proTreeManager::Get(), &m_Trees);
    ASSERT_EQ(proBuildingManager::Get(), &m_Buildings);
    proPrototype* building = Add(m_Buildings, "twin");
    EXPECT_EQ(proFindPrototype("TWIN"), building);
    proPrototype* tree = Add(m_Trees, "Twin");
    EXPECT_EQ(proFindPrototype("twin"), tree);
    tree->SetName(qkString("other"));
    EXPECT_EQ(proFindPrototype("twin"), building);
    EXPECT_EQ(proFindPrototype("OTHER"), tree);
}

// A long run of random operations on a few names in mixed case: after each, every name of the pool (and
// some that no prototype bears) is looked up both ways.
TEST_F(proIndex, RandomOperationsAgreeWithTheScan)
{
    const char* pool[] = {"oak", "OAK", "Oak", "pine", "PINE", "house", "House", "", "kiosk", "KIOSK", "mill"};
    const int poolSize = static_cast<int>(sizeof pool / sizeof pool[0]);
    const std::vector<const char*> asked = {"oak",   "OAK",   "pine", "Pine", "house", "HOUSE", "",
                                            "kiosk", "Kiosk", "mill", "MILL", "none",  "oa",    "houses"};
    qkRandom random(20261217);
    uint32_t builds = 0;
    for (int step = 0; step < 2000; ++step)
    {
        proPrototypeList& list = (random.Next() & 1) != 0 ? static_cast<proPrototypeList&>(m_Trees)
                                                          : static_cast<proPrototypeList&>(m_Buildings);
        const char* name = pool[random.Next() % poolSize];
        switch (random.Next() % 6)
        {
        case 0:
            if (list.GetCount() < 24)
                Add(list, name);
            break;
        case 1: // a removal: everything but one goes back (the one left out stays owned by the fixture)
        case 2: // a reorder: the list goes back rotated
        {
            qkVector<proPrototype*> held = list.ReleaseAll();
            const uint32_t count = static_cast<uint32_t>(held.size());
            const uint32_t skip = count > 0 ? static_cast<uint32_t>(random.Next()) % count : 0;
            for (uint32_t i = 0; i < count; ++i)
                if (!(i == skip && random.Next() % 6 == 1))
                    list.AppendRead(held[(i + skip) % count]);
            break;
        }
        case 3:
            if (list.GetCount() > 0)
                list.GetPrototype(static_cast<uint32_t>(random.Next()) % list.GetCount())->SetName(qkString(name));
            break;
        case 4:
            if (list.GetCount() > 0)
            {
                proPrototype* renamed = list.GetPrototype(static_cast<uint32_t>(random.Next()) % list.GetCount());
                ASSERT_TRUE(WriteProperty(*renamed, "PrototypeNameKey", name));
            }
            break;
        default:
            break; // lookups only
        }
        for (const char* query : asked)
            ASSERT_EQ(Find(query), Scan(query, m_Trees, m_Buildings)) << "step " << step << " name '" << query << "'";
        builds = static_cast<uint32_t>(m_Index.GetBuildCount());
    }
    // The map is built at most once a step, never once a lookup.
    EXPECT_LE(builds, 2001u);
}
