// Tests of the prototype controller: the table from the design folder or the cache, the lookups by name, the
// reload in place, the editor's save, the evolution states, the forest sets and the world's eighth controller.
#include "proPrototypeController.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "coDebugMenu.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "proBuildingManager.h"
#include "proDoodadModule.h"
#include "proEntityHooks.h"
#include "proGameModeHooks.h"
#include "proGeneralHooks.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proPuppetModule.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "proTerrainHooks.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "proTreeManager.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "sgActionCtrl.h"
#include "sgActionCulling.h"
#include "stCtrl.h"
#include "stTree.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "wdProgramHooks.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Prefix that WriteDesign puts before a design's name. A name may carry subfolders, as
// "deep/er/mid.xml" does, because the loader also walks the folders below this one.
const char* kDesign = "DATA/DESIGN/";

// Builds the smallest design text that names an entity class. The text in more follows the ENTITY
// block as a sibling and is not nested in it: Design("entBuilding", "<SIM><Level>3</Level></SIM>")
// gives an ENTITY block and then a SIM block. Nothing is escaped, so callers pass finished markup.
std::string Design(const char* entityClass, const std::string& more = "")
{
    return std::string("<ENTITY><EntityClassName>") + entityClass + "</EntityClassName></ENTITY>" + more;
}

// The file errors reported while a test catches them.
std::vector<std::string> s_FileErrors;
// Error handler for the tests that provoke failed writes. It is a plain function and so has no
// test object to store into, which is why the messages go to the file-wide vector. It never
// empties that vector, so a test clears it before each run that it counts.
bool CatchFileError(const qkErrorInfo& info)
{
    s_FileErrors.push_back(info.m_Message);
    return false;
}

// A controller over a fresh program folder, with the property table and the entity classes of the designs.
class proController : public proFolderTest
{
protected:
    // Prepares what a controller needs but does not ignite it. Ignite already loads the INI
    // designs and PostIgnite the rest, so a test must be able to write its files and choose its
    // settings first. The property manager has to be started and know its value types before the
    // prototype's property table is asked for.
    void SetUp() override
    {
        proFolderTest::SetUp();
        // On a file system that tells case apart, Data and DATA are two folders: the cache goes
        // into the first and the XML designs lie in the second. WriteIniDesigns later removes the
        // first.
        std::filesystem::create_directories(m_Root / "Data");
        std::filesystem::create_directories(m_Root / "DATA/DESIGN");
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        ASSERT_NE(proPrototype::GetPropertyTable(), nullptr);
        // The designs spell the class entBuilding while the name registered here is in lower case,
        // so the match must not depend on case. The number is the id that a prototype then
        // carries: the folder test reads 3 back from such a design. The camera class is registered
        // too, as a known class that belongs to neither trees nor buildings.
        proTestEntityClasses::Register("entbuilding", 3);
        proTestEntityClasses::Register("entstanding", 13);
        proTestEntityClasses::Register("enttree", 7);
        proTestEntityClasses::Register("entTree", 7);
        proTestEntityClasses::Register("entcamera", 40);
        // The settings object is still empty here. UseCache parses into this same object later, so
        // a test can change the setting without registering it again.
        fwkSetGlobalSettings(&m_Settings);
    }
    // Takes things down in the reverse order of SetUp, so the controller shuts down while the
    // settings, the entity classes and the property table still exist.
    void TearDown() override
    {
        // Some tests never ignite the fixture's controller and some shut it down themselves. Both
        // cases are passed over here.
        if (m_Controller.IsIgnited() && !m_Controller.IsShutDown())
            m_Controller.Shutdown();
        // The settings are a member of the fixture and end with it, so the global pointer must be
        // cleared before then.
        fwkSetGlobalSettings(nullptr);
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
        proFolderTest::TearDown();
    }

    // Sets the switch that PostIgnite follows when it chooses between the cache and the design
    // folder, so it has to be called before PostIgnite. A second call replaces the first value,
    // and some tests use that to write a cache with Use = 0 and then start from it with Use = 1.
    void UseCache(bool use)
    {
        m_Settings.Parse(qkString(use ? "[PROTOTYPE_DAT]\nUse = 1\n" : "[PROTOTYPE_DAT]\nUse = 0\n"), false);
    }
    // Writing a name again replaces the file's text. The reload tests change a design on disk this
    // way while its prototype is held.
    void WriteDesign(const std::string& name, const std::string& text) { Write(kDesign + name, text); }
    // The modules' INI design folders: two trees, a receptor building and a transmitter. They lie in the one
    // data folder DATA, as in the data set: beside a second folder Data, the names that the folder listings
    // give in lower case would open the other one.
    void WriteIniDesigns(uint32_t oakSeed) const
    {
        // With Data gone, the cache is written to DATA/Prototype.dat as well, and the
        // damaged-cache test for INI designs reads and writes it there. A second call finds no
        // Data folder, which is no error for remove_all, so a cache already in DATA survives the
        // change of the seed.
        std::filesystem::remove_all(m_Root / "Data");
        Write("DATA/Prototype/design/Unit/Tree/pine.ini", "[SIM]\nType = receptor\n");
        // The seed is the mark that shows where a value came from. The tests write 7 before the
        // cache is made and 9 after it, so an oak with 7 was filled from the cache and one with 9
        // from this file. Oak also lies one folder deeper than pine, so the search has to go into
        // subfolders.
        Write("DATA/Prototype/design/Unit/Tree/Broadleaf/Oak.ini",
              "[SIM]\nType = receptor\n[GRAPHIC]\nSpeedTreeSeed = " + std::to_string(oakSeed) + "\n");
        Write("DATA/Prototype/design/Unit/Building/Receptor/house_a.ini", "[SIM]\nType = receptor\n");
        Write("DATA/Prototype/design/Unit/Building/Transmitter/school.ini", "[SIM]\nType = transmitter\n");
    }
    // Joins the table's names with single blanks and none at the end, so one string comparison
    // checks content and order together. An empty table gives an empty string.
    std::string TableNames() const
    {
        std::string names;
        for (uint32_t i = 0; i < m_Controller.GetPrototypeCount(); ++i)
            names += std::string(i > 0 ? " " : "") + m_Controller.GetPrototype(i)->m_Name.c_str();
        return names;
    }
    // Checks the rule that m_InternalID is the prototype's position in the table. It must hold
    // again after each load, since the table is sorted anew. A prototype outside the table carries
    // -1 instead.
    void ExpectIndicesArePositions() const
    {
        for (uint32_t i = 0; i < m_Controller.GetPrototypeCount(); ++i)
            EXPECT_EQ(m_Controller.GetPrototype(i)->m_InternalID, static_cast<int32_t>(i));
    }

    // Members are destroyed in the reverse order of their declaration, so the controller goes
    // first and the settings last. Keep the controller behind the two others.
    qkINI m_Settings;
    vhKeptHooks m_KeptHooks;
    proPrototypeController m_Controller;
};

} // namespace

