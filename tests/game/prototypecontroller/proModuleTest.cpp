// Tests of the building and tree modules reading their design folders, and of the prototype managers.
#include "entBase.h"
#include "entBuilding.h"
#include "entManager.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "proBuildingManager.h"
#include "proFindPrototype.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qoPropertyList.h"
#include "uniModulePrototype.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writes small INI designs into the folders the modules read, ignites a module and checks which
// prototypes its manager then holds. The other tests fill managers by hand and follow the
// prototypes into streams, the editor's tree and name lookup. Prototypes are allocated with qkNEW
// and handed over with AddPrototype. Lookup, the editor's tree and the entity manager are reached
// without being passed in, so it matters which of these objects exist at that moment. A stream
// needs its mode set before use, and one that was just written is also sought back to its start
// before it is read.
const char* kReceptor = "Data/Prototype/design/Unit/Building/Receptor/";
const char* kTransmitter = "Data/Prototype/design/Unit/Building/Transmitter/";
const char* kTree = "Data/Prototype/design/Unit/Tree/";

class proModules : public proFolderTest
{
protected:
    // Joins the names in the manager's order, so a comparison checks the order as well as the
    // content.
    std::string Names(const proPrototypeList& list) const
    {
        std::string names;
        for (uint32_t i = 0; i < list.GetCount(); ++i)
            names += std::string(i > 0 ? " " : "") + list.GetPrototype(i)->m_Name.c_str();
        return names;
    }

    wdControllerBase m_Controller;
};

} // namespace

TEST_F(proModules, TheBuildingModuleReadsBothFoldersAndSkipsTheBaseFiles)
{
    const std::string receptor = "[SIM]\nType = receptor\n";
    Write(std::string(kReceptor) + "receptor.ini", receptor);
    Write(std::string(kReceptor) + "Receptor_Maison.ini", receptor);
    // This file has no type of its own and loads only because the include brings in "receptor".
    // The included Receptor_Maison.ini serves as a base and becomes no prototype itself.
    Write(std::string(kReceptor) + "house_b.ini", "[#INCLUDE]\nFILE0 = Receptor_Maison.ini\n");
    Write(std::string(kReceptor) + "House_A.ini", receptor);
    Write(std::string(kReceptor) + "shed.ini", "[SIM]\nType = storage\n");
    Write(std::string(kReceptor) + "sub/deep.ini", receptor);
    Write(std::string(kTransmitter) + "transmitter.ini", "");
    Write(std::string(kTransmitter) + "school.ini", "[SIM]\nType = transmitter\n");

    proModuleBuilding module(&m_Controller);
    EXPECT_TRUE(module.Ignite("buildings"));
    EXPECT_EQ(proModuleBuilding::Get(), &module);
    // Names come out in lower case, with the receptors before the transmitters, and House_A
    // precedes house_b although it was written later. The two files named after their folders are
    // skipped, sub/deep.ini is not reached because sub folders are not read here, and shed is
    // refused for its type.
    EXPECT_EQ(Names(module.GetManager()), "house_a house_b school");
    EXPECT_EQ(m_Reports.CountContaining("I Can't load the prototype shed"), 1u);
    // The lookup ignores case: the stored name is "school".
    const proPrototype* school = module.GetManager().FindByName("SCHOOL");
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->m_SimBuilding, nullptr);
    EXPECT_NE(std::strstr(school->m_DesignFile.c_str(), "school.ini"), nullptr);
    EXPECT_STREQ(module.GetName(), "proModuleBuilding");
    module.Shutdown();
}

TEST_F(proModules, AnEmptyReceptorFolderLeavesTheTransmittersUnread)
{
    Write(std::string(kTransmitter) + "school.ini", "[SIM]\nType = transmitter\n");
    proModuleBuilding module(&m_Controller);
    // Ignite succeeds even when no design was loaded. Only LoadFolders tells: it gives false at
    // the empty first folder and never gets to the school in the second.
    EXPECT_TRUE(module.Ignite(""));
    EXPECT_EQ(module.GetManager().GetCount(), 0u);
    EXPECT_FALSE(module.LoadFolders());
    module.Shutdown();
}

