// Tests of the start-up registration: the registration order, the version line, the memory-category names and
// the start and stop of the core services.
#include "coRegister.h"
#include "SpecificLevelSettings.h"
#include "cSimParameters.h"
#include "entBaseDescriptor.h"
#include "entBuilding.h"
#include "entStanding.h"
#include "envDayEffect.h"
#include "genCameraEx.h"
#include "genCameraOptionGraph.h"
#include "genCameraParams.h"
#include "genListener.h"
#include "genListenerParams.h"
#include "genModuleOptionGraph.h"
#include "genModuleSound.h"
#include "genPerformanceRating.h"
#include "genQualitySettings.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "proPrototypeDescriptor.h"
#include "proScenePrototype.h"
#include "qgCameraMdl.h"
#include "qgFog.h"
#include "qgStats.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetType.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simBuilding.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCityLandscapeParam.h"
#include "simDemography.h"
#include "simEmpruntManager.h"
#include "simFunction.h"
#include "simMediaReportRequest.h"
#include "simPlayer.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringObjectiveCat.h"
#include "simScoringObjectiveParam.h"
#include "simScoringVictory.h"
#include "simScoringVictoryPack.h"
#include "simScoringVictoryPackDefault.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"
#include "smoMobilierLMInfo.h"
#include "srdRoadBridgePattern.h"
#include "stCtrl.h"
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"

#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "coRegisterTable.h"
#include "coToolStrings.h"
#include "fvEditorFrameWnd.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkBenchmark.h"
#include "qkErrorManager.h"
#include "qkFileZipDirTable.h"
#include "qkMem.h"
#include "qkMemReport.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "qpFactories.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "tbmTabManager.h"
#include "vhKeptHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"
#include "wdWorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The whole registration order of the game classes; a class whose entry moves, or that is put in at another
// place, breaks it.
const char* const s_GameClassOrder[] = {
    "simTransmitterTourism",
    "simTransmitterHotel",
    "srdRoadBridgePatternElt",
    "srdRoadBridgePattern",
    "genCameraOptionGraph",
    "genCameraEx",
    "genCameraParams",
    "simCitoyen",
    "simPlayer",
    "gmoLeaf",
    "proScenePrototype",
    "simTransmitter",
    "simTransmitterJob",
    "simTransmitterCulture",
    "simTransmitterActivity",
    "simBuilding",
    "simTransmitterAction",
    "smoMobilierLMInfo",
    "proPrototype",
    "entBase",
    "entBuilding",
    "entStanding",
    "simFunctionRef",
    "simDemography",
    "simCityLandscapeParam",
    "cSimParameters",
    "simCity",
    "EnvBonusSpecificToLevel",
    "SpecificLevelSettings",
    "envDayEffect",
    "simEmpruntManager",
    "simScoringObj_Culture",
    "simScoringObj_BuildingCategory",
    "simScoringObj_BuildingPrototype",
    "simScoringObj_Satisfaction",
    "simScoringObjectiveParam",
    "simScoringObjectiveCat",
    "simScoringVictory",
    "simScoringVictoryPack",
    "simScoringVictoryPackDefault",
    "tcWaterSurface",
    "tcWaterModule",
    "qkBenchmark",
    "genQualitySettings",
    "genPerformanceRating",
    "genModuleOptionGraph",
    "genListenerSpecs",
    "genListener",
    "genModuleSound",
    "simMediaReportRequest",
};

// The expected order of the engine groups, compared by position, so a moved, added or removed
// group has to be changed here too.
const char* const s_EngineGroupOrder[] = {"qgRegisterEngineClasses", "shdRegisterPerfViewClasses", "sgRegisterClasses",
                                          "shdRegisterShaderSetClasses", "stRegisterClasses"};

TEST(coRegisterTable, GameClassesKeepTheirRegistrationOrder)
{
    uint32_t count = 0;
    const coClassEntry* classes = coGetGameClasses(count);
    // The sizes must agree before the loop, which indexes both tables with the same number. A new
    // class therefore needs its line in the expected list as well.
    ASSERT_EQ(count, std::size(s_GameClassOrder));
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_STREQ(classes[i].m_Name, s_GameClassOrder[i]) << "entry " << i + 1;
}

TEST(coRegisterTable, EngineGroupsComeFirstAndTheWidgetsLast)
{
    uint32_t count = 0;
    const coGroupEntry* groups = coGetEngineGroups(count);
    ASSERT_EQ(count, std::size(s_EngineGroupOrder));
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_STREQ(groups[i].m_Name, s_EngineGroupOrder[i]);
    // The widget group is not part of the engine table; it has its own accessor, so its name is
    // checked apart.
    EXPECT_STREQ(coGetWidgetGroup().m_Name, "qoRegisterWidgetClasses");
}