// Checks that the module pointers of the controller, the modules' own static Get functions and the
// module list name the same four objects, and that Shutdown clears them again.
TEST_F(proController, IgniteMakesTheFourModulesInTheirOrderAndShutdownTakesThemDown)
{
    // The controller can be reached through Get as soon as it is constructed, before it is
    // ignited.
    EXPECT_EQ(proPrototypeController::Get(), &m_Controller);
    ASSERT_TRUE(m_Controller.Ignite("prototypes"));
    ASSERT_NE(m_Controller.GetModuleTree(), nullptr);
    ASSERT_NE(m_Controller.GetModuleBuilding(), nullptr);
    ASSERT_NE(m_Controller.GetDoodadModule(), nullptr);
    EXPECT_EQ(proModuleTree::Get(), m_Controller.GetModuleTree());
    EXPECT_EQ(proModuleBuilding::Get(), m_Controller.GetModuleBuilding());
    EXPECT_EQ(proDoodadModule::Get(), m_Controller.GetDoodadModule());
    ASSERT_NE(m_Controller.GetPuppetModule(), nullptr);
    EXPECT_EQ(proPuppetModule::Get(), m_Controller.GetPuppetModule());
    const std::vector<wdModuleBase*> modules(m_Controller.GetModules().begin(), m_Controller.GetModules().end());
    ASSERT_EQ(modules.size(), 4u);
    EXPECT_EQ(modules[0], m_Controller.GetModuleTree());
    EXPECT_EQ(modules[1], m_Controller.GetModuleBuilding());
    EXPECT_EQ(modules[2], m_Controller.GetDoodadModule());
    EXPECT_EQ(modules[3], m_Controller.GetPuppetModule());
    // There is no puppet yet, so the call only has to return.
    m_Controller.RenderPuppetShadows();
    ASSERT_NE(m_Controller.GetTreeController(), nullptr);
    // These are the distances a new tree controller starts with. Process replaces them once the
    // general hook supplies a distance.
    EXPECT_FLOAT_EQ(m_Controller.GetTreeController()->GetLodNear(), 2.0f);
    EXPECT_FLOAT_EQ(m_Controller.GetTreeController()->GetLodFar(), 25.0f);
    EXPECT_STREQ(m_Controller.GetTreeController()->GetLowDetailTextureSetName(0).c_str(), "Day");
    EXPECT_STREQ(m_Controller.GetTreeController()->GetLowDetailTextureSetName(1).c_str(), "Night");
    // Without the shadows option the trees cast no full-detail shadows.
    EXPECT_EQ(m_Controller.GetTreeController()->GetShadowTech(), stEShadowTech_NONE);
    EXPECT_NE(m_Controller.GetCustomizeGraphics(), nullptr);

    m_Controller.Shutdown();
    EXPECT_EQ(m_Controller.GetModuleTree(), nullptr);
    EXPECT_EQ(proModuleTree::Get(), nullptr);
    EXPECT_EQ(m_Controller.GetTreeController(), nullptr);
    EXPECT_TRUE(m_Controller.GetModules().empty());
}

// The tree controller's record: the sector graph's action set, no composite, full-detail shadows exactly with
// the shadows option, and the day and night sets.
TEST_F(proController, TheTreeControllerIsBuiltFromItsRecord)
{
    vhKeptHooks kept;
    // The hooks are lambdas without captures, which can still use static variables. That is how
    // they see the values the loop sets.
    static sgActionCtrl* s_Actions = nullptr;
    static bool s_Shadows = false;
    sgActionCtrl actions(64);
    s_Actions = &actions;
    // The hook is asked when the tree controller is created, so changing s_Shadows between two
    // creations changes the shadow technique of the second one.
    proGetGeneralHooks().m_IsTreeFeatureOn = [] { return s_Shadows; };
    proGetSectorHooks().m_GetGraphActions = [] { return s_Actions; };
    for (const bool shadows : {false, true})
    {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        s_Shadows = shadows;
        // Clears the callback of type 23 first. Otherwise the second pass could succeed on what
        // the first pass had registered.
        actions.GetCulling().SetTypeCallback(23, nullptr);
        // This works without Ignite. It may be called repeatedly, so the pointer is fetched again
        // after each call and not kept over the loop.
        m_Controller.CreateTreeController();
        stCtrl* trees = m_Controller.GetTreeController();
        ASSERT_NE(trees, nullptr);
        EXPECT_EQ(trees->GetShadowTech(), shadows ? stEShadowTech_ACCURATE : stEShadowTech_NONE);
        EXPECT_EQ(trees->GetSpriteSize()[0], 0) << "the silhouettes' size serves the sprite technique only";
        EXPECT_NE(actions.GetCulling().GetTypeCallback(23), nullptr) << "the tree nodes registered with the set";
        EXPECT_STREQ(trees->GetCompositeName().c_str(), "");
        EXPECT_FLOAT_EQ(trees->GetLodNear(), 2.0f);
        EXPECT_FLOAT_EQ(trees->GetLodFar(), 25.0f);
        EXPECT_STREQ(trees->GetLowDetailTextureSetName(0).c_str(), "Day");
        EXPECT_STREQ(trees->GetLowDetailTextureSetName(1).c_str(), "Night");
    }
    // The static outlives the action set on this test's stack, so it must not keep pointing there.
    s_Actions = nullptr;
}

// Runs the passes the way the world does, through a reference to the base class. That proves that
// they are virtual and that the controller hands them on to the trees and puppets.
TEST_F(proController, TheWorldsPassesReachTheTreesAndThePuppets)
{
    ASSERT_TRUE(m_Controller.Ignite("prototypes"));
    // The world calls the passes through the controller base.
    wdControllerBase& controller = m_Controller;
    stCtrl* trees = m_Controller.GetTreeController();
    ASSERT_NE(trees, nullptr);
    ASSERT_EQ(trees->RegisterModel("oak.spt", nullptr), 0);
    stTree oak;
    trees->AddVisibleTree(&oak);
    // One tree must really be listed before the clearing, or the empty list afterwards would prove
    // nothing.
    ASSERT_EQ(trees->GetVisibleList(0).size(), 1u);
    controller.ClearVisibleLists();
    EXPECT_TRUE(trees->GetVisibleList(0).empty());

    // The puppet manager's part of a save comes after every block, reports itself and writes nothing.
    const std::string path = (m_Root / "city.vhs").string();
    {
        // The archive has to be closed before it is opened for reading below, and this block also
        // limits the report catcher to the save.
        proReportCatch reports;
        qkFileZipDir archive(path.c_str(), "wb");
        EXPECT_TRUE(controller.m_bLateSaveSituation(archive));
        EXPECT_TRUE(archive.Close());
        EXPECT_EQ(reports.CountContaining("[proPuppetManager] Saving..."), 1u);
    }
    // An archive without entries has no first file, so a false answer shows that the late save
    // added nothing.
    qkFileZipDir back(path.c_str(), "rb");
    EXPECT_FALSE(back.GoToFirstFile());

    // The shadow pass draws the puppets' batch, empty here.
    controller.RenderShadows();
    // The calls below run on a controller that has lost its modules and its tree controller. They
    // must do nothing, and the late save must still answer true.
    m_Controller.Shutdown();
    // Without its modules and trees the controller passes over every pass.
    controller.ClearVisibleLists();
    controller.RenderShadows();
    qkFileZipDir again((m_Root / "again.vhs").string().c_str(), "wb");
    EXPECT_TRUE(controller.m_bLateSaveSituation(again));
    EXPECT_TRUE(again.Close());
}