TEST_F(proModules, TheTreeModuleReadsSubFoldersAndSkipsTreeIni)
{
    const std::string tree = "[SIM]\nType = receptor\n[GRAPHIC]\nSpeedTreeSeed = 7\n";
    Write(std::string(kTree) + "Tree.ini", tree);
    Write(std::string(kTree) + "pine.ini", tree);
    Write(std::string(kTree) + "Broadleaf/oak.ini", tree);
    // Without a type in [SIM] the design is refused with a report. That leaves pine and the oak
    // from the sub folder, as Tree.ini is skipped as the base file.
    Write(std::string(kTree) + "Broadleaf/dead.ini", "[GRAPHIC]\nSpeedTreeSeed = 1\n");

    proModuleTree module(&m_Controller);
    EXPECT_TRUE(module.Ignite(""));
    EXPECT_EQ(module.GetManager().GetCount(), 2u);
    ASSERT_NE(module.GetManager().FindByName("oak"), nullptr);
    EXPECT_EQ(module.GetManager().FindByName("oak")->m_SpeedTreeSeed, 7u);
    EXPECT_NE(module.GetManager().FindByName("pine"), nullptr);
    EXPECT_EQ(m_Reports.CountContaining("I Can't load the prototype dead"), 1u);
    module.Shutdown();
}

TEST_F(proModules, OnlyTheBuildingModuleRegistersThePropertyListControl)
{
    // The registration is global and may be left over from an earlier test, so it is dropped
    // first; otherwise the check after the tree module would prove nothing.
    qoUnregisterPropertyList();
    {
        proModuleTree trees(&m_Controller);
        EXPECT_TRUE(trees.Ignite(""));
        EXPECT_FALSE(qoIsPropertyListRegistered());
        trees.Shutdown();
    }
    // Registered even when the design folders are empty.
    proModuleBuilding buildings(&m_Controller);
    EXPECT_TRUE(buildings.Ignite(""));
    EXPECT_TRUE(qoIsPropertyListRegistered());
    buildings.Shutdown();
}

TEST_F(proModules, AnEmptyTreeFolderGivesFalse)
{
    proModuleTree module(&m_Controller);
    EXPECT_TRUE(module.Ignite(""));
    // As with the buildings, the empty folder shows in the loader's result and not in that of
    // Ignite.
    EXPECT_FALSE(module.LoadFolder());
    module.Shutdown();
}

TEST_F(proModules, TreesAreFoundBeforeBuildingsOfTheSameName)
{
    proBuildingManager buildings;
    proTreeManager trees;
    proPrototype* building = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    building->SetName(qkString("twin"));
    buildings.AddPrototype(building);
    // proFindPrototype is given no manager, yet it finds what the two local ones hold. The
    // building is the answer only while no tree has the name, and case does not matter.
    EXPECT_EQ(proFindPrototype("TWIN"), building);
    proPrototype* tree = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    tree->SetName(qkString("Twin"));
    trees.AddPrototype(tree);
    EXPECT_EQ(proFindPrototype("twin"), tree);
    EXPECT_EQ(proFindPrototype("nothing"), nullptr);
    proPrototype* unnamed = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    unnamed->SetName(qkString(""));
    buildings.AddPrototype(unnamed);
    EXPECT_EQ(buildings.FindByName(""), unnamed);
    // A null name is looked up like an empty one, so it finds the prototype with the empty name.
    EXPECT_EQ(buildings.FindByName(nullptr), unnamed);
}

TEST(proManagers, ClearingDeletesThePlacedEntitiesFirst)
{
    entManager entities;
    proBuildingManager buildings;
    proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    buildings.AddPrototype(prototype);
    // Neither building is tied to the prototype, yet both go: Clear empties the whole entity
    // manager, not just the entities of its own prototypes.
    entities.AddEntity(qkNEW(qkMEM_CAT_DEFAULT, entBuilding));
    entities.AddEntity(qkNEW(qkMEM_CAT_DEFAULT, entBuilding));
    buildings.Clear();
    EXPECT_EQ(entities.GetCount(), 0u);
    EXPECT_EQ(buildings.GetCount(), 0u);
}