TEST(coRegisterTable, TheEngineGroupRegistersTheRenderEngineClasses)
{
    // This test drives the manager directly, without coRegister, so that the list holds what this
    // one group adds.
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    uint32_t count = 0;
    const coGroupEntry* groups = coGetEngineGroups(count);
    // Index 0 is qgRegisterEngineClasses, the first name in s_EngineGroupOrder. The pointer is
    // checked first because an entry may have no function.
    ASSERT_NE(groups[0].m_Register, nullptr);
    groups[0].m_Register();
    const auto& classes = manager->GetClasses();
    // Collects the wanted sets in the order in which the manager lists them. Other sets in the
    // list are passed over, while a missing, doubled or misplaced one makes this differ from the
    // expected order.
    std::vector<const qpBasePropertySet*> engine;
    const std::vector<const qpBasePropertySet*> order = {
        qgStats::GetPropertySet(),          sysSystemMdl::GetPropertySet(), sysPCloud::GetPropertySet(),
        sysSuperSprayMdl::GetPropertySet(), qgCameraMdl::GetPropertySet(),  qgFog::GetPropertySet()};
    for (const qpBasePropertySet* set : classes)
        if (std::find(order.begin(), order.end(), set) != order.end())
            engine.push_back(set);
    // The statistics first, then the three particle emitters, the camera model and the fog, each once.
    EXPECT_EQ(engine, order);
    // The manager is global, so it is taken down here to keep its classes out of the next test.
    qpPropertyManager::Stop();
}

// The trees' group registers the tree controller's settings once, whatever the times it runs.
TEST(coRegisterTable, TheTreeGroupRegistersTheTreeControllersSettings)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    uint32_t count = 0;
    const coGroupEntry* groups = coGetEngineGroups(count);
    // The group is looked up by name, so this test does not depend on its position. The pointer
    // stays null when no group has that name, and the assertion then ends the test before it is
    // used.
    const coGroupEntry* trees = nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (std::string(groups[i].m_Name) == "stRegisterClasses")
            trees = &groups[i];
    ASSERT_NE(trees, nullptr);
    ASSERT_NE(trees->m_Register, nullptr);
    // Running the group twice shows that a repeated registration adds no second entry: the count
    // below must still be 1.
    trees->m_Register();
    trees->m_Register();
    const auto& classes = manager->GetClasses();
    EXPECT_EQ(std::count(classes.begin(), classes.end(), stCtrl::GetPropertySet()), 1);
    qpPropertyManager::Stop();
}

TEST(coRegisterTable, TheWidgetGroupInstallsTheFactoryAndRegistersTheWidgetSets)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    ASSERT_NE(coGetWidgetGroup().m_Register, nullptr);
    coGetWidgetGroup().m_Register();
    // Every program that registers its classes can make the twelve widget classes from their TYPE.
    for (int32_t type = 0; type < 12; ++type)
        EXPECT_NE(qoGetWidgetCreator(type), nullptr) << type;
    const auto& classes = manager->GetClasses();
    // The count is exact and covers the whole list, so a widget set that is added or dropped
    // changes this number.
    EXPECT_EQ(classes.size(), 13u);
    // RegisterProperties returns the set itself, so the search goes by address and not by name.
    EXPECT_NE(std::find(classes.begin(), classes.end(), qoWidget::RegisterProperties()), classes.end());
    EXPECT_NE(std::find(classes.begin(), classes.end(), qoWidgetButton::RegisterProperties()), classes.end());
    qpPropertyManager::Stop();
}

// The form of the compiler's date: "Apr  7 2006".
bool IsBuildDateForm(const std::string& date)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, which keeps the fixed positions read here and below inside the
    // string. In "Apr  7 2006" the blanks that part the fields stand at 3 and 6, and the year
    // fills 7 to 10.
    if (date.size() != 11 || date[3] != ' ' || date[6] != ' ')
        return false;
    bool month = false;
    for (const char* name : months)
        month = month || date.compare(0, 3, name) == 0;
    // A day below 10 has a blank in place of its first digit, so "Apr  7" passes while a leading
    // zero does not. This checks the form, not the calendar: a day of 39 would pass.
    const bool day = (date[4] == ' ' || (date[4] >= '1' && date[4] <= '3')) && date[5] >= '0' && date[5] <= '9';
    bool year = true;
    for (int i = 7; i < 11; ++i)
        year = year && date[i] >= '0' && date[i] <= '9';
    return month && day && year;
}

TEST(coRegister, TheBuildDateHasTheCompilersForm)
{
    EXPECT_TRUE(IsBuildDateForm(coRegister::GetBuildDate())) << coRegister::GetBuildDate();
    EXPECT_TRUE(IsBuildDateForm("Apr  7 2006"));
    // This text has 12 characters, so the length test already refuses it.
    EXPECT_FALSE(IsBuildDateForm("Apr 07 2006x"));
}

