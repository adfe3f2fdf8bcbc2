// Tests of the selection manager over the sample overlay, driven through the unit selection as the game selects:
// which panel each kind of entity opens, a burning building keeping the open panel, the half-second refresh of
// game time (at once first, never while paused), the road panel, an entity leaving the world, the
// destruction cost in the button's hint, the titles' address and the sample city hall's services panel.
#include "gmoSelectionManager.h"
#include "entBuilding.h"
#include "entDecor.h"
#include "entHelicoInst.h"
#include "entHelicoType.h"
#include "entHotel.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entStanding.h"
#include "gmoSelectionDecor.h"
#include "gmoSelectionHotel.h"
#include "gmoSelectionIndustrie.h"
#include "gmoSelectionPanel.h"
#include "gmoSelectionServices.h"
#include "gmoSelectionUtilities.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qpPropertyManager.h"
#include "simCitoyen.h"
#include "simCulture.h"
#include "simPlayerManager.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"
#include "srdMeshSegment.h"
#include "uniSelectionModule.h"
#include "uniUnitHooks.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kRoots[] = {"BOX_INTERFACE_HABITATION", "BOX_INTERFACE_HOTEL",    "BOX_INTERFACE_INDUSTRIE",
                              "BOX_INTERFACE_UTILITIES",  "BOX_INTERFACE_SERVICES", "BOX_INTERFACE_ITEM_DECORS",
                              "BOX_INTERFACE_ROAD",       "BOX_INTERFACE_CARPET"};

class gmoSelectionManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Manager = gmoSelectionManager::Get();
        ASSERT_NE(m_Manager, nullptr);
        m_Selection = std::make_unique<uniSelectionModule>(nullptr);
        m_Plant.m_MonthFigures[4] = 50.0f;
        m_Plain.m_DestructionCost = 120.4f;
    }
    void TearDown() override
    {
        m_Selection.reset();
        m_Ui.Stop();
    }
    void Select(entBase* entity)
    {
        m_Selection->SetSelected(entity);
        m_Ui.Frames(1);
    }
    // The roots shown, by name.
    std::string Shown() const
    {
        std::string shown;
        for (const char* root : kRoots)
            if (m_Ui.IsVisible(root))
                shown += std::string(shown.empty() ? "" : " ") + root;
        return shown;
    }

    vhUiDriver m_Ui;
    gmoSelectionManager* m_Manager = nullptr;
    std::unique_ptr<uniSelectionModule> m_Selection;
    proPrototype m_Plant;
    proPrototype m_Plain;
    entStanding m_House;
    entHotel m_Hotel;
    entDecor m_Decor;
    entBuilding m_Building;
};

} // namespace

TEST_F(gmoSelectionManagerTest, EachKindOfEntityOpensItsPanelAloneAndDecorationComesFirst)
{
    entDecor producingDecor;
    producingDecor.SetPrototype(&m_Plant, false);
    entStanding producingHouse;
    producingHouse.SetPrototype(&m_Plant, false);
    m_House.SetPrototype(&m_Plain, false);
    const struct Case
    {
        const char* m_Name;
        entBase* m_Entity;
        const char* m_Shown;
    } cases[] = {
        {"a house", &m_House, "BOX_INTERFACE_HABITATION"},
        {"a hotel", &m_Hotel, "BOX_INTERFACE_HOTEL"},
        {"a decoration", &m_Decor, "BOX_INTERFACE_ITEM_DECORS"},
        {"a decoration whose prototype makes electricity", &producingDecor, "BOX_INTERFACE_ITEM_DECORS"},
        {"a house whose prototype makes electricity", &producingHouse, "BOX_INTERFACE_UTILITIES"},
        // Nothing matches a plain building without jobs: the last panel stays.
        {"a building without jobs", &m_Building, "BOX_INTERFACE_UTILITIES"},
        {"the selection ended", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        Select(c.m_Entity);
        EXPECT_EQ(Shown(), c.m_Shown) << c.m_Name;
    }
}

TEST_F(gmoSelectionManagerTest, ABurningBuildingKeepsThePanelThatWasOpen)
{
    Select(&m_House);
    ASSERT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
    m_Hotel.StartFire();
    Select(&m_Hotel);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
    EXPECT_EQ(m_Manager->GetCurrentEntity(), &m_Hotel);
}

TEST_F(gmoSelectionManagerTest, TheOpenPanelIsRefreshedEveryHalfSecondOfGameTimeAndNeverWhilePaused)
{
    Select(&m_House);
    // Every frame of 40 ms adds to the accumulator; the frame that takes it past 500 refreshes and empties it.
    int64_t expected = m_Manager->GetRefreshAccumulator();
    ASSERT_LE(expected, 500);
    uint32_t refreshes = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        m_Ui.Frames(1);
        expected += 40;
        if (expected > 500)
        {
            expected = 0;
            ++refreshes;
        }
        ASSERT_EQ(m_Manager->GetRefreshAccumulator(), expected) << "frame " << frame;
    }
    EXPECT_EQ(refreshes, 3u) << "1600 ms of game time";
    EXPECT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
    // Paused, game time stands still: no refresh whatever the frames.
    m_Ui.GetClock()->SetSpeed(0, true);
    m_Ui.Frames(50);
    EXPECT_EQ(m_Manager->GetRefreshAccumulator(), expected);
    m_Ui.GetClock()->SetSpeed(1, true);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
}