TEST(proManagers, TheCacheBlocksReadBackByteForByte)
{
    proTreeManager trees;
    for (const char* name : {"oak", "pine", "birch"})
    {
        proPrototype* p = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        p->SetName(qkString(name));
        // The length of the name gives each record a value of its own (3, 4 and 5), so birch read
        // back with 5 shows that fields stay with their record.
        p->m_SpeedTreeSeed = static_cast<uint32_t>(std::strlen(name));
        trees.AddPrototype(p);
    }
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(trees.SerializeCache(first));

    // A building manager reads what a tree manager wrote: both use the same block format.
    proBuildingManager back;
    first.Seek(0, qkSEEK_SET);
    first.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(back.SerializeCache(first));
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_STREQ(back.GetPrototype(2)->m_Name.c_str(), "birch");
    EXPECT_EQ(back.GetPrototype(2)->m_SpeedTreeSeed, 5u);

    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(back.SerializeCache(second));
    ASSERT_EQ(first.GetLength(), second.GetLength());
    // The records' identity words are serial numbers of the writer; everything else is the same.
    const uint8_t* a = first.GetBuffer();
    const uint8_t* b = second.GetBuffer();
    uint32_t differing = 0;
    for (uint32_t i = 0; i < first.GetLength(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    // Each of the three records has one identity word of four bytes, so at most 12 bytes may
    // differ.
    EXPECT_LE(differing, 3u * 4u);
    // The first ten bytes are the block's tag (6) and the record count (4). They come before any
    // identity word and must match exactly.
    EXPECT_EQ(std::memcmp(a, b, 10), 0);
}

TEST(proManagers, ACutCacheBlockKeepsTheRecordsReadBeforeTheCut)
{
    proReportCatch reports;
    proTreeManager trees;
    for (int i = 0; i < 2; ++i)
        trees.AddPrototype(qkNEW(qkMEM_CAT_DEFAULT, proPrototype));
    qkStreamBin whole;
    whole.SetMode(qkSTREAM_MODE_WRITE);
    trees.SerializeCache(whole);
    qkStreamBin cut;
    // Twenty bytes off the end cut into the second record and leave the first whole. The manager
    // keeps that one although the call fails, while proPrototypeCache::Read leaves its managers as
    // they were.
    ASSERT_TRUE(cut.CreateCopy(whole.GetBuffer(), whole.GetLength() - 20));
    cut.SetMode(qkSTREAM_MODE_READ);
    proTreeManager back;
    EXPECT_FALSE(back.SerializeCache(cut));
    EXPECT_EQ(back.GetCount(), 1u);
    // Records are counted from zero in the report, so "record 1 of 2" is the second.
    EXPECT_GE(reports.CountContaining("record 1 of 2"), 1u);
}

TEST(proModuleSituation, TheBlockIsAVersionOneSectionAndOtherVersionsAreRefused)
{
    wdControllerBase controller;
    proModuleTree module(&controller);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(module.Serialize(out));
    // The written section has nothing between its start and end tags. The block read below carries
    // a four-byte word there and is 12 bytes long, so writing and reading do not mirror each
    // other.
    ASSERT_EQ(out.GetLength(), 8u);
    const uint8_t expected[] = {0x01, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0xED, 0xED};
    EXPECT_EQ(std::memcmp(out.GetBuffer(), expected, 8), 0);

    // Reading, the tree manager takes one word inside the section.
    const uint8_t tree[] = {0x01, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0x07, 0x00, 0x00, 0x00, 0xED, 0xED};
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(tree, sizeof(tree)));
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_TRUE(module.Serialize(in));
    EXPECT_EQ(in.GetRemaining(), 0u);

    proReportCatch reports;
    const uint8_t other[] = {0x00, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0xED, 0xED};
    proModuleBuilding building(&controller);
    qkStreamBin old;
    ASSERT_TRUE(old.CreateCopy(other, sizeof(other)));
    old.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(building.Serialize(old));
    // A refused block is still consumed up to its end, which leaves the stream standing behind the
    // section.
    EXPECT_EQ(old.GetRemaining(), 0u);
}

// In the editor, reading a situation empties the tree list of the editor's palette before the block is read;
// a block of another version is refused before anything changes, and writing leaves the list alone.
TEST(proModuleSituation, ReadingEmptiesTheEditorsTreeListFirst)
{
    wdControllerBase controller;
    proModuleTree module(&controller);
    pfDesktopFrame palette;
    // The list is told apart by its control id. The second box in the same window has another id
    // and must keep its items.
    pfDesktopComboBox list(&palette, proModuleTree::TREE_LIST_COMBO);
    pfDesktopComboBox other(&palette, 8049);
    auto fill = [&] {
        for (pfDesktopComboBox* box : {&list, &other})
        {
            // Cleared first, so that each call leaves exactly two items whatever the box held
            // before.
            box->Clear();
            box->AddItem("oak");
            box->AddItem("birch");
        }
    };
    module.SetEditorWindow(&palette);
    fill();

    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(module.Serialize(out));
    EXPECT_EQ(list.GetItemCount(), 2u);

    const uint8_t otherVersion[] = {0x02, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0xED, 0xED};
    qkStreamBin old;
    ASSERT_TRUE(old.CreateCopy(otherVersion, sizeof(otherVersion)));
    old.SetMode(qkSTREAM_MODE_READ);
    {
        proReportCatch reports;
        EXPECT_FALSE(module.Serialize(old));
    }
    EXPECT_EQ(list.GetItemCount(), 2u);

    const uint8_t tree[] = {0x01, 0x00, 0x00, 0x80, 0xBE, 0xBE, 0x07, 0x00, 0x00, 0x00, 0xED, 0xED};
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(tree, sizeof(tree)));
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_TRUE(module.Serialize(in));
    EXPECT_EQ(list.GetItemCount(), 0u);
    EXPECT_EQ(other.GetItemCount(), 2u);

    // Outside the editor there is no list to empty.
    module.SetEditorWindow(nullptr);
    // The read above emptied the list, so it needs items again before the next read can show that
    // they stay.
    fill();
    qkStreamBin again;
    ASSERT_TRUE(again.CreateCopy(tree, sizeof(tree)));
    again.SetMode(qkSTREAM_MODE_READ);
    EXPECT_TRUE(module.Serialize(again));
    EXPECT_EQ(list.GetItemCount(), 2u);
}