// Catches the reports of the information code (the version line) with their source and line.
class coInfoCatch
{
public:
    // One caught report, with file and message copied into strings, so that it can be read after
    // the call that reported it has returned.
    struct Report
    {
        std::string m_File;
        int32_t m_Line;
        std::string m_Message;
    };

    // The reports are static and outlive the object, so they are cleared first; otherwise a test
    // would count the reports of the one before. SetHandler returns the handler it replaces, which
    // is kept for the destructor.
    coInfoCatch()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetHandler({wdMSG_INFO, "Info", Record});
    }
    // Puts the former handler back. Each test declares the catch before it registers, so the
    // handler is in place when the version line is written and is removed however the test ends.
    ~coInfoCatch() { qkErrorManager::Get()->SetHandler({wdMSG_INFO, "Info", m_Previous}); }
    // A copy would put the former handler back a second time, perhaps while another catch is
    // active, so copying is ruled out.
    coInfoCatch(const coInfoCatch&) = delete;
    coInfoCatch& operator=(const coInfoCatch&) = delete;

    const std::vector<Report>& Reports() const { return s_Reports; }

private:
    // The handler is a plain function pointer with no object behind it, which is why this function
    // and the data it fills are static. A null file name becomes an empty string, as a std::string
    // must not be built from null.
    static bool Record(const qkErrorInfo& info)
    {
        const qpPropertyManager* manager = qpPropertyManager::Get();
        // Notes how many classes were registered at the moment of the report, which later shows
        // where in the start-up the line was written. With no manager it stores the largest size_t
        // value.
        s_ClassesAtReport = manager != nullptr ? manager->GetClasses().size() : size_t(-1);
        s_Reports.push_back({info.m_File != nullptr ? info.m_File : "", info.m_Line, info.m_Message});
        return true;
    }

public:
    // Overwritten by each report, so it belongs to the latest one. The constructor does not reset
    // it.
    static inline size_t s_ClassesAtReport = 0;

private:
    static inline std::vector<Report> s_Reports;
    qkErrorHandler m_Previous = nullptr;
};

TEST(coRegister, TheClassListHoldsTheRegisteredClassesInOrderAndTheValueTypesAreKnown)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    qpPropertyManager* manager = qpPropertyManager::Get();
    ASSERT_NE(manager, nullptr);
    // Every game class that exists is in the list, after the engine groups' classes and before the widgets'.
    uint32_t count = 0;
    const coClassEntry* classes = coGetGameClasses(count);
    // Counts the entries that have a register function; entries still without one add no class and
    // must not be expected.
    size_t built = 0;
    for (uint32_t i = 0; i < count; ++i)
        built += classes[i].m_Register != nullptr ? 1 : 0;
    // At the time of the version line the list already holds at least as many classes as there are
    // filled game entries. The next check bounds the same number from above, so the size_t(-1)
    // noted when there is no manager cannot slip through.
    EXPECT_GE(coInfoCatch::s_ClassesAtReport, built);
    EXPECT_GE(manager->GetClasses().size(), coInfoCatch::s_ClassesAtReport);

    // From here on count is the number of variable factories, no longer that of the game classes.
    const qpVariableFactoryEntry* types = qpGetVariableFactories(count);
    ASSERT_GT(count, 0u);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each known type name must yield a new variable. The caller owns it and frees it with
        // qkDELETE.
        qpVariable* variable = manager->CreateVariable(types[i].m_Name);
        EXPECT_NE(variable, nullptr) << types[i].m_Name;
        qkDELETE(variable);
    }
    // An unknown type name gives null, so callers have to test the result.
    EXPECT_EQ(manager->CreateVariable("NoSuchType"), nullptr);

    coRegister::StopLibrary();
    EXPECT_EQ(qpPropertyManager::Get(), nullptr);
    // StopLibrary also takes the profiler down, so it is started again for the tests that follow
    // in the same process.
    qkProbase::Init();
}

// The construction panel's leaf is declared before the prototypes, so every prototype's table holds it under
// "ENTITY/Leaf" from the start, with no panel made yet.
TEST(coRegister, ThePrototypesTableTakesInTheConstructionLeafAtStartUp)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    qpPropertySet<proPrototype>* prototypes = proPrototype::GetPropertyTable();
    ASSERT_NE(prototypes, nullptr);
    EXPECT_NE(prototypes->FindProperty("ENTITY/Leaf"), nullptr);
    // The path has one more level: the leaf's own properties are found through the prototype's
    // table too, not just the leaf as a whole.
    EXPECT_NE(prototypes->FindProperty("ENTITY/Leaf/OrderPanel"), nullptr);
    coRegister::StopLibrary();
    qkProbase::Init();
}