TEST_F(gmoSelectionManagerTest, TheFirstRefreshAfterTheInitActsAtOnceEvenWhilePaused)
{
    Select(&m_House);
    m_Ui.GetClock()->SetSpeed(0, true);
    m_Manager->Init();
    EXPECT_EQ(m_Manager->GetRefreshAccumulator(), 501);
    m_Ui.Frames(1);
    EXPECT_EQ(m_Manager->GetRefreshAccumulator(), 0);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
}

TEST_F(gmoSelectionManagerTest, ARoadSegmentOpensTheRoadPanelAndAnEntityLeavingTheWorldClosesEveryPanel)
{
    Select(&m_House);
    uniGetUnitHooks().m_ShowRoadSelection(nullptr);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_ROAD");
    m_Manager->ShowCarpet();
    EXPECT_EQ(Shown(), "BOX_INTERFACE_CARPET");

    Select(&m_Hotel);
    ASSERT_EQ(Shown(), "BOX_INTERFACE_HOTEL");
    // The entity manager removes the hotel: every panel closes and the hotel panel forgets it.
    entGetInterfaceHooks().m_ForgetRemovedEntity(&m_Hotel);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_Manager->GetCurrentEntity(), nullptr);
    EXPECT_EQ(m_Manager->GetOpenPanel(), nullptr);
    EXPECT_EQ(m_Manager->GetHotel()->GetEntity(), nullptr);
    // Another house afterwards opens its panel as usual.
    m_Selection->SetSelected(nullptr);
    Select(&m_House);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_HABITATION");
}

TEST_F(gmoSelectionManagerTest, TheDestructionButtonsHintCarriesTheCostAndEmptiesWhenThePanelCloses)
{
    m_House.SetPrototype(&m_Plain, false);
    Select(&m_House);
    qoWidget* button = qoWidgetManager::Get()->FindWidget("BUT_INT_HABITATION_DESTRUCTION");
    ASSERT_NE(button, nullptr);
    const std::string hint = qkToNarrow(button->GetHint()).c_str();
    EXPECT_EQ(hint.substr(hint.size() - 4), " 120") << hint;
    Select(nullptr);
    EXPECT_TRUE(button->GetHint().IsEmpty());
}

TEST(gmoSelectionUtilitiesEfficiencyTest, TheEfficiencyIsTheWholePercentOfJobsFilled)
{
    const struct
    {
        int32_t m_Workers;
        int32_t m_Jobs;
        int32_t m_Percent;
    } cases[] = {{4, 6, 66}, {1, 3, 33}, {6, 6, 100}, {0, 6, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gmoSelectionUtilities::Efficiency(c.m_Workers, c.m_Jobs), c.m_Percent)
            << c.m_Workers << "/" << c.m_Jobs;
}

TEST_F(gmoSelectionManagerTest, APowerPlantShowsItsElectricityAndAWastePlantWhatItProcesses)
{
    m_Building.SetPrototype(&m_Plant, false);
    Select(&m_Building);
    ASSERT_EQ(Shown(), "BOX_INTERFACE_UTILITIES");
    EXPECT_EQ(m_Ui.Text("BOX_INT_UTILITIES_NBR_TRAVAILLEURS"), "0/0");
    EXPECT_EQ(m_Ui.Text("BOX_INT_UTILITIES_EFFICACITE"), "0%");
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_UTILITIES_PRODUCTION"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_UTILITIES_PROCESSING"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_UTILITIES_PRODUCTION"), "50");
    proPrototype waste;
    waste.m_MonthFigures[6] = 30.0f;
    entBuilding plant;
    plant.SetPrototype(&waste, false);
    Select(&plant);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_UTILITIES_PRODUCTION"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_UTILITIES_PROCESSING"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_UTILITIES_PROCESSING"), "30");
    Select(nullptr);
}

TEST_F(gmoSelectionManagerTest, TheIndustryPanelShowsNoIncomeByWorkerWithoutWorkers)
{
    m_Building.SetPrototype(&m_Plain, false);
    gmoSelectionPanel* industry = m_Manager->GetIndustry();
    ASSERT_NE(industry, nullptr);
    industry->Show(&m_Building);
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_INDUSTRIE"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_INDUSTRIE_NBR_TRAVAILLEURS"), "0/0");
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_INDUSTRIE_BUDGET_TAXES_1_TEXT"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_INDUSTRIE_BUDGET_TAXES_1"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_INDUSTRIE_BUDGET_TOTAL"), "0");
    industry->Show(nullptr);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_INDUSTRIE"));
}