TEST(proManagers, NewPrototypesAreFiledInTheEditorsTreeSorted)
{
    // The tree has to exist before prototypes are added: AddPrototype files them in it without
    // being given it.
    uniModulePrototype tree;
    proBuildingManager buildings;
    proTreeManager trees;
    for (const char* name : {"school", "house_small", "Police_station"})
    {
        proPrototype* p = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        // Named before it is added, since the tree shows the name and sorts by it.
        p->SetName(qkString(name));
        buildings.AddPrototype(p);
    }
    proPrototype* oak = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    oak->SetName(qkString("oak"));
    trees.AddPrototype(oak);

    const qkVector<uint32_t>* children = tree.GetChildren(tree.GetBuildingsItem());
    ASSERT_EQ(children->size(), 3u);
    // The order ignores case; by plain character codes the capital P would come first.
    EXPECT_STREQ(tree.GetText((*children)[0]).c_str(), "house_small");
    EXPECT_STREQ(tree.GetText((*children)[1]).c_str(), "Police_station");
    EXPECT_STREQ(tree.GetText((*children)[2]).c_str(), "school");
    ASSERT_EQ(tree.GetChildren(tree.GetTreesItem())->size(), 1u);
    ASSERT_EQ(tree.m_PrototypeItems.size(), 4u);
    // Only the children in the tree are sorted. m_PrototypeItems and the manager keep the order of
    // adding, so school stays at 0 and oak, added last, is at 3.
    EXPECT_STREQ(tree.GetText(tree.m_PrototypeItems[0]).c_str(), "school");
    EXPECT_STREQ(tree.GetText(tree.m_PrototypeItems[3]).c_str(), "oak");
    EXPECT_EQ(buildings.GetPrototype(0)->m_Name, qkString("school"));

    // Prototypes read from the cache are filed in no tree.
    qkStreamBin cache;
    cache.SetMode(qkSTREAM_MODE_WRITE);
    buildings.SerializeCache(cache);
    cache.Seek(0, qkSEEK_SET);
    cache.SetMode(qkSTREAM_MODE_READ);
    proTreeManager fromCache;
    ASSERT_TRUE(fromCache.SerializeCache(cache));
    EXPECT_EQ(fromCache.GetCount(), 3u);
    // Still the four items from before: the three prototypes read from the cache would have made
    // it seven.
    EXPECT_EQ(tree.m_PrototypeItems.size(), 4u);
}