TEST(coRegister, TheVersionLineIsLoggedOnce)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    // An assertion, because the next line reads the first report and needs it to exist. The exact
    // count also shows that registration reports nothing else under this code.
    ASSERT_EQ(infos.Reports().size(), 1u);
    const coInfoCatch::Report& report = infos.Reports()[0];
    EXPECT_EQ(report.m_Message, std::string("[VERSION] 1.01 - ") + coRegister::GetBuildDate());
    // The source is a bare name without folder or extension, and the line number is compared
    // exactly, so both are part of the expected report.
    EXPECT_EQ(report.m_File, "coRegister");
    EXPECT_EQ(report.m_Line, 265);
    coRegister::StopLibrary();
    qkProbase::Init();
}

// The registration seeds the project's generator, never the C library's: with a seed injected, the draws that
// follow are the classic sequence of that seed.
TEST(coRegister, RegistrationSeedsTheProjectsGenerator)
{
    // Makes the next seeding use 1 in place of a changing value, so the draws can be foretold.
    qkSetRandomSeedForTests(true, 1);
    // Puts the generator in another state first. If registration did not seed it again, the draws
    // below would follow from 12345 and the test would fail.
    qkGetRandom().Seed(12345);
    coRegister::RegisterClasses();
    // The classic step multiplies the seed by 214013 and adds 2531011. From seed 1 this gives
    // 2745024, and shifting that right by 16 bits leaves 41.
    EXPECT_EQ(qkGetRandom().Next(), 41);
    EXPECT_EQ(qkGetRandom().Next(), 18467);
    coRegister::StopLibrary();
    // The injected seed is global and has to be switched off, or later tests in this process would
    // be seeded with it too.
    qkSetRandomSeedForTests(false, 0);
    qkProbase::Init();
}

TEST(coRegister, TheTenCategoryNamesAppearInTheMemoryReport)
{
    static const char* const names[] = {"_ENTITY",  "_ENVIRONMENT", "_GAMEMODE",   "_GENERAL", "_PROTOTYPE",
                                        "_SAYNETE", "_SECTOR",      "_SIMULATION", "_TERRAIN", "_UNIT"};
    coRegister::NameMemoryCategories();
    // A row is written only for a category in use.
    std::vector<void*> blocks;
    // One block of 16 bytes in each of the categories 1 to 10 puts all ten rows into the report.
    for (uint32_t category = 1; category <= 10; ++category)
        blocks.push_back(qkMALLOC(category, 16));
    std::vector<char> text(1 << 16);
    const size_t length = qkMemWriteTables(*qkMem::Get(), text.data(), text.size());
    // A length below the buffer's size shows that the report fitted, so a name missing below is
    // not the result of a cut text.
    ASSERT_LT(length, text.size());
    // The report is copied by its length, and the blocks can be freed before it is searched.
    const std::string report(text.data(), length);
    for (void* block : blocks)
        qkFREE(block);
    for (const char* name : names)
        EXPECT_NE(report.find(name), std::string::npos) << name;
}

// "<temp>/bin" is the program's folder and "<temp>/data" its data folder; the test owns the archive table.
class coRegisterStartTest : public fwkFolderTest
{
protected:
    // The base class goes first because m_Folder comes from it. The current folder is then set to
    // bin, since the start-up finds its data and save folders relative to where the program runs.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "bin");
        fs::create_directories(m_Folder / "data");
        fs::current_path(m_Folder / "bin");
        // Made before the test body, so that it exists when StartLibrary meets the archives in the
        // data folder.
        m_Archives = std::make_unique<qkFileZipDirTable>();
    }
    // Undoes the set-up in reverse: the library stops first, then the archive table goes, then the
    // base class cleans up. The stop runs even when the body has stopped the library already or
    // ended early on a failed assertion, so it must bear being called again.
    void TearDown() override
    {
        coRegister::StopLibrary();
        // The rest of the process profiles again.
        qkProbase::Init();
        m_Archives.reset();
        fwkFolderTest::TearDown();
    }

    std::unique_ptr<qkFileZipDirTable> m_Archives;
};

TEST_F(coRegisterStartTest, StartMakesTheServicesAndStopFreesThemOnce)
{
    ASSERT_TRUE(coRegister::StartLibrary());
    // The save folder is made by the start-up, next to bin and not inside it; SetUp made just bin
    // and data.
    EXPECT_TRUE(fs::is_directory(m_Folder / "save"));
    EXPECT_NE(cVirtualTable::Get(), nullptr);
    EXPECT_NE(wdWorkFolder::Get(), nullptr);
    EXPECT_NE(cLinkTable::Get(), nullptr);
    EXPECT_NE(coGetToolString(0), nullptr);
    EXPECT_NE(coGetToolUniString(9), nullptr);
    EXPECT_TRUE(fs::exists(m_Folder / "bin" / "virtual.vit"));

    coRegister::StopLibrary();
    // After the stop the accessors must give null and not an address of something freed, since
    // other code tests them to learn whether a service exists.
    EXPECT_EQ(cVirtualTable::Get(), nullptr);
    EXPECT_EQ(wdWorkFolder::Get(), nullptr);
    EXPECT_EQ(cLinkTable::Get(), nullptr);
    EXPECT_EQ(coGetToolString(0), nullptr);
    // The profiler is down; the library's shutdown at the end of this process finds no root to free again.
    EXPECT_EQ(qkProbase::GetRoot(), nullptr);
    // A second shutdown of the profiler must find nothing to free and leave the root null.
    qkProbase::Shutdown();
    EXPECT_EQ(qkProbase::GetRoot(), nullptr);
}