TEST(gmoSelectionServicesEfficiencyTest, TheEfficiencyIsTheBestKindsShareOfItsFullImpact)
{
    simTransmitter transmitter;
    // Kind 3: 20 + 10 by worker, 6 jobs: 80 in full; 4 workers give 60 (75 %). Kind 5: 0 + 5 by worker: 30 in
    // full, 20 with 4 workers (66 %). Kind 7 has no impact at all and counts for nothing.
    transmitter.SetValue(simTransmitter::GroupImpact, 3, 20.0f);
    transmitter.SetValue(simTransmitter::GroupImpactByWorker, 3, 10.0f);
    transmitter.SetValue(simTransmitter::GroupImpactByWorker, 5, 5.0f);
    EXPECT_EQ(gmoSelectionServices::Efficiency(transmitter, 4, 6), 75);
    EXPECT_EQ(gmoSelectionServices::Efficiency(transmitter, 6, 6), 100);
    EXPECT_EQ(gmoSelectionServices::Efficiency(transmitter, 0, 6), 25) << "the base impact alone: 20 of 80";
    // Four workers of five give 80 %.
    simTransmitter staffed;
    staffed.SetValue(simTransmitter::GroupImpactByWorker, 0, 1.0f);
    EXPECT_EQ(gmoSelectionServices::Efficiency(staffed, 4, 5), 80);
    EXPECT_EQ(gmoSelectionServices::Efficiency(simTransmitter(), 4, 5), 0) << "no kind qualifies";
}

// The selection's busy flag, which the camera's zoom actions read, is up while placement runs and down once it
// stops.
TEST_F(gmoSelectionManagerTest, ThePlacingFlagFollowsPlacement)
{
    std::optional<entPosing> own;
    if (entPosing::Get() == nullptr)
        own.emplace();
    entPosing* posing = entPosing::Get();
    ASSERT_NE(posing, nullptr);
    EXPECT_FALSE(m_Manager->IsPlacing());
    posing->StartPosing(9, false);
    EXPECT_TRUE(m_Manager->IsPlacing());
    posing->StopPosing(true, false, false);
    EXPECT_FALSE(m_Manager->IsPlacing());
}