TEST_F(proController, TheFolderGivesATableSortedByNameWithEachPrototypeAtItsIndex)
{
    // Three of these files end up in the table. Zeta.xml shows that names are stored in lower
    // case, Alpha.XML that the extension may be in capitals, and mid.xml that folders are searched
    // to any depth used here.
    WriteDesign("Zeta.xml", Design("entBuilding", "<SIM><Level>3</Level></SIM>"));
    WriteDesign("trees/Alpha.XML", Design("entTree"));
    WriteDesign("deep/er/mid.xml", Design("entStanding"));
    WriteDesign("house.xml", Design("entBuilding"));
    // An INI file of the same name beside an XML design takes that design out of the folder load,
    // so house is not found below even though its XML is complete.
    WriteDesign("house.ini", "[SIM]\n");
    // The next files fail for different reasons: this one names no entity class, the camera's
    // class is known but has no manager here, entNothing is not registered, and notes.txt has the
    // wrong extension. None of them makes LoadDesignFolder answer false.
    WriteDesign("noclass.xml", "<SIM><Level>3</Level></SIM>");
    WriteDesign("camera.xml", Design("entCamera"));
    WriteDesign("unknown.xml", Design("entNothing"));
    WriteDesign("notes.txt", Design("entBuilding"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    EXPECT_TRUE(m_Controller.LoadDesignFolder());
    EXPECT_EQ(TableNames(), "alpha mid zeta");
    ExpectIndicesArePositions();
    EXPECT_EQ(m_Controller.GetModuleTree()->GetManager().GetCount(), 1u);
    // The two are zeta and mid: the class entStanding goes to the building manager as well.
    EXPECT_EQ(m_Controller.GetModuleBuilding()->GetManager().GetCount(), 2u);
    proPrototype* zeta = m_Controller.FindPrototype("ZETA");
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->m_Level, 3u);
    EXPECT_EQ(zeta->m_EntityClassID, 3u);
    // A prototype loaded with a building class comes with these two parts already made.
    EXPECT_NE(zeta->m_Transmitter, nullptr);
    EXPECT_NE(zeta->m_SimBuilding, nullptr);
    EXPECT_EQ(m_Controller.FindPrototype("house"), nullptr);
    // FindPrototype takes a C string or a qkString. The cast chooses the C string version, which
    // answers a null name with null.
    EXPECT_EQ(m_Controller.FindPrototype(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(m_Controller.FindPrototype(qkString("Alpha")), m_Controller.GetPrototype(0));
}

// A name need not be unique. Both prototypes stay in the table at their own indices, and the
// lookup returns the one that its manager holds first.
TEST_F(proController, TwoDesignsOfOneNameAreBothInTheTableAndTheFirstAddedIsFound)
{
    WriteDesign("a/kiosk.xml", Design("entBuilding", "<SIM><Level>1</Level></SIM>"));
    WriteDesign("b/kiosk.xml", Design("entBuilding", "<SIM><Level>2</Level></SIM>"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.LoadDesignFolder();
    ASSERT_EQ(m_Controller.GetPrototypeCount(), 2u);
    ExpectIndicesArePositions();
    const proBuildingManager& buildings = m_Controller.GetModuleBuilding()->GetManager();
    EXPECT_EQ(m_Controller.FindPrototype("kiosk"), buildings.GetPrototype(0));

    // Reloaded, each design goes back into its own prototype: nothing is added and the lookup still agrees.
    m_Controller.LoadDesignFolder();
    EXPECT_EQ(buildings.GetCount(), 2u);
    EXPECT_EQ(m_Controller.GetPrototypeCount(), 2u);
    EXPECT_EQ(m_Controller.FindPrototype("kiosk"), buildings.GetPrototype(0));
}

// The prototypes are matched by name on a reload, so pointers to them stay valid while their
// values change.
TEST_F(proController, ReloadingTheFolderUpdatesThePrototypesInPlaceByName)
{
    WriteDesign("zeta.xml", Design("entBuilding", "<SIM><Level>3</Level></SIM>"));
    WriteDesign("beta.xml", Design("entTree"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.LoadDesignFolder();
    proPrototype* zeta = m_Controller.FindPrototype("zeta");
    ASSERT_NE(zeta, nullptr);

    WriteDesign("zeta.xml", Design("entBuilding", "<SIM><Level>5</Level></SIM>"));
    WriteDesign("alpha.xml", Design("entBuilding"));
    EXPECT_TRUE(m_Controller.LoadDesignFolder());
    // The first table was beta at 0 and zeta at 1. The new alpha sorts before both, so they move
    // to 1 and 2. An index must therefore not be kept over a reload, but a pointer may be.
    EXPECT_EQ(TableNames(), "alpha beta zeta");
    ExpectIndicesArePositions();
    EXPECT_EQ(m_Controller.FindPrototype("zeta"), zeta);
    EXPECT_EQ(m_Controller.GetPrototype(2), zeta);
    // The level went from 3 to 5 in the object that was held before the reload.
    EXPECT_EQ(zeta->m_Level, 5u);
    EXPECT_EQ(m_Controller.GetModuleBuilding()->GetManager().GetCount(), 2u);
    EXPECT_EQ(m_Controller.GetModuleTree()->GetManager().GetCount(), 1u);

    // A design that no longer names a building or tree class leaves its prototype out of the table.
    proPrototype* beta = m_Controller.FindPrototype("beta");
    // The prototype of beta is dropped from the table but not destroyed. It is still read through
    // the old pointer below, and its index has become -1.
    WriteDesign("beta.xml", Design("entCamera"));
    m_Controller.LoadDesignFolder();
    EXPECT_EQ(TableNames(), "alpha zeta");
    ExpectIndicesArePositions();
    EXPECT_EQ(beta->m_InternalID, -1);
    // The cache written now reads back into the same table.
    ASSERT_TRUE(m_Controller.SaveCache());
    proPrototypeController next;
    next.Ignite("");
    // ReadCache is called directly, so the setting plays no part. Both sides have to agree on the
    // count of two: the dropped beta must not come back through the cache.
    ASSERT_TRUE(next.ReadCache(proPrototypeCache::CACHE_FILE));
    EXPECT_EQ(next.GetPrototypeCount(), 2u);
    next.Shutdown();
}

// With the setting off, a cache that already exists is neither read nor an obstacle. The second
// pass puts an unusable one in place and has to give the same result as the first.
TEST_F(proController, WithoutTheCacheSettingTheFolderIsReadAndTheCacheWritten)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("alpha.xml", Design("entTree"));
    for (bool cacheBefore : {false, true})
    {
        SCOPED_TRACE(cacheBefore);
        if (cacheBefore)
            Write("Data/Prototype.dat", "an old cache");
        UseCache(false);
        // Each pass uses a controller of its own, so nothing loaded in the first pass can make the
        // second succeed.
        proPrototypeController controller;
        ASSERT_TRUE(controller.Ignite(""));
        EXPECT_TRUE(controller.PostIgnite());
        EXPECT_FALSE(controller.IsLoadedFromCache());
        EXPECT_TRUE(proPrototypeController::ArePrototypesLoaded());
        EXPECT_EQ(controller.GetPrototypeCount(), 2u);
        const std::string cache = Read("Data/Prototype.dat");
        ASSERT_GT(cache.size(), proPrototypeCache::EMPTY_SIZE);
        // The cache begins with the byte 38. A later test raises it to 39 and the cache is then
        // refused.
        EXPECT_EQ(cache[0], 38);
        controller.Shutdown();
    }
}

// Makes the cache with one controller, changes the folder, and starts another controller from the
// cache. What the second one holds shows which source it used.
TEST_F(proController, WithTheCacheSettingTheCacheIsReadAndNeitherTheFolderNorTheCacheIsTouched)
{
    WriteDesign("zeta.xml", Design("entBuilding", "<SIM><Level>3</Level></SIM>"));
    WriteDesign("alpha.xml", Design("entTree"));
    {
        UseCache(false);
        proPrototypeController first;
        first.Ignite("");
        first.PostIgnite();
        first.Shutdown();
    }
    // Kept to compare the bytes at the end. A start from the cache must not write the file again.
    const std::string cache = Read("Data/Prototype.dat");
    // The folder changes after the cache was written: a game started from the cache does not see it.
    WriteDesign("zeta.xml", Design("entBuilding", "<SIM><Level>9</Level></SIM>"));
    WriteDesign("new.xml", Design("entBuilding"));
    UseCache(true);
    ASSERT_TRUE(m_Controller.Ignite(""));
    EXPECT_TRUE(m_Controller.PostIgnite());
    EXPECT_TRUE(m_Controller.IsLoadedFromCache());
    EXPECT_EQ(TableNames(), "alpha zeta");
    ExpectIndicesArePositions();
    // Level 3 is from the cached record; the design file says 9 by now.
    EXPECT_EQ(m_Controller.FindPrototype("zeta")->m_Level, 3u);
    EXPECT_EQ(m_Controller.FindPrototype("new"), nullptr);
    EXPECT_EQ(Read("Data/Prototype.dat"), cache);
}

TEST_F(proController, ADamagedCacheFallsBackToTheFolderAndIsWrittenAnew)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("alpha.xml", Design("entTree"));
    // The lengths are given because the data holds zero bytes: without them the string would end
    // at the first one. The four cases have 10, 0, 28 and 14 bytes, so the size in the trace tells
    // which one failed.
    const std::string damaged[] = {std::string("\x26\0\0\0\0\0\0\x80\xBE\xBF", 10), "", std::string(28, '\xFF'),
                                   std::string("\x26\0\0\0\0\0\0\x80\xBE\xBE\x05\0\0\0", 14)};
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        Write("Data/Prototype.dat", bytes);
        UseCache(true);
        // The fixture gathers reports over the whole test. Without this, a report from an earlier
        // pass could satisfy the check below.
        m_Reports.Clear();
        proPrototypeController controller;
        ASSERT_TRUE(controller.Ignite(""));
        EXPECT_TRUE(controller.PostIgnite());
        EXPECT_FALSE(controller.IsLoadedFromCache());
        EXPECT_EQ(controller.GetPrototypeCount(), 2u);
        // One building, not more: what the damaged cache may have held must not be left beside the
        // prototype loaded from the folder.
        EXPECT_EQ(controller.GetModuleBuilding()->GetManager().GetCount(), 1u);
        EXPECT_GE(m_Reports.CountContaining("is not used"), 1u);
        const std::string cache = Read("Data/Prototype.dat");
        EXPECT_GT(cache.size(), proPrototypeCache::EMPTY_SIZE);
        controller.Shutdown();

        // The new cache is good: the next start takes it.
        proPrototypeController next;
        next.Ignite("");
        EXPECT_TRUE(next.PostIgnite());
        EXPECT_TRUE(next.IsLoadedFromCache());
        EXPECT_EQ(next.GetPrototypeCount(), 2u);
        next.Shutdown();
    }
}

// The design folder is empty and the cache yields no prototype, so neither setting can succeed.
// PostIgnite then answers false, although Ignite before it answered true.
TEST_F(proController, WithoutAnyPrototypeTheStartIsAFailureAndNoCacheIsWritten)
{
    for (bool useCache : {false, true})
    {
        SCOPED_TRACE(useCache);
        UseCache(useCache);
        Write("Data/Prototype.dat", std::string(28, '\0'));
        proPrototypeController controller;
        ASSERT_TRUE(controller.Ignite(""));
        m_Reports.Clear();
        EXPECT_FALSE(controller.PostIgnite());
        EXPECT_FALSE(proPrototypeController::ArePrototypesLoaded());
        EXPECT_EQ(m_Reports.CountContaining("No prototype could be loaded"), 1u);
        // The file still has its 28 zero bytes. A failed start must not replace the cache with one
        // that holds nothing.
        EXPECT_EQ(Read("Data/Prototype.dat"), std::string(28, '\0'));
        controller.Shutdown();
    }
}

// Each hook adds its word to one log, so a single comparison shows that every step ran once and in
// which order.
TEST_F(proController, ThePostLoadStepsRunInTheirOrderAndTheCacheIsWrittenBetweenThem)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    static std::string s_Log;
    s_Log.clear();
    proGetGameModeHooks().m_RebuildConstructionCatalogue = [] { s_Log += "catalogue "; };
    proGetTerrainHooks().m_LoadForestBrushSet = [] { s_Log += "brushes "; };
    proGetEntityHooks().m_ResolveSnapAnchor = [] { s_Log += "anchor "; };
    proGetEntityHooks().m_FillEntityPrototypeSlots = [] { s_Log += "slots "; };
    // This hook and the panel's also look whether the cache exists, which places the writing of
    // the cache between the two. The path goes up one folder because the program works from a
    // folder beside Data.
    proGetSectorHooks().m_ReadCarpetParameters = [] {
        s_Log += "carpets ";
        s_Log += std::filesystem::exists("../Data/Prototype.dat") ? "(cache) " : "(no cache) ";
    };
    proGetGameModeHooks().m_RefreshConstructionPanel = [] {
        s_Log += "panel ";
        s_Log += std::filesystem::exists("../Data/Prototype.dat") ? "(cache) " : "(no cache) ";
    };
    proGetGeneralHooks().m_ReadLargeBuildings = [] { s_Log += "large "; };
    proGetSimulationHooks().m_ResolveCityHallPrototypes = [] { s_Log += "cityhall"; };
    // With the setting off the cache is sure to be written during this start.
    UseCache(false);
    ASSERT_TRUE(m_Controller.Ignite(""));
    EXPECT_TRUE(m_Controller.PostIgnite());
    // A new step or a changed order must be entered here. The last word has no blank after it
    // because nothing follows.
    EXPECT_EQ(s_Log, "catalogue brushes anchor slots carpets (no cache) panel (cache) large cityhall");
}

TEST_F(proController, TheGameGetsTheReloadCommandAndTheEditorDoesNot)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    for (bool editor : {false, true})
    {
        SCOPED_TRACE(editor);
        // The menu is not passed to the controller, yet it has to exist before PostIgnite, during
        // which the controller adds its command.
        coDebugMenu menu(nullptr, nullptr);
        // The plus sign turns the lambda into a plain function pointer, so that both branches of
        // the choice are pointers.
        wdGetProgramHooks().m_IsWorldEditor = editor ? +[] { return true; } : nullptr;
        proPrototypeController controller;
        controller.Ignite("");
        controller.PostIgnite();
        const uint32_t before = controller.GetModuleBuilding()->GetManager().GetCount();
        // The menu answers true for a command that somebody registered. In the game the reload
        // command holds the first id; in the editor nothing does, so the answer is false.
        EXPECT_EQ(menu.OnCommand(coDEBUG_FIRST_COMMAND_ID), !editor);
        // The command reloads the designs into the prototypes already held, so the count stays the
        // same and no design appears twice.
        EXPECT_EQ(controller.GetModuleBuilding()->GetManager().GetCount(), before);
        controller.Shutdown();
    }
}

// Covers the editor's way of working: change a prototype in memory, save it, and take back later
// changes by reloading from the files.
TEST_F(proController, SavingDeletesTheCacheAndWritesEveryDesignFile)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("alpha.xml", Design("entTree"));
    UseCache(false);
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.PostIgnite();
    ASSERT_TRUE(Exists("Data/Prototype.dat"));
    m_Controller.FindPrototype("zeta")->m_Level = 8;
    // The cache is deleted together with the save because it still holds the old level. A start
    // with the cache setting on would otherwise bring back the values from before the save.
    m_Controller.SaveAllPrototypes(false);
    EXPECT_FALSE(Exists("Data/Prototype.dat"));
    EXPECT_NE(Read("DATA/DESIGN/zeta.xml").find("<Level>8</Level>"), std::string::npos);

    // Changed in memory but not saved. The reload has to bring back the 8 that the save wrote,
    // first for a chosen list of prototypes and then for the whole set.
    m_Controller.FindPrototype("zeta")->m_Level = 1;
    qkVector<proPrototype*> selected;
    selected.push_back(m_Controller.FindPrototype("zeta"));
    m_Controller.ReloadSelectedPrototypes(selected);
    EXPECT_EQ(m_Controller.FindPrototype("zeta")->m_Level, 8u);
    m_Controller.FindPrototype("zeta")->m_Level = 2;
    m_Controller.ReloadAllPrototypes();
    EXPECT_EQ(m_Controller.FindPrototype("zeta")->m_Level, 8u);
}

TEST_F(proController, AWriteProtectedDesignIsReportedAndLeftUntilItMayBeWrittenAgain)
{
    // The root user may write to protected files, so for it the save would succeed and the
    // expectations below would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "the test runs with rights that ignore write protection";
    WriteDesign("zeta.xml", Design("entBuilding"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.LoadDesignFolder();
    const std::filesystem::path file = m_Root / "DATA/DESIGN/zeta.xml";
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    m_Controller.FindPrototype("zeta")->m_Level = 8;
    m_Controller.SaveAllPrototypes(false);
    EXPECT_EQ(m_Reports.CountContaining("is write-protected"), 1u);
    EXPECT_EQ(Read("DATA/DESIGN/zeta.xml").find("<Level>8</Level>"), std::string::npos);
    // "Destroy ini" does not clear a protection either.
    m_Controller.SaveAllPrototypes(true);
    // The reports add up over the test: one from the first save and one from this.
    EXPECT_EQ(m_Reports.CountContaining("is write-protected"), 2u);
    EXPECT_EQ(Read("DATA/DESIGN/zeta.xml").find("<Level>8</Level>"), std::string::npos);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The failed saves did not lose the change: level 8 is still in memory and is written once the
    // file allows it.
    m_Controller.SaveAllPrototypes(false);
    EXPECT_NE(Read("DATA/DESIGN/zeta.xml").find("<Level>8</Level>"), std::string::npos);
}

// The same failure under any rights: a folder stands where the design file must be written. It is reported,
// left as it is, and the other designs are saved.
TEST_F(proController, ADesignThatCannotBeWrittenIsReportedAndLeftAndTheOthersAreSaved)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("alpha.xml", Design("entBuilding"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.LoadDesignFolder();
    const std::filesystem::path file = m_Root / "DATA/DESIGN/zeta.xml";
    // A folder under the design's own name cannot be opened as a file for writing, not even by
    // root. Unlike write protection, this failure can therefore be tested everywhere.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    m_Controller.FindPrototype("zeta")->m_Level = 8;
    m_Controller.FindPrototype("alpha")->m_Level = 6;
    // A failed write is a file error, which the catcher of the fixture does not take.
    s_FileErrors.clear();
    // SetHandler returns the handler that it replaces. It is kept and put back after the loop, so
    // that later tests report their file errors as before.
    const qkErrorHandler previous = qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", CatchFileError});
    for (bool destroyIni : {false, true})
    {
        SCOPED_TRACE(destroyIni);
        s_FileErrors.clear();
        m_Controller.SaveAllPrototypes(destroyIni);
        EXPECT_EQ(s_FileErrors.size(), 1u);
        // EXPECT does not end the test, so the vector may be empty here and must not be indexed
        // blindly.
        const std::string report = s_FileErrors.empty() ? std::string() : s_FileErrors[0];
        EXPECT_NE(report.find("zeta.xml could not be written"), std::string::npos) << report;
        EXPECT_TRUE(std::filesystem::is_directory(file));
        // No partly written file may be left inside the folder either.
        EXPECT_TRUE(std::filesystem::is_empty(file));
        EXPECT_NE(Read("DATA/DESIGN/alpha.xml").find("<Level>6</Level>"), std::string::npos);
    }
    qkErrorManager::Get()->SetHandler({qkERR_FILE_WRITE, "File Error", previous});
    // Nothing but the two designs is left in the folder.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_Root / "DATA/DESIGN"))
        ++entries;
    // The two entries are the file alpha.xml and the folder zeta.xml. A temporary file left behind
    // by a save would make it three.
    EXPECT_EQ(entries, 2u);
}

// The codes go up by four for each level, with 1 added for delabre and 2 for detruit: evolution4
// is 4 * 4 = 16 and evolution9_detruit is 9 * 4 + 2 = 38. The wall's destroyed forms also lie four
// apart, from 2 to 14. Ten levels with three names each and the six wall names make 36. Codes are
// not unique, as evolution0 and evolutionWall are both 0, so a code cannot be turned back into one
// name.
TEST_F(proController, TheEvolutionStatesAreTheThirtySixNamedCodes)
{
    EXPECT_EQ(m_Controller.GetEvolutionStates().size(), 36u);
    const struct
    {
        const char* m_Name;
        int32_t m_Code;
    } cases[] = {{"evolution0", 0},
                 {"evolution0_delabre", 1},
                 {"evolution0_detruit", 2},
                 {"evolution4", 16},
                 {"EVOLUTION9_DETRUIT", 38},
                 {"evolutionWall", 0},
                 {"evolutionWall_delabre", 1},
                 {"evolutionWall_detruit_center", 2},
                 {"evolutionWall_detruit_left", 6},
                 {"evolutionWall_detruit_right", 10},
                 {"evolutionWall_detruit_full", 14}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        int32_t code = -5;
        EXPECT_TRUE(m_Controller.GetEvolutionState(qkString(c.m_Name), code));
        EXPECT_EQ(code, c.m_Code);
    }
    int32_t code = -5;
    // Level 9 is the last one. An unknown name answers false and leaves the caller's value as it
    // was, here -5.
    EXPECT_FALSE(m_Controller.GetEvolutionState(qkString("evolution10"), code));
    EXPECT_EQ(code, -5);
}

TEST_F(proController, ForestSetsNameTheCompositeMapAndTheDefaultTrees)
{
    // A forest set is found in two steps: the number selects the key Set2 in this file, and the
    // key's value names the second file, which holds the composite map and the default trees.
    Write("bin/RUREzuvu.ini", "[BRUSH_FOREST_SETS]\nSet2 = forest_north.ini\n");
    Write("bin/forest_north.ini", "[COMPOSITE_MAP]\nName = north.tga\nPath = ..\\maps\n[DEFAULT_TREE]\n"
                                  "Default0 = pine\nDefaultHeight0 = 12\nDefault3 = birch\n");
    // Works without Ignite, and the tree controller exists afterwards, because the composite map
    // is handed to it.
    m_Controller.SetForestSet(2);
    EXPECT_EQ(m_Controller.GetForestSet(), 2);
    ASSERT_NE(m_Controller.GetTreeController(), nullptr);
    EXPECT_STREQ(m_Controller.GetTreeController()->GetCompositeName().c_str(), "north.tga");
    EXPECT_STREQ(m_Controller.GetTreeController()->GetCompositePath().c_str(), "..\\maps");
    EXPECT_STREQ(m_Controller.GetDefaultTreeName(0).c_str(), "pine");
    EXPECT_FLOAT_EQ(m_Controller.GetDefaultTreeHeight(0), 12.0f);
    // A slot that the file does not name keeps this text as its name. Slot 3 is named but has no
    // height, which is stored as -1.
    EXPECT_STREQ(m_Controller.GetDefaultTreeName(1).c_str(), "Tree not found");
    EXPECT_FLOAT_EQ(m_Controller.GetDefaultTreeHeight(3), -1.0f);

    // The current set again changes nothing, even when its file changed.
    Write("bin/forest_north.ini", "[DEFAULT_TREE]\nDefault0 = oak\n");
    m_Controller.SetForestSet(2);
    EXPECT_STREQ(m_Controller.GetDefaultTreeName(0).c_str(), "pine");

    // The word default with its digit may stand anywhere in the name and in either case, and the
    // whole name is replaced, not just that part. Slot 3 has the height -1, so the caller's 7 is
    // left alone.
    qkString name("myDefault3tree");
    float height = 7.0f;
    bool found = false;
    m_Controller.ResolveDefaultTree(name, &height, &found);
    EXPECT_TRUE(found);
    EXPECT_STREQ(name.c_str(), "birch");
    EXPECT_FLOAT_EQ(height, 7.0f);
    name = "default0";
    m_Controller.ResolveDefaultTree(name, &height, &found);
    EXPECT_STREQ(name.c_str(), "pine");
    EXPECT_FLOAT_EQ(height, 12.0f);
    // A name without a default tree in it is returned unchanged. The flag is still true from the
    // call before, so this also shows that the function sets it to false.
    name = "oak";
    m_Controller.ResolveDefaultTree(name, &height, &found);
    EXPECT_FALSE(found);
    EXPECT_STREQ(name.c_str(), "oak");

    // The sector loader's replacement: the answer also tells the trees to share a default tree's first model.
    struct Case
    {
        const char* m_Path;
        float m_Size;
        const char* m_Replaced;
        float m_ReplacedSize;
        bool m_Answer;
    } const cases[] = {
        {"Trees\\Default0.spt", 5.0f, "pine", 12.0f, true},
        {"Trees\\oak.spt", 5.0f, "Trees\\oak.spt", 5.0f, false},
        {"myDefault3tree", 7.0f, "birch", 7.0f, true}, // no height of its own: the size stays
    };
    // The two ignore flags belong to the tree controller and follow the latest call: the first
    // case turns them on, the second off, the third on again.
    stCtrl* trees = m_Controller.GetTreeController();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        qkString path(c.m_Path);
        float size = c.m_Size;
        // Starts as the opposite of the expected answer, so the check fails if the function does
        // not write it.
        bool replaced = !c.m_Answer;
        // The path is cut down to the tree's name: "Trees\Default0.spt" with size 5 becomes "pine"
        // with size 12, without folder or extension. The plain oak keeps its full path and its
        // size.
        m_Controller.ReplaceDefaultTree(path, size, replaced);
        EXPECT_EQ(replaced, c.m_Answer);
        EXPECT_STREQ(path.c_str(), c.m_Replaced);
        EXPECT_FLOAT_EQ(size, c.m_ReplacedSize);
        EXPECT_EQ(trees->IsIgnoringSeed(), c.m_Answer);
        EXPECT_EQ(trees->IsIgnoringSize(), c.m_Answer);
    }
}

// Neither the list of sets nor a set file exists. SetForestSet still makes the tree controller and
// gives it the built-in composite name, where a tree controller made by CreateTreeController alone
// has an empty one.
TEST_F(proController, AMissingForestSetFileLeavesTheDefaults)
{
    m_Controller.SetForestSet(4);
    ASSERT_NE(m_Controller.GetTreeController(), nullptr);
    EXPECT_STREQ(m_Controller.GetTreeController()->GetCompositeName().c_str(), "Composite_city_tree.tga");
    EXPECT_STREQ(m_Controller.GetTreeController()->GetCompositePath().c_str(), "");
    for (int i = 0; i < proPrototypeController::DEFAULT_TREE_COUNT; ++i)
        EXPECT_STREQ(m_Controller.GetDefaultTreeName(i).c_str(), "Tree not found");
}

TEST_F(proController, TheForestSetOfASituationIsReadFromVersion35On)
{
    Write("bin/RUREzuvu.ini", "[BRUSH_FOREST_SETS]\nSet6 = f.ini\n");
    Write("bin/f.ini", "[DEFAULT_TREE]\nDefault0 = cedar\n");
    qkStreamBin data;
    data.SetMode(qkSTREAM_MODE_WRITE);
    {
        // The tag belongs to this block, so it is finished before the stream is read.
        // LoadForestSet expects the number inside such a tag.
        qkSerializeTag tag(data, 100);
        int32_t set = 6;
        data.Serialize32(&set);
    }
    // Version 34 has to come first: it must find the controller without a set and leave it at -1,
    // which could not be seen after 35 has loaded set 6.
    for (uint32_t version : {34u, 35u})
    {
        SCOPED_TRACE(version);
        data.Seek(0, qkSEEK_SET);
        data.SetMode(qkSTREAM_MODE_READ);
        wdSetLoadedVersion(version);
        m_Controller.LoadForestSet(data);
        // Below version 35 the stream must not be touched, since a situation of that age has no
        // such block and the bytes would belong to the next one. From 35 on the block is read to
        // its end.
        EXPECT_EQ(data.Tell(), version < 35 ? 0u : data.GetLength());
        EXPECT_EQ(m_Controller.GetForestSet(), version < 35 ? -1 : 6);
    }
    EXPECT_STREQ(m_Controller.GetDefaultTreeName(0).c_str(), "cedar");
    // The loaded version is kept outside the fixture, so the value from the loop would otherwise
    // reach the tests that run later.
    wdSetLoadedVersion(38);
}

// A stored -1 means that no set was chosen. It does not reset the controller, which keeps set 0
// with its composite map and trees.
TEST_F(proController, ASituationSavedWithoutAForestSetKeepsTheCurrentOne)
{
    Write("bin/RUREzuvu.ini", "[BRUSH_FOREST_SETS]\nSet0 = f.ini\n");
    Write("bin/f.ini", "[COMPOSITE_MAP]\nName = city.tga\n[DEFAULT_TREE]\nDefault0 = cedar\n");
    m_Controller.SetForestSet(0);
    qkStreamBin data;
    data.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(data, 100);
        int32_t set = -1;
        data.Serialize32(&set);
    }
    data.Seek(0, qkSEEK_SET);
    data.SetMode(qkSTREAM_MODE_READ);
    wdSetLoadedVersion(38);
    m_Controller.LoadForestSet(data);
    // The block is read to its end although its value is not used, so that whatever follows in the
    // stream starts at the right place.
    EXPECT_EQ(data.Tell(), data.GetLength());
    EXPECT_EQ(m_Controller.GetForestSet(), 0);
    EXPECT_STREQ(m_Controller.GetTreeController()->GetCompositeName().c_str(), "city.tga");
    EXPECT_STREQ(m_Controller.GetDefaultTreeName(0).c_str(), "cedar");
}

TEST_F(proController, ProcessSetsTheTreeDistancesFromTheCamera)
{
    ASSERT_TRUE(m_Controller.Ignite(""));
    // The hook returns true to say that it filled in a distance. The 9 it gives leads to a far
    // distance of 9.1 and a near one of 1, in place of the 25 and 2 set at creation.
    proGetGeneralHooks().m_GetTreeLodDistance = [](float* out) {
        *out = 9.0f;
        return true;
    };
    // The clock paused stops the tree, building and doodad modules, not the distances.
    wdControllerBase general;
    genModuleChrono clock(&general);
    clock.SetSpeed(1, true); // as the game's start does: the clock starts paused
    clock.SetPaused(true);
    m_Controller.Process();
    EXPECT_FLOAT_EQ(m_Controller.GetTreeController()->GetLodNear(), 1.0f);
    EXPECT_FLOAT_EQ(m_Controller.GetTreeController()->GetLodFar(), 9.1f);
}

TEST_F(proController, TheGridMessageRebuildsTheDoodadGrid)
{
    ASSERT_TRUE(m_Controller.Ignite(""));
    proDoodadModule& doodads = *m_Controller.GetDoodadModule();
    // The sizes must fit together: 24 patches of 8 cells are the 192 cells of the width.
    proDoodadTerrain terrain;
    terrain.m_Width = 192;
    terrain.m_Height = 192;
    terrain.m_CellSize = 1.0f;
    terrain.m_PatchSize = 8;
    terrain.m_PatchesX = 24;
    terrain.m_PatchesY = 24;
    doodads.SetTerrain(terrain);
    // SetTerrain stores the terrain without building the grid. The neighbouring message number
    // must not build it either, so there are still no columns.
    m_Controller.OnFrameMessage(0x20002, 0, 0);
    EXPECT_EQ(doodads.GetColumns(), 0u);
    m_Controller.OnFrameMessage(0x20001, 0, 0);
    // 192 cells in 12 columns make 16 cells, or two patches, for a column.
    EXPECT_EQ(doodads.GetColumns(), 12u);
}

// The world creates the controller eighth through its maker.
TEST(proControllerWorld, TheWorldMakesThePrototypeControllerEighth)
{
    proReportCatch reports;
    const vhKeptHooks kept;
    vhKeptHooks::EmptyAll();
    // The world creates its controllers from the makers registered with it, so this has to come
    // before the world is ignited.
    proPrototypeController::Register();
    qgEngineDx::Create();
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    {
        fvWorldInstance world;
        world.Ignite();
        proPrototypeController* controller = proPrototypeController::Get();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(fvWorldInstance::GetPrototypeController(), controller);
        // This test registers one maker, so the world holds one controller.
        EXPECT_EQ(world.GetControllers().size(), 1u);
        EXPECT_TRUE(controller->IsIgnited());
        EXPECT_NE(controller->GetModuleTree(), nullptr);
        world.Shutdown();
        // The controller belongs to the world, and the world's Shutdown ends it. This block also
        // ends the world before the engine is destroyed.
        EXPECT_EQ(proPrototypeController::Get(), nullptr);
    }
    qgEngineDx::Destroy();
}

TEST_F(proController, TheSampleDesignSetGivesATableOfItsFiftySixDesigns)
{
    // The sample designs name four more classes than the fixture registers. A design with an
    // unregistered class would be left out of the table.
    proTestEntityClasses::Register("entDecor", 26);
    proTestEntityClasses::Register("entBase", 1);
    proTestEntityClasses::Register("entResource", 21);
    proTestEntityClasses::Register("entHotel", 28);
    std::filesystem::remove_all(m_Root / "DATA/DESIGN");
    std::filesystem::copy(std::filesystem::path(VH_DATA_DIR) / "DESIGN", m_Root / "DATA/DESIGN",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(m_Controller.Ignite(""));
    EXPECT_TRUE(m_Controller.LoadDesignFolder());
    // Loading the samples must not give a single report about a design file.
    EXPECT_EQ(m_Reports.CountContaining("Design file"), 0u);
    // deco_bench.xml has an INI design beside it.
    EXPECT_EQ(
        TableNames(),
        "allam_entertainment0 allam_industry0 attraction0 birch bobos_entertainment0 "
        "bobos_industry0 building_state1 building_state2 building_state3 building_state4 "
        "bus_station carpet_paving city_hall clinic deco_car_blue deco_car_red deco_car_wreck "
        "deco_plant_pot fire_station fishing_ground fishing_hut fringe_entertainment0 "
        "fringe_industry0 ganglord1 ground_track hotel0 house0 house01 house1 house2 hunting_ground "
        "hunting_hut library lowlife_entertainment0 lowlife_industry0 lowlife_plant_weed mairie "
        "mairie_etage_central mairie_etage_level01 mairie_etage_level02 mairie_obelisque "
        "mairie_rdc_level01 mairie_rdc_level02 mairie_roof_base mairie_roof_bobsuit "
        "mairie_roof_frinallam mairie_roof_level01 mairie_roof_level02 mairie_roof_preppy mangrove market_hall "
        "mediabuilding1_1 mediabuilding1_2 mediabuilding1_3 mediabuilding1_4 "
        "mediabuilding1_5 mediabuilding1_6 mediabuilding2_1 mediabuilding2_2 "
        "mediabuilding2_3 mediabuilding2_4 mediabuilding2_5 mediabuilding2_6 metro_station parc "
        "peace_center police_station preppy_entertainment0 preppy_industry0 radio_station ruine0 ruine1 ruine2 ruine3 "
        "school_bobos school_suits snapanchor suits_entertainment0 suits_industry0 "
        "swat_station taxi_station theatre townhall_01 tv_station villa");
    ExpectIndicesArePositions();
    EXPECT_EQ(m_Controller.FindPrototype("deco_bench"), nullptr);
    // The trees and the resources go to the tree manager.
    EXPECT_EQ(m_Controller.GetModuleTree()->GetManager().GetCount(), 4u);
    ASSERT_NE(m_Controller.FindPrototype("BIRCH"), nullptr);
    // The controller's lookup and the tree manager's must return the same object, not two with
    // equal names.
    EXPECT_EQ(m_Controller.FindPrototype("BIRCH"), m_Controller.GetModuleTree()->GetManager().FindByName("birch"));
    EXPECT_NE(m_Controller.GetModuleTree()->GetManager().FindByName("fishing_ground"), nullptr);

    // Through the cache, the same table.
    ASSERT_TRUE(m_Controller.SaveCache());
    proPrototypeController next;
    next.Ignite("");
    ASSERT_TRUE(next.ReadCache(proPrototypeCache::CACHE_FILE));
    ASSERT_EQ(next.GetPrototypeCount(), m_Controller.GetPrototypeCount());
    // Comparing index by index also shows that the cache restores the order of the table.
    for (uint32_t i = 0; i < next.GetPrototypeCount(); ++i)
        EXPECT_STREQ(next.GetPrototype(i)->m_Name.c_str(), m_Controller.GetPrototype(i)->m_Name.c_str());
    next.Shutdown();
}

// The folder names put the building before the tree in the alphabet, so the tree is not found
// merely because it sorts first. The lookup asks the tree manager before the building manager.
TEST_F(proController, ANameOfBothManagersFindsTheTree)
{
    WriteDesign("a_buildings/elm.xml", Design("entBuilding"));
    WriteDesign("b_trees/elm.xml", Design("entTree"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    m_Controller.LoadDesignFolder();
    EXPECT_EQ(m_Controller.GetPrototypeCount(), 2u);
    ExpectIndicesArePositions();
    EXPECT_EQ(m_Controller.FindPrototype("ELM"), m_Controller.GetModuleTree()->GetManager().GetPrototype(0));
}

TEST_F(proController, AResetDeletesTheCustomizationInstancesOfTheEndedGame)
{
    ASSERT_TRUE(m_Controller.Ignite(""));
    CustomizeGraphicsSuperClass& graphics = *m_Controller.GetCustomizeGraphics();
    // The test never deletes the two instances: registering them hands them over, and Reset has to
    // delete them.
    graphics.RegisterInstance(qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance));
    graphics.RegisterInstance(qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance));
    ASSERT_EQ(graphics.GetInstanceCount(), 2u);
    m_Controller.Reset();
    EXPECT_EQ(graphics.GetInstanceCount(), 0u);
}

namespace {

// The names of a manager's prototypes in list order.
std::string ManagerNames(const proPrototypeList& list)
{
    std::string names;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        names += std::string(i > 0 ? " " : "") + list.GetPrototype(i)->m_Name.c_str();
    return names;
}

// Every prototype of the table is the one that the lookup by its name finds, at its own index.
void ExpectTableAndLookupAgree(const proPrototypeController& controller)
{
    // An empty table would pass the loop without a single check. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_GT(controller.GetPrototypeCount(), 0u);
    for (uint32_t i = 0; i < controller.GetPrototypeCount(); ++i)
    {
        const proPrototype* prototype = controller.GetPrototype(i);
        SCOPED_TRACE(prototype->m_Name.c_str());
        // This holds only where names are unique. Of two designs with one name the lookup finds
        // the first, so the second would fail here.
        EXPECT_EQ(controller.FindPrototype(prototype->m_Name), prototype);
        EXPECT_EQ(prototype->m_InternalID, static_cast<int32_t>(i));
    }
}

} // namespace

TEST_F(proController, AStartFromTheCacheHoldsEachIniPrototypeOnceAndTheTableAgreesWithTheLookup)
{
    WriteIniDesigns(7);
    WriteDesign("zeta.xml", Design("entBuilding", "<SIM><Level>3</Level></SIM>"));
    WriteDesign("alpha.xml", Design("entTree"));
    std::string trees;
    std::string buildings;
    {
        // The first controller starts from the folder and writes the cache. Its two name lists are
        // the standard that the start from the cache has to meet.
        UseCache(false);
        proPrototypeController first;
        first.Ignite("");
        ASSERT_TRUE(first.PostIgnite());
        ASSERT_FALSE(first.IsLoadedFromCache());
        trees = ManagerNames(first.GetModuleTree()->GetManager());
        buildings = ManagerNames(first.GetModuleBuilding()->GetManager());
        ExpectTableAndLookupAgree(first);
        first.Shutdown();
    }
    // The INI designs come first because the modules load them during Ignite, and the XML design
    // is added during PostIgnite. The managers keep this order of adding, while the table is
    // sorted by name.
    EXPECT_EQ(trees, "pine oak alpha");
    EXPECT_EQ(buildings, "house_a school zeta");

    // The INI design changes after the cache was written: as for the XML designs, a start from the cache
    // takes the cached record.
    WriteIniDesigns(9);
    UseCache(true);
    ASSERT_TRUE(m_Controller.Ignite(""));
    // Taken between Ignite and PostIgnite. The modules have read the INI files by now, so oak has
    // the new seed 9, and the cache has not been read yet.
    proPrototype* oak = m_Controller.FindPrototype("OAK");
    proPrototype* school = m_Controller.FindPrototype("school");
    ASSERT_NE(oak, nullptr);
    ASSERT_NE(school, nullptr);
    ASSERT_EQ(oak->m_SpeedTreeSeed, 9u);
    EXPECT_TRUE(m_Controller.PostIgnite());
    ASSERT_TRUE(m_Controller.IsLoadedFromCache());
    EXPECT_EQ(ManagerNames(m_Controller.GetModuleTree()->GetManager()), trees);
    EXPECT_EQ(ManagerNames(m_Controller.GetModuleBuilding()->GetManager()), buildings);
    // The table lists the XML designs alone. The INI prototypes are held by the managers, so the
    // lookup by name finds them although they have no index.
    EXPECT_EQ(TableNames(), "alpha zeta");
    ExpectTableAndLookupAgree(m_Controller);
    // The INI prototypes are the objects the modules made, updated from their records and outside the table.
    EXPECT_EQ(m_Controller.FindPrototype("oak"), oak);
    EXPECT_EQ(m_Controller.FindPrototype("school"), school);
    // The seed went back from 9 to 7, so the cached record was written into the object that the
    // module had made and no second oak was added.
    EXPECT_EQ(oak->m_SpeedTreeSeed, 7u);
    EXPECT_EQ(oak->m_InternalID, -1);
    EXPECT_EQ(school->m_InternalID, -1);
    EXPECT_EQ(m_Controller.FindPrototype("zeta")->m_Level, 3u);

    // Reading the same cache again changes no count and keeps the same objects.
    ASSERT_TRUE(m_Controller.ReadCache(proPrototypeCache::CACHE_FILE));
    EXPECT_EQ(ManagerNames(m_Controller.GetModuleTree()->GetManager()), trees);
    EXPECT_EQ(ManagerNames(m_Controller.GetModuleBuilding()->GetManager()), buildings);
    EXPECT_EQ(m_Controller.FindPrototype("oak"), oak);
    ExpectTableAndLookupAgree(m_Controller);
}

TEST_F(proController, ADamagedCacheAfterTheIniDesignsLeavesThemAsTheModulesLoadedThem)
{
    WriteIniDesigns(7);
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("alpha.xml", Design("entTree"));
    {
        UseCache(false);
        proPrototypeController first;
        first.Ignite("");
        ASSERT_TRUE(first.PostIgnite());
        first.Shutdown();
    }
    const std::string good = Read("DATA/Prototype.dat");
    // The files now say 9 and the cache 7. A seed of 7 below would betray that a damaged cache had
    // changed a prototype.
    WriteIniDesigns(9);
    std::string badEnd = good;
    badEnd[badEnd.size() - 1] = 0x00; // every record read, then the building block's end tag is wrong
    std::string newer = good;
    newer[0] = 39;
    const std::string damaged[] = {badEnd, good.substr(0, good.size() - 3), newer};
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        Write("DATA/Prototype.dat", bytes);
        UseCache(true);
        proPrototypeController controller;
        ASSERT_TRUE(controller.Ignite(""));
        proPrototype* oak = controller.FindPrototype("oak");
        ASSERT_NE(oak, nullptr);
        // Reading a cache takes effect as a whole or not at all. With the wrong end tag the
        // records have been read before the error shows, and still no name, count, index or seed
        // may have changed.
        EXPECT_FALSE(controller.ReadCache(proPrototypeCache::CACHE_FILE));
        EXPECT_EQ(controller.GetPrototypeCount(), 0u);
        EXPECT_EQ(ManagerNames(controller.GetModuleTree()->GetManager()), "pine oak");
        EXPECT_EQ(ManagerNames(controller.GetModuleBuilding()->GetManager()), "house_a school");
        EXPECT_EQ(controller.FindPrototype("oak"), oak);
        EXPECT_EQ(oak->m_SpeedTreeSeed, 9u);
        EXPECT_EQ(oak->m_InternalID, -1);

        // The start falls back to the folder and holds what a start from the folder holds.
        EXPECT_TRUE(controller.PostIgnite());
        EXPECT_FALSE(controller.IsLoadedFromCache());
        EXPECT_EQ(ManagerNames(controller.GetModuleTree()->GetManager()), "pine oak alpha");
        EXPECT_EQ(ManagerNames(controller.GetModuleBuilding()->GetManager()), "house_a school zeta");
        ExpectTableAndLookupAgree(controller);
        controller.Shutdown();
    }
}

// The controller's lookup follows a name that a design file changes on reload, and the managers' changes.
TEST_F(proController, TheLookupFollowsRenamesByTheDesignFilesAndTheManagersChanges)
{
    WriteDesign("zeta.xml", Design("entBuilding"));
    WriteDesign("beta.xml", Design("entTree"));
    ASSERT_TRUE(m_Controller.Ignite(""));
    ASSERT_TRUE(m_Controller.LoadDesignFolder());
    // Held over the renames below to show that they change the name of the same object and do not
    // replace it.
    proPrototype* zeta = m_Controller.FindPrototype("zeta");
    proPrototype* beta = m_Controller.FindPrototype("BETA");
    ASSERT_NE(zeta, nullptr);
    ASSERT_NE(beta, nullptr);

    // The design file now names its prototype otherwise: reloading renames it in place.
    WriteDesign("zeta.xml", Design("entBuilding", "<PrototypeNameKey>Omega</PrototypeNameKey>"));
    m_Controller.ReloadAllPrototypes();
    EXPECT_EQ(m_Controller.FindPrototype("zeta"), nullptr);
    EXPECT_EQ(m_Controller.FindPrototype("omega"), zeta);
    // A building renamed to a tree's name is found after the tree.
    WriteDesign("zeta.xml", Design("entBuilding", "<PrototypeNameKey>beta</PrototypeNameKey>"));
    m_Controller.ReloadAllPrototypes();
    // Two prototypes are called beta now and the tree wins. The renamed building can no longer be
    // reached by name, neither as omega nor as zeta.
    EXPECT_EQ(m_Controller.FindPrototype("Beta"), beta);
    EXPECT_EQ(m_Controller.FindPrototype("omega"), nullptr);

    // Designs added by a folder load are found at once. No held prototype bears the name zeta any more, so
    // its design makes a new prototype, and that is the one found.
    WriteDesign("gamma.xml", Design("entStanding"));
    ASSERT_TRUE(m_Controller.LoadDesignFolder());
    const proBuildingManager& buildings = m_Controller.GetModuleBuilding()->GetManager();
    EXPECT_NE(m_Controller.FindPrototype("GAMMA"), nullptr);
    EXPECT_EQ(m_Controller.FindPrototype("GAMMA"), buildings.FindByName("gamma"));
    EXPECT_NE(m_Controller.FindPrototype("zeta"), nullptr);
    // The old pointer still belongs to the renamed building, so the prototype found under zeta has
    // to be another object.
    EXPECT_NE(m_Controller.FindPrototype("zeta"), zeta);
    EXPECT_EQ(m_Controller.FindPrototype("zeta"), buildings.FindByName("zeta"));
}