// The start of the core services seeds the project's generator again.
TEST_F(coRegisterStartTest, StartSeedsTheProjectsGeneratorAgain)
{
    qkSetRandomSeedForTests(true, 7);
    // A state that differs from seed 7, so that the comparison fails if StartLibrary leaves the
    // generator alone.
    qkGetRandom().Seed(12345);
    ASSERT_TRUE(coRegister::StartLibrary());
    // A separate generator with the injected seed. Its first draw equals that of the global one
    // only if nothing has drawn a number between the seeding and the end of the start.
    qkRandom reference(7);
    EXPECT_EQ(qkGetRandom().Next(), reference.Next());
    qkSetRandomSeedForTests(false, 0);
}

TEST_F(coRegisterStartTest, ASecondStartLeavesOneLinkTable)
{
    ASSERT_TRUE(coRegister::StartLibrary());
    // Kept for the null check alone. The second start frees this table, so it must not be used
    // afterwards, and comparing addresses would prove nothing, as a new table may get the same
    // one.
    cLinkTable* first = cLinkTable::Get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(coRegister::StartLibrary());
    EXPECT_NE(cLinkTable::Get(), nullptr); // the first is freed (the sanitizer sees a leak otherwise)
}

// A frame window object that notes, when it goes, which of the services that StopLibrary frees still exist.
class StoppedFrame : public fvEditorFrameWnd
{
public:
    // Runs inside StopLibrary and looks at each service at that moment. A service already gone
    // would give null here, so the flags record the order of the shutdown.
    ~StoppedFrame() override
    {
        s_Destroyed = true;
        s_VirtualTableWasThere = cVirtualTable::Get() != nullptr;
        s_LinkTableWasThere = cLinkTable::Get() != nullptr;
        s_ToolStringsWereThere = coGetToolString(0) != nullptr;
        s_TabManagerWasThere = tbmTabManager::Get() != nullptr;
    }
    // The flags are static because the test reads them after the object is gone.
    static inline bool s_Destroyed = false;
    static inline bool s_VirtualTableWasThere = false;
    static inline bool s_LinkTableWasThere = false;
    static inline bool s_ToolStringsWereThere = false;
    static inline bool s_TabManagerWasThere = false;
};

TEST_F(coRegisterStartTest, StopDestroysTheFrameObjectFirstThenTheFrameModuleAndTheTabManager)
{
    // Set before the frame is started, so that the test needs no real display. It stays set for
    // the rest of the process.
    setenv("VH_WINDOW", "headless", 1);
    ASSERT_TRUE(coRegister::StartLibrary());
    fwkFrameWnd::SetRequestedMode(640, 480, 32, false);
    // StaticIgnite returns 0 on success and another number for a failure, such as the 4 in the
    // next test. The requested mode has to be set before this call.
    ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
    tbmCreate();
    ASSERT_NE(tbmTabManager::Get(), nullptr);
    // The flag would still be true from an earlier run in the same process, and the check below
    // could then pass without a destruction.
    StoppedFrame::s_Destroyed = false;
    // The object is created with qkNEW and not deleted by the test: the frame module takes it over
    // and StopLibrary destroys it.
    fwkFrameWnd::SetFrameObject(qkNEW(0, StoppedFrame));
    // The program ends without its static shutdown: the module's shutdown takes down what is left.
    coRegister::StopLibrary();

    EXPECT_TRUE(StoppedFrame::s_Destroyed);
    // The four services were still there while the frame object was destroyed, so its destructor
    // may use them. The checks after these show that the stop then removed the frame, the engine
    // and the tab manager.
    EXPECT_TRUE(StoppedFrame::s_VirtualTableWasThere);
    EXPECT_TRUE(StoppedFrame::s_LinkTableWasThere);
    EXPECT_TRUE(StoppedFrame::s_ToolStringsWereThere);
    EXPECT_TRUE(StoppedFrame::s_TabManagerWasThere);
    EXPECT_EQ(fwkFrameWnd::GetFrameObject(), nullptr);
    EXPECT_FALSE(fwkFrameWnd::IsIgnited());
    EXPECT_EQ(fwkFrameWnd::GetMainWindow(), nullptr);
    EXPECT_EQ(qgEngineDx::Get(), nullptr);
    EXPECT_EQ(tbmTabManager::Get(), nullptr);
    // users.ini keeps the tab manager's window place, as its destruction writes it.
    EXPECT_TRUE(fs::exists(m_Folder / "bin" / "users.ini"));
}