// The services panel of a building that houses a helicopter: the three mode buttons show (GOTO only while
// directed), the current mode's yellow, each click sent as the helicopter edit; GOTO's left press on a house
// gives the helicopter its flight and ends the order mode, which the placing flag follows. Opening the panel on
// a building without a helicopter hides the buttons.
TEST_F(gmoSelectionManagerTest, TheHelicopterButtonsOrderTheServiceBuildingsHelicopter)
{
    std::optional<entIdRegister> own;
    if (entIdRegister::Get() == nullptr)
        own.emplace();
    entIdRegister* ids = entIdRegister::Get();
    const int32_t player =
        int32_t(simPlayerManager::Get() != nullptr ? simPlayerManager::Get()->GetCurrentPlayer() : 0);
    entHelicoType type(entHelicoInst::KIND_POLICE);
    entHelicoInst helicopter;
    helicopter.Link(&type, &m_Building);
    m_Building.SetHelico(&helicopter);
    m_Building.SetPlayerID(player);
    ids->AssignEntityId(&m_Building);
    ids->AssignEntityId(&m_House);
    gmoSelectionServices* services = m_Manager->GetServices();
    services->Show(&m_Building);
    m_Ui.Frames(1);
    const char* const buttons[4] = {"BUT_INT_SERVICES_HELICO_AUTO", "BUT_INT_SERVICES_HELICO_PLAYER",
                                    "BUT_INT_SERVICES_HELICO_WAITBASE", "BUT_INT_SERVICES_HELICO_PLAYER_GOTO"};
    auto shown = [&] {
        std::string names;
        for (const char* button : buttons)
            names += m_Ui.IsVisible(button) ? "1" : "0";
        return names;
    };
    EXPECT_EQ(shown(), "1110");
    EXPECT_TRUE(helicopter.IsHighlighted());
    const struct
    {
        int32_t m_Mode;
        const char* m_Shown;
    } clicks[] = {{entHelicoInst::MODE_MANUAL, "1111"},
                  {entHelicoInst::MODE_STAY_AT_BASE, "1110"},
                  {entHelicoInst::MODE_MANUAL, "1111"}};
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.m_Mode);
        services->OrderMode(click.m_Mode);
        EXPECT_EQ(helicopter.GetMode(), click.m_Mode);
        EXPECT_EQ(shown(), click.m_Shown);
    }
    // GOTO: a press beside the houses ends the order mode and orders nothing; one on the house sends the flight.
    static entBase* s_Under = nullptr;
    gmoSelectionServices::SetPicker([](int32_t, int32_t) { return s_Under; });
    services->StartGoto();
    EXPECT_TRUE(m_Manager->IsPlacing());
    services->FinishGoto(10, 10);
    EXPECT_FALSE(m_Manager->IsPlacing());
    EXPECT_TRUE(helicopter.GetOrders().empty());
    s_Under = &m_House;
    services->Show(&m_Building);
    services->StartGoto();
    services->FinishGoto(10, 10);
    EXPECT_FALSE(services->IsOrderingGoto());
    ASSERT_FALSE(helicopter.GetOrders().empty());
    EXPECT_EQ(helicopter.GetOrders().back().m_Type, entHelicoInst::ORDER_ACT);
    gmoSelectionServices::SetPicker(nullptr);
    // Another player's building takes no order.
    m_Building.SetPlayerID(player + 1);
    services->Show(&m_Building);
    services->OrderMode(entHelicoInst::MODE_AUTOMATIC);
    EXPECT_EQ(helicopter.GetMode(), entHelicoInst::MODE_MANUAL);
    // Closed, the helicopter is no longer highlighted; a building without a helicopter shows no button.
    EXPECT_TRUE(helicopter.IsHighlighted());
    services->Show(nullptr);
    EXPECT_FALSE(helicopter.IsHighlighted());
    m_Building.SetHelico(nullptr);
    services->Show(&m_Building);
    EXPECT_EQ(shown(), "0000");
    services->Show(nullptr);
    ids->UnregisterEntity(&m_Building);
    ids->UnregisterEntity(&m_House);
}

namespace {

// The text of a title list's one line.
std::string TitleLine(const qoWidgetListBox* title)
{
    const qoWidgetListBoxLine* line = title->GetNbLines() == 1 ? title->GetLine(0) : nullptr;
    const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
    return cell != nullptr ? std::string(qkToNarrow(cell->GetText()).c_str()) : std::string();
}

} // namespace

// The building panels' title lists: the display name of the prototype, one line (the services panel's for the
// building's own variant); the industry and utilities panels keep the title of a building without culture.
TEST_F(gmoSelectionManagerTest, EachBuildingPanelTitlesItsPrototypeAndAPanelWithoutCultureKeepsItsTitle)
{
    simTransmitterJob job;
    job.m_DominantCulture = 2;
    proPrototype named;
    named.SetName(qkString("works"));
    named.m_TransmitterJob = &job;
    named.m_MonthFigures[4] = 10.0f;
    proPrototype nameless;
    nameless.SetName(qkString("plain"));
    nameless.m_MonthFigures[4] = 10.0f;
    // On a road, so that the services panel's title names the building alone.
    srdMeshSegment road;
    m_Building.SetRoadLink(&road, P3f(0.0f, 0.0f, 0.0f));
    const struct
    {
        gmoSelectionPanel* m_Panel;
        const char* m_Title;
        bool m_NeedsCulture;
    } cases[] = {{m_Manager->GetIndustry(), "BOX_INT_INDUSTRIE_TEXT_TITLE", true},
                 {m_Manager->GetUtilities(), "BOX_INT_UTILITIES_TEXT_TITLE", true},
                 {m_Manager->GetServices(), "BOX_INT_SERVICES_TEXT_TITLE", false},
                 {m_Manager->GetHotel(), "BOX_INT_HOTEL_TEXT_TITLE", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        ASSERT_NE(c.m_Panel, nullptr);
        entBase* entity = c.m_Panel == m_Manager->GetHotel() ? static_cast<entBase*>(&m_Hotel) : &m_Building;
        entity->SetPrototype(&named, false);
        entity->SetVariant(1);
        c.m_Panel->Show(entity);
        const qoWidgetListBox* title = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find(c.m_Title));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetNbLines(), 1);
        EXPECT_EQ(TitleLine(title), "works");
        // Without culture the industry and utilities panels leave the title as it was.
        entity->SetPrototype(&nameless, false);
        c.m_Panel->Show(entity);
        EXPECT_EQ(TitleLine(title), c.m_NeedsCulture ? "works" : "plain");
        c.m_Panel->Show(nullptr);
        entity->SetPrototype(nullptr, false);
    }
    named.m_TransmitterJob = nullptr; // the job record is the test's, not the prototype's
    m_Building.SetRoadLink(nullptr, P3f(0.0f, 0.0f, 0.0f));
}