TEST_F(coRegisterStartTest, AStartUpThatFailedHalfWayIsTakenDownByTheStop)
{
    setenv("VH_WINDOW", "headless", 1);
    ASSERT_TRUE(coRegister::StartLibrary());
    pfNullMachine refusing = pfDefaultNullMachine();
    // The null machine now refuses to create its device, which makes the start of the frame fail
    // part of the way through.
    refusing.m_Control->m_CreateResult = pfD3DERR_NOTAVAILABLE;
    // The engine is created ahead of StaticIgnite, so that the start-up meets the refusing machine
    // and not the default one.
    qgEngineDx::Create()->UseNullMachine(refusing);
    fwkFrameWnd::SetRequestedMode(640, 480, 32, false);
    ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 4);
    // The failed start leaves its main window behind. That is the state this test wants: the stop
    // has to clear away what a half-finished start has made.
    EXPECT_NE(fwkFrameWnd::GetMainWindow(), nullptr);
    // Leaves one message undelivered, so that the stop has something to discard. It must empty the
    // stack and report exactly one message left.
    fwkFrameWnd::PostFrameMessage(7, 0, "left behind");
    coRegister::StopLibrary();
    EXPECT_EQ(fwkFrameWnd::GetMainWindow(), nullptr);
    EXPECT_EQ(fwkFrameWnd::GetFrameMessageCount(), 0u);
    EXPECT_EQ(qgEngineDx::Get(), nullptr);
    EXPECT_EQ(m_Reports.CountContaining("message stack is not empty (1 message left)"), 1u);
}

TEST_F(coRegisterStartTest, AfterTheStaticShutdownTheStopHasNothingOfTheFrameLeft)
{
    setenv("VH_WINDOW", "headless", 1);
    ASSERT_TRUE(coRegister::StartLibrary());
    fwkFrameWnd::SetRequestedMode(640, 480, 32, false);
    const vhKeptHooks kept;
    // Static, because the hooks below are lambdas without captures and can reach no local variable
    // of the test.
    static int s_VideoStops = 0;
    // A static is initialised once per process, so it is set to 0 by hand for the case that the
    // test is run repeatedly.
    s_VideoStops = 0;
    wdGetProgramHooks().m_StartVideo = [] {};
    wdGetProgramHooks().m_StopVideo = [] { ++s_VideoStops; };
    ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
    fwkFrameWnd::StaticShutdown();
    // The static shutdown stops the video once. The same count after two further calls of
    // StopLibrary shows that neither of them stops it again.
    EXPECT_EQ(s_VideoStops, 1);
    coRegister::StopLibrary();
    // A second stop finds nothing at all.
    coRegister::StopLibrary();
    EXPECT_EQ(s_VideoStops, 1);
}

TEST_F(coRegisterStartTest, ACorruptArchiveFailsTheStart)
{
    // The file has to be written before the start, because the archives are opened while
    // StartLibrary runs.
    Write("data/Broken.pak", "this is no archive");
    EXPECT_FALSE(coRegister::StartLibrary());
    EXPECT_EQ(m_Reports.CountContaining("is corrupt"), 1u);
    // A failed start must leave neither table behind, though the test has not yet called
    // StopLibrary; TearDown does that afterwards.
    EXPECT_EQ(cLinkTable::Get(), nullptr);
    EXPECT_EQ(cVirtualTable::Get(), nullptr);
}

// The descriptor of each game class that is built, by the class's name: a class whose getter is put in at
// another class's entry, or that is built without being named here, breaks the test below.
qpBasePropertySet* ExpectedDescriptorOf(const char* name)
{
    // The names are C strings from another table, so their characters are compared; comparing the
    // pointers would test addresses. Each branch calls the getter of the named class, which gives
    // the address to look for in the manager's list.
    if (std::strcmp(name, "proScenePrototype") == 0)
        return proScenePrototype::GetPropertySet();
    if (std::strcmp(name, "proPrototype") == 0)
        return proPrototype::GetPropertyTable();
    if (std::strcmp(name, "smoMobilierLMInfo") == 0)
        return smoMobilierLMInfo::GetPropertySet();
    if (std::strcmp(name, "simCity") == 0)
        return simCity::GetPropertyTable();
    if (std::strcmp(name, "simCitoyen") == 0)
        return simCitoyen::GetPropertyTable();
    if (std::strcmp(name, "simPlayer") == 0)
        return simPlayer::GetPropertyTable();
    if (std::strcmp(name, "gmoLeaf") == 0)
        return gmoLeaf::GetPropertyTable();
    // This entry's descriptor comes from entBaseDescriptor, a class apart from the one the entry
    // names.
    if (std::strcmp(name, "entBase") == 0)
        return entBaseDescriptor::Get();
    if (std::strcmp(name, "entBuilding") == 0)
        return entBuilding::GetPropertyTable();
    if (std::strcmp(name, "entStanding") == 0)
        return entStanding::GetPropertyTable();
    if (std::strcmp(name, "simFunctionRef") == 0)
        return simFunctionRef::GetPropertyTable();
    if (std::strcmp(name, "simCityLandscapeParam") == 0)
        return simCityLandscapeParam::GetPropertyTable();
    if (std::strcmp(name, "cSimParameters") == 0)
        return cSimParameters::GetPropertyTable();
    if (std::strcmp(name, "EnvBonusSpecificToLevel") == 0)
        return EnvBonusSpecificToLevel::GetPropertyTable();
    if (std::strcmp(name, "SpecificLevelSettings") == 0)
        return SpecificLevelSettings::GetPropertyTable();
    if (std::strcmp(name, "srdRoadBridgePatternElt") == 0)
        return srdRoadBridgePatternElt::GetPropertySet();
    if (std::strcmp(name, "srdRoadBridgePattern") == 0)
        return srdRoadBridgePattern::GetPropertySet();
    if (std::strcmp(name, "simTransmitter") == 0)
        return simTransmitter::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterJob") == 0)
        return simTransmitterJob::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterCulture") == 0)
        return simTransmitterCulture::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterActivity") == 0)
        return simTransmitterActivity::GetPropertyTable();
    if (std::strcmp(name, "simBuilding") == 0)
        return simBuilding::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterAction") == 0)
        return simTransmitterAction::GetPropertyTable();
    if (std::strcmp(name, "simDemography") == 0)
        return simDemography::GetPropertyTable();
    if (std::strcmp(name, "simScoringObj_Culture") == 0)
        return simScoringObj_Culture::GetPropertyTable();
    if (std::strcmp(name, "simScoringObj_BuildingCategory") == 0)
        return simScoringObj_BuildingCategory::GetPropertyTable();
    if (std::strcmp(name, "simScoringObj_BuildingPrototype") == 0)
        return simScoringObj_BuildingPrototype::GetPropertyTable();
    if (std::strcmp(name, "simScoringObj_Satisfaction") == 0)
        return simScoringObj_Satisfaction::GetPropertyTable();
    if (std::strcmp(name, "simScoringObjectiveParam") == 0)
        return simScoringObjectiveParam::GetPropertyTable();
    if (std::strcmp(name, "simScoringObjectiveCat") == 0)
        return simScoringObjectiveCat::GetPropertyTable();
    if (std::strcmp(name, "simScoringVictory") == 0)
        return simScoringVictory::GetPropertyTable();
    if (std::strcmp(name, "simScoringVictoryPack") == 0)
        return simScoringVictoryPack::GetPropertyTable();
    if (std::strcmp(name, "simScoringVictoryPackDefault") == 0)
        return simScoringVictoryPackDefault::GetPropertyTable();
    if (std::strcmp(name, "simEmpruntManager") == 0)
        return simEmpruntManager::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterTourism") == 0)
        return simTransmitterTourism::GetPropertyTable();
    if (std::strcmp(name, "simTransmitterHotel") == 0)
        return simTransmitterHotel::GetPropertyTable();
    if (std::strcmp(name, "simMediaReportRequest") == 0)
        return simMediaReportRequest::GetPropertyTable();
    if (std::strcmp(name, "envDayEffect") == 0)
        return envDayEffect::GetPropertySet();
    if (std::strcmp(name, "genCameraOptionGraph") == 0)
        return genCameraOptionGraph::GetPropertyTable();
    if (std::strcmp(name, "genCameraEx") == 0)
        return genCameraEx::GetPropertySet();
    if (std::strcmp(name, "genCameraParams") == 0)
        return genCameraParams::GetPropertyTable();
    if (std::strcmp(name, "qkBenchmark") == 0)
        return qkBenchmark::GetPropertyTable();
    if (std::strcmp(name, "genQualitySettings") == 0)
        return genQualitySettings::GetPropertyTable();
    if (std::strcmp(name, "genPerformanceRating") == 0)
        return genPerformanceRating::GetPropertyTable();
    if (std::strcmp(name, "genModuleOptionGraph") == 0)
        return genModuleOptionGraph::GetPropertyTable();
    // The entry's name and the class differ here: genListenerSpecs is described by
    // genListenerParams.
    if (std::strcmp(name, "genListenerSpecs") == 0)
        return genListenerParams::GetPropertyTable();
    if (std::strcmp(name, "genListener") == 0)
        return genListener::GetPropertyTable();
    if (std::strcmp(name, "genModuleSound") == 0)
        return genModuleSound::GetPropertyTable();
    // Reached by a filled entry without a branch above, as tcWaterSurface and tcWaterModule would
    // be once they are filled. The failure names the entry, and the null result then ends the
    // calling test at its assertion.
    ADD_FAILURE() << name << " is registered but has no expected descriptor in this test";
    return nullptr;
}

} // namespace