// The address of a building is its road link: the house and services titles say "%s No Address !" of a building
// reached by no road and name it alone once it is; the workplace panel's title never says it. A refresh with
// the same title leaves the list's line in place.
TEST_F(gmoSelectionManagerTest, TheHouseAndServicesTitlesSayWhenTheBuildingHasNoAddress)
{
    simTransmitter emitter;
    emitter.SetValue(simTransmitter::GroupImpact, 5, 10.0f);
    simTransmitterJob job;
    job.m_DominantCulture = 2;
    proPrototype named;
    named.SetName(qkString("works"));
    named.m_Transmitter = &emitter;
    named.m_TransmitterJob = &job;
    srdMeshSegment road;
    const struct
    {
        gmoSelectionPanel* m_Panel;
        entBuilding* m_Entity;
        const char* m_Title;
        const char* m_WithoutRoad;
    } cases[] = {{m_Manager->GetHouse(), &m_House, "BOX_INT_HABITAT_TEXT_TITLE", "works No Address !"},
                 {m_Manager->GetServices(), &m_Building, "BOX_INT_SERVICES_TEXT_TITLE", "works No Address !"},
                 {m_Manager->GetIndustry(), &m_Building, "BOX_INT_INDUSTRIE_TEXT_TITLE", "works"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        ASSERT_NE(c.m_Panel, nullptr);
        c.m_Entity->SetPrototype(&named, false);
        EXPECT_FALSE(c.m_Entity->HasAddress());
        c.m_Panel->Show(c.m_Entity);
        const qoWidgetListBox* title = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find(c.m_Title));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(TitleLine(title), c.m_WithoutRoad);
        c.m_Entity->SetRoadLink(&road, P3f(10.0f, 20.0f, 0.0f));
        entRoadLink address;
        c.m_Entity->GetAddressRecord(address);
        EXPECT_EQ(address.GetSegment(), &road);
        EXPECT_EQ(address.GetAccessPoint().x, 10.0f);
        c.m_Panel->Refresh();
        EXPECT_EQ(TitleLine(title), "works");
        // The same title again keeps its line: the half-second refresh makes no new widgets for it.
        const qoWidgetListBoxLine* line = title->GetLine(0);
        c.m_Panel->Refresh();
        EXPECT_EQ(title->GetLine(0), line);
        EXPECT_EQ(TitleLine(title), "works");
        c.m_Panel->Show(nullptr);
        c.m_Entity->SetRoadLink(nullptr, P3f(0.0f, 0.0f, 0.0f));
        c.m_Entity->SetPrototype(nullptr, false);
    }
    // An entity that is no building has no road link, so no address.
    EXPECT_FALSE(m_Decor.HasAddress());
    named.m_Transmitter = nullptr;
    named.m_TransmitterJob = nullptr;
}