// Every entry that has its function registers its own class's descriptor, once, and the descriptors stand in
// the manager's class list in the order of their entries.
TEST(coRegister, EachBuiltEntryRegistersItsOwnDescriptorInTheEntriesOrder)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    qpPropertyManager* manager = qpPropertyManager::Get();
    ASSERT_NE(manager, nullptr);
    const qkVector<qpBasePropertySet*>& classes = manager->GetClasses();
    uint32_t count = 0;
    const coClassEntry* entries = coGetGameClasses(count);
    size_t previousAt = 0, built = 0;
    const char* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Entries without a function register nothing and have no place in the list, so they are
        // left out of the order as well.
        if (entries[i].m_Register == nullptr)
            continue;
        ++built;
        // Asked for after RegisterClasses has run, so the getter has to hand back the set that is
        // already registered.
        qpBasePropertySet* expected = ExpectedDescriptorOf(entries[i].m_Name);
        ASSERT_NE(expected, nullptr);
        // The size of the list stands for "not found", as no valid index can equal it. The search
        // goes on after a match in order to count duplicates.
        size_t at = classes.size(), found = 0;
        for (size_t k = 0; k < classes.size(); ++k)
            if (classes[k] == expected)
            {
                at = k;
                ++found;
            }
        EXPECT_EQ(found, 1u) << entries[i].m_Name;
        ASSERT_LT(at, classes.size()) << entries[i].m_Name;
        // The first filled entry has no predecessor to compare with. After that each place must be
        // strictly greater, though not adjacent: sets of other origin may stand between two
        // entries.
        if (previous != nullptr)
        {
            EXPECT_GT(at, previousAt) << entries[i].m_Name << " comes before " << previous;
        }
        previous = entries[i].m_Name;
        previousAt = at;
    }
    // With fewer than two filled entries the order would never have been compared, and the test
    // would pass without showing anything.
    EXPECT_GE(built, 2u);
    coRegister::StopLibrary();
    qkProbase::Init();
}

// The prototypes' descriptor is built by its getter at registration and owned by the manager once, although
// the getter registers the set it builds and the start-up hands it in again.
TEST(coRegister, ThePrototypeDescriptorIsRegisteredOnce)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    qpPropertyManager* manager = qpPropertyManager::Get();
    ASSERT_NE(manager, nullptr);
    // This call comes after the registration and must return the same set, not build a second one.
    qpBasePropertySet* table = proPrototype::GetPropertyTable();
    ASSERT_NE(table, nullptr);
    size_t found = 0;
    // Counts matches by address over the whole list: 0 would mean the set was never registered, 2
    // that the getter and the start-up had both added it.
    for (qpBasePropertySet* set : manager->GetClasses())
        found += set == table ? 1 : 0;
    EXPECT_EQ(found, 1u);
    EXPECT_NE(table->FindProperty("ENTITY/EntityClassName"), nullptr);
    coRegister::StopLibrary();
    // The manager owned the descriptor, so it is gone with the stop. GetExisting is asked because
    // GetPropertyTable would build a new one.
    EXPECT_EQ(proPrototypeDescriptor::GetExisting(), nullptr);
    qkProbase::Init();
}

// The scene record's descriptor is registered at its place: before the prototype's, which comes eight entries
// later, and once, although its getter registers the set it builds.
TEST(coRegister, TheSceneDescriptorIsRegisteredOnceBeforeThePrototypes)
{
    coInfoCatch infos;
    coRegister::RegisterClasses();
    qpPropertyManager* manager = qpPropertyManager::Get();
    ASSERT_NE(manager, nullptr);
    qpBasePropertySet* scene = proScenePrototype::GetPropertySet();
    qpBasePropertySet* prototype = proPrototype::GetPropertyTable();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(prototype, nullptr);
    const qkVector<qpBasePropertySet*>& classes = manager->GetClasses();
    // Both places start at the size of the list, which means "not found". A missing scene set then
    // fails the comparison, since no index is greater than the size.
    size_t sceneAt = classes.size(), prototypeAt = classes.size(), found = 0;
    for (size_t i = 0; i < classes.size(); ++i)
    {
        if (classes[i] == scene)
        {
            sceneAt = i;
            ++found;
        }
        if (classes[i] == prototype)
            prototypeAt = i;
    }
    EXPECT_EQ(found, 1u);
    EXPECT_LT(sceneAt, prototypeAt);
    // Needed beside the comparison: with the prototype's set missing, its place would be the size
    // of the list, and any scene index would count as coming before it.
    ASSERT_LT(prototypeAt, classes.size());
    EXPECT_NE(scene->FindProperty("PuppetDefined"), nullptr);
    coRegister::StopLibrary();
    qkProbase::Init();
}