// The sample city hall is a service building: selected, it opens the services panel, without a destruction
// button, its title saying it stands on no road yet.
TEST_F(gmoSelectionManagerTest, TheSampleCityHallOpensTheServicesPanelWithoutItsDestruction)
{
    const bool started = qpPropertyManager::Get() == nullptr;
    if (started)
    {
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    }
    qpPropertyManager::Get()->RegisterValueTypes();
    proPrototype hall;
    ASSERT_TRUE(hall.LoadXmlFile((std::string(VH_DATA_DIR) + "/DESIGN/Building/Municipal/city_hall.xml").c_str()));
    EXPECT_TRUE(hall.m_IsCityHall);
    m_Building.SetPrototype(&hall, false);
    EXPECT_TRUE(m_Building.IsServiceBuilding());
    Select(&m_Building);
    EXPECT_EQ(Shown(), "BOX_INTERFACE_SERVICES");
    EXPECT_FALSE(m_Ui.IsVisible("BUT_INT_SERVICES_DESTRUCTION"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_SERVICES_PROCUREMENT"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_SERVICES_NBR_TRAVAILLEURS"), "0/0");
    const qoWidgetListBox* title = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("BOX_INT_SERVICES_TEXT_TITLE"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(TitleLine(title).find("No Address !") != std::string::npos, true) << TitleLine(title);
    Select(nullptr);
    EXPECT_EQ(Shown(), "");
    m_Building.SetPrototype(nullptr, false);
    if (started)
        qpPropertyManager::Stop();
}

namespace {

// A school: education from 10 and 2 a worker, three Preppy jobs (two taken) and two Fringe jobs (one taken).
struct School
{
    explicit School(proPrototype& prototype)
    {
        emitter.SetValue(simTransmitter::GroupImpact, 3, 10.0f);
        emitter.SetValue(simTransmitter::GroupImpactByWorker, 3, 2.0f);
        job.SetJobCulture<1>(3);
        job.SetJobCulture<4>(2);
        job.m_TotalJob = 5;
        prototype.m_Transmitter = &emitter;
        prototype.m_TransmitterJob = &job;
        prototype.m_HasTransmitterJob = true;
        prototype.m_MonthFigures[0] = 10.0f;
        prototype.m_MonthFigures[1] = 2.0f;
        prototype.m_MonthFigures[2] = 1.0f;
        prototype.m_MonthFigures[3] = 0.5f;
    }
    void Staff(entBuilding& building)
    {
        building.SetPrototype(&prototypeOf(building), false);
        building.SetInWorld(true);
        building.MakeJobRecord();
        for (int32_t culture : {1, 4, 1})
        {
            citizens.push_back(std::make_unique<simCitoyen>(culture));
            building.GetJobRecord()->AddWorker(citizens.back().get());
        }
    }
    static proPrototype& prototypeOf(entBuilding& building) { return *building.GetPrototype(); }
    simTransmitter emitter;
    simTransmitterJob job;
    std::vector<std::unique_ptr<simCitoyen>> citizens;
};

} // namespace

// A school with workers of two cultures: its education icon, a band a culture stacked from the template's place
// (its jobs and its workers, a worker case holding its citizen), the closing band right under the last, its
// energy by its workers, no benefit (the plant figures in the benefit's place, the destruction button under
// them); with a benefit the figures go under it; a town hall has no destruction button.
TEST_F(gmoSelectionManagerTest, AServiceBuildingShowsItsIconItsCultureBandsItsEnergyAndItsBenefit)
{
    proPrototype prototype;
    School school(prototype);
    m_Building.SetPrototype(&prototype, false);
    school.Staff(m_Building);
    Select(&m_Building);
    ASSERT_EQ(Shown(), "BOX_INTERFACE_SERVICES");
    for (const char* icon : {"PROCUREMENT", "HEALTH", "SAFETY", "EDUCATION", "ENVIRONMENT", "LOISIR"})
        EXPECT_EQ(m_Ui.IsVisible((std::string("BOX_INT_SERVICES_") + icon).c_str()), std::string(icon) == "EDUCATION")
            << icon;
    EXPECT_EQ(m_Ui.Text("BOX_INT_SERVICES_NBR_TRAVAILLEURS"), "3/5");
    EXPECT_EQ(m_Ui.Text("BOX_INT_SERVICES_EFFICACITE"), "80 %");
    EXPECT_EQ(m_Ui.Text("BOX_INT_SERVICES_ELECTRICITY"), "16");
    EXPECT_EQ(m_Ui.Text("BOX_INT_SERVICES_WASTE"), "2");

    const qoWidget* model = m_Ui.Find("BOX_INTERFACE_BANDEAU_SERVICES_BACK2");
    ASSERT_NE(model, nullptr);
    const float top = model->GetY(), height = model->GetHeight();
    const char* const words[] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
    const struct
    {
        int32_t m_Culture, m_Jobs, m_Workers;
        float m_Y;
    } bands[] = {{1, 3, 2, top}, {4, 2, 1, top + height}};
    for (int32_t c = 0; c < 6; ++c)
        if (c != 1 && c != 4)
        {
            EXPECT_FALSE(m_Ui.IsVisible(("BOX_INTERFACE_BANDEAU_SERVICES_BACK2" + std::to_string(c)).c_str())) << c;
        }
    for (const auto& band : bands)
    {
        SCOPED_TRACE(band.m_Culture);
        const std::string index = std::to_string(band.m_Culture);
        const qoWidget* shown = m_Ui.Find(("BOX_INTERFACE_BANDEAU_SERVICES_BACK2" + index).c_str());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsVisibleInTree());
        EXPECT_EQ(shown->GetY(), band.m_Y);
        for (int32_t c = 0; c < 6; ++c)
            EXPECT_EQ(
                m_Ui.IsVisible((std::string("BOX_INT_BAND_SERVICES_CULT_EMPLOYE_ICO_") + words[c] + index).c_str()),
                c == band.m_Culture)
                << words[c];
        const std::string cases = std::string("BOX_INT_BAND_SERVICES_CASE_TRAVAILLEUR_") + words[band.m_Culture];
        for (int32_t j = 0; j < 7; ++j)
        {
            EXPECT_EQ(m_Ui.IsVisible((cases + "_01" + index + std::to_string(j)).c_str()), j < band.m_Jobs) << j;
            const qoWidget* worker = m_Ui.Find((cases + index + std::to_string(j)).c_str());
            ASSERT_NE(worker, nullptr);
            EXPECT_EQ(worker->IsVisibleInTree(), j < band.m_Workers) << j;
            EXPECT_EQ(gmoUserValue::GetPointer(worker, gmoUserKind::Citizen) != nullptr, j < band.m_Workers) << j;
        }
    }
    EXPECT_EQ(m_Ui.Find("BOX_INTERFACE_BANDEAU_SERVICES_BACK3")->GetY(), top + 2 * height);
    const qoWidget* benefit = m_Ui.Find("BOX_INTERFACE_SERVICES_BUDGET_BENEFIT");
    const qoWidget* utilities = m_Ui.Find("BOX_INTERFACE_SERVICES_UTILITIES");
    const qoWidget* destruction = m_Ui.Find("BUT_INT_SERVICES_DESTRUCTION");
    ASSERT_TRUE(benefit != nullptr && utilities != nullptr && destruction != nullptr);
    EXPECT_FALSE(benefit->IsVisibleInTree());
    EXPECT_EQ(utilities->GetY(), benefit->GetY());
    EXPECT_EQ(destruction->GetY(), utilities->GetY() + utilities->GetHeight());
    EXPECT_TRUE(destruction->IsVisibleInTree());

    prototype.m_IncomeMaxByDemography = 100.0f;
    prototype.m_IsCityHall = true;
    Select(nullptr);
    Select(&m_Building);
    EXPECT_TRUE(benefit->IsVisibleInTree());
    EXPECT_EQ(utilities->GetY(), benefit->GetY() + benefit->GetHeight());
    EXPECT_FALSE(destruction->IsVisibleInTree());
    Select(nullptr);
    m_Building.SetPrototype(nullptr, false);
    prototype.m_Transmitter = nullptr;
    prototype.m_TransmitterJob = nullptr;
}

// The service icon: the first of education, health, land, luxury, then safety unless it also procures.
TEST(gmoSelectionServicesIconTest, TheIconIsTheFirstServiceInItsOrder)
{
    const struct
    {
        std::vector<uint32_t> m_Kinds;
        int32_t m_Icon;
    } cases[] = {{{3, 5, 0}, 3}, {{5, 0}, 1}, {{0, 4}, 4}, {{4, 1}, 5}, {{1}, 2}, {{1, 6}, 0}, {{6}, 0}, {{}, 0}};
    for (const auto& c : cases)
    {
        simTransmitter emitter;
        for (uint32_t kind : c.m_Kinds)
            emitter.SetValue(simTransmitter::GroupImpactByWorker, kind, 1.0f);
        EXPECT_EQ(gmoSelectionServices::ServiceIcon(emitter), c.m_Icon) << c.m_Kinds.size();
    }
}

// The workplace and the plant panels give a row to each culture they employ, in culture order: the row's
// culture icon, a case a job, the culture's worker icon (holding its citizen) a worker; the rows left empty
// and the cases past the jobs stay hidden; both show the energy of their workers; a building that cannot be
// demolished loses the workplace panel's destruction button, not the plant panel's.
TEST_F(gmoSelectionManagerTest, TheWorkplaceAndPlantPanelsGiveARowToEachCultureTheyEmploy)
{
    proPrototype prototype;
    School school(prototype);
    school.emitter.m_UpkeepCostByWorker = 7.0f;
    m_Building.SetPrototype(&prototype, false);
    school.Staff(m_Building);
    const char* const words[] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
    const struct
    {
        gmoSelectionPanel* m_Panel;
        const char* m_Cases;
        const char* m_RowIcons;
        const char* m_Electricity;
    } panels[] = {{m_Manager->GetIndustry(), "BOX_INT_INDUSTRIE_CASE_TRAVAILLEUR_", "BOX_INT_LOISIR_CULT_EMPLOYES_",
                   "BOX_INT_INDUSTRIE_ELECTRICITY"},
                  {m_Manager->GetUtilities(), "BOX_INT_UTILITIES_CASE_TRAVAILLEUR_", "BOX_INT_UTILITIES_CULT_EMPLOYES_",
                   "BOX_INT_UTILITIES_ELECTRICITY"}};
    // Preppy: three jobs, two workers, row 1; Fringe: two jobs, one worker, row 2; row 3 empty.
    const struct
    {
        int32_t m_Row, m_Culture, m_Jobs, m_Workers;
    } rows[] = {{0, 1, 3, 2}, {1, 4, 2, 1}, {2, -1, 0, 0}};
    for (const auto& panel : panels)
    {
        SCOPED_TRACE(panel.m_Cases);
        ASSERT_NE(panel.m_Panel, nullptr);
        panel.m_Panel->Show(&m_Building);
        EXPECT_EQ(m_Ui.Text(panel.m_Electricity), "16");
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.m_Row);
            for (int32_t c = 0; c < 6; ++c)
                EXPECT_EQ(
                    m_Ui.IsVisible(
                        (std::string(panel.m_RowIcons) + std::to_string(row.m_Row + 1) + "_ICO_" + words[c]).c_str()),
                    c == row.m_Culture)
                    << words[c];
            for (int32_t k = 0; k < 6; ++k)
            {
                const int32_t i = row.m_Row * 6 + k;
                const std::string index = i > 0 ? std::to_string(i) : "";
                EXPECT_EQ(m_Ui.IsVisible((std::string(panel.m_Cases) + "1_01" + index).c_str()), k < row.m_Jobs) << k;
                for (int32_t c = 0; c < 6; ++c)
                {
                    const qoWidget* icon = m_Ui.Find((std::string(panel.m_Cases) + "1_" + words[c] + index).c_str());
                    ASSERT_NE(icon, nullptr);
                    const bool worker = c == row.m_Culture && k < row.m_Workers;
                    EXPECT_EQ(icon->IsVisibleInTree(), worker) << k << words[c];
                    EXPECT_EQ(gmoUserValue::GetPointer(icon, gmoUserKind::Citizen) != nullptr, worker) << k << words[c];
                }
            }
        }
        panel.m_Panel->Show(nullptr);
    }
    // A building that cannot be demolished: the workplace panel hides its destruction button, the plant panel
    // never does.
    prototype.m_CantBeDemolished = true;
    m_Manager->GetIndustry()->Show(&m_Building);
    EXPECT_FALSE(m_Ui.IsVisible("BUT_INT_INDUSTRIE_DESTRUCTION"));
    m_Manager->GetIndustry()->Show(nullptr);
    m_Manager->GetUtilities()->Show(&m_Building);
    EXPECT_TRUE(m_Ui.IsVisible("BUT_INT_UTILITIES_DESTRUCTION"));
    m_Manager->GetUtilities()->Show(nullptr);
    m_Building.SetPrototype(nullptr, false);
    prototype.m_Transmitter = nullptr;
    prototype.m_TransmitterJob = nullptr;
}

// A decoration shows its name and, when the texts have it, its description ("<name>_desc") as one line of the
// list; a decoration without a description empties the list.
TEST_F(gmoSelectionManagerTest, ADecorationShowsItsDescriptionWhenTheTextsHaveOne)
{
    m_Ui.GetWidgets()->GetTextTable().LoadFile((std::string(VH_DATA_DIR) + "/overlay/texts/prototypes_uk.loc").c_str());
    EXPECT_EQ(std::string(gmoSelectionDecor::DescriptionKey(qkString("town_hall")).c_str()), "town_hall_desc");
    const struct
    {
        const char* m_Name;
        int32_t m_Lines;
    } cases[] = {{"town_hall", 1}, {"tree_oak", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        proPrototype prototype;
        prototype.SetName(qkString(c.m_Name));
        m_Decor.SetPrototype(&prototype, false);
        Select(&m_Decor);
        ASSERT_EQ(Shown(), "BOX_INTERFACE_ITEM_DECORS");
        const auto* list =
            dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("LISTBOX_POPULATION_RESIDENCES_OQP_HINTDETAIL_TEXT_1"));
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->GetNbLines(), c.m_Lines);
        EXPECT_EQ(list->GetNbLines() > 0, c.m_Lines > 0);
        Select(nullptr);
        m_Decor.SetPrototype(nullptr, false);
    }
}
