// Tests of the house selection panel over the sample overlay, opened through the unit selection: the name, the
// inhabitant cases of a house of capacity 4 with 2 inhabitants, the worker icon of an inhabitant with a job, a capacity
// of 15 showing ten cases, the accepted cultures from the left, and the electricity and waste of the occupants.
#include "gmoSelectionHabitation.h"
#include "entBuilding.h"
#include "entHotel.h"
#include "entStanding.h"
#include "gmoAttractivityDetail.h"
#include "gmoSelectionHotel.h"
#include "gmoSelectionManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qoWidgetListBox.h"
#include "qoWidgetProgressBar.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simTransmitterHotel.h"
#include "uniSelectionModule.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kCultures[] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};

class gmoSelectionHabitationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Selection = std::make_unique<uniSelectionModule>(nullptr);
        m_Prototype.m_MaxCitoyen = 4;
        m_House.SetPrototype(&m_Prototype, false);
        m_House.SetCulture(2, false);
    }
    void TearDown() override
    {
        m_Selection.reset();
        m_Ui.Stop();
    }
    simCitoyen* Move(int32_t culture, float satisfaction)
    {
        m_Citizens.push_back(std::make_unique<simCitoyen>(culture));
        m_Citizens.back()->SetSatisfaction(satisfaction);
        m_House.AddOccupant(m_Citizens.back().get(), false);
        return m_Citizens.back().get();
    }
    void Select()
    {
        m_Selection->SetSelected(&m_House);
        m_Ui.Frames(1);
    }
    // A widget of inhabitant case k: the template's name, with k appended past case 0.
    static std::string InCase(const char* name, int32_t k) { return k == 0 ? name : name + std::to_string(k); }
    bool CaseShows(const char* prefix, const char* culture, int32_t k) const
    {
        return m_Ui.IsVisible(InCase((std::string(prefix) + culture).c_str(), k).c_str());
    }

    vhUiDriver m_Ui;
    std::unique_ptr<uniSelectionModule> m_Selection;
    proPrototype m_Prototype;
    entStanding m_House;
    std::vector<std::unique_ptr<simCitoyen>> m_Citizens;
};

} // namespace

TEST_F(gmoSelectionHabitationTest, ACapacityOfFourWithTwoInhabitantsShowsTwoFilledCasesAndTwoEmptyOnes)
{
    Move(2, 40.0f);
    entBuilding workplace;
    Move(4, 70.0f)->SetPlace(simSLOT_JOB, &workplace, 0.0f);
    m_Prototype.SetName(qkString("townhouse"));
    Select();
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION"));
    // The title list holds the prototype's display name, one line.
    const qoWidgetListBox* title = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("BOX_INT_HABITAT_TEXT_TITLE"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetNbLines(), 1);
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_CULTURE_ALLAM"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_HABITAT_CULTURE_SUIT"));
    const struct
    {
        int32_t m_Case;
        bool m_Shown;
        const char* m_Citizen;
        const char* m_Worker;
    } cases[] = {{0, true, "ALLAM", nullptr}, {1, true, nullptr, "FRINGE"}, {2, true, nullptr, nullptr},
                 {3, true, nullptr, nullptr}, {4, false, nullptr, nullptr}, {9, false, nullptr, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        EXPECT_EQ(m_Ui.IsVisible(InCase("BOX_INT_HABITAT_CASE_HABITANT01", c.m_Case).c_str()), c.m_Shown);
        for (const char* culture : kCultures)
        {
            EXPECT_EQ(CaseShows("BOX_INT_HABITAT_CASE_CITOYEN_", culture, c.m_Case),
                      c.m_Citizen != nullptr && std::string(c.m_Citizen) == culture)
                << culture;
            EXPECT_EQ(CaseShows("BOX_INT_HABITAT_CASE_TRAVAILLEUR_", culture, c.m_Case),
                      c.m_Worker != nullptr && std::string(c.m_Worker) == culture)
                << culture;
        }
        const bool filled = c.m_Citizen != nullptr || c.m_Worker != nullptr;
        EXPECT_EQ(m_Ui.IsVisible(InCase("PRO_INT_HABITAT_CASE_JAUGE", c.m_Case).c_str()), filled);
    }
}

TEST_F(gmoSelectionHabitationTest, ACapacityOfFifteenShowsTenCases)
{
    m_Prototype.m_MaxCitoyen = 15;
    for (int32_t i = 0; i < 12; ++i)
        Move(i % 6, 50.0f);
    Select();
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_TRUE(m_Ui.IsVisible(InCase("PRO_INT_HABITAT_CASE_JAUGE", k).c_str())) << k;
}

TEST_F(gmoSelectionHabitationTest, TheAcceptedCulturesFillTheLeftFirstAndAHouseWithoutCultureShowsNone)
{
    simGetCitizenHooks().m_HouseAcceptsCulture = [](const entBase*, int32_t culture) { return culture == 4; };
    Select();
    for (const char* position : {"LEFT", "CENTER", "RIGHT"})
        for (const char* culture : kCultures)
        {
            const std::string name = std::string("BOX_INT_HABITAT_3CULTURES_ICO_") + position + "_" + culture;
            EXPECT_EQ(m_Ui.IsVisible(name.c_str()), std::string(position) == "LEFT" && std::string(culture) == "FRINGE")
                << name;
        }
    simGetCitizenHooks().m_HouseAcceptsCulture = [](const entBase*, int32_t culture) { return culture != 0; };
    m_Ui.Frames(13);
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_3CULTURES_ICO_LEFT_PREPPY"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_3CULTURES_ICO_CENTER_ALLAM"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_3CULTURES_ICO_RIGHT_LOWLIFE"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INT_HABITAT_3CULTURES_ICO_RIGHT_FRINGE")) << "three at most";
    m_House.SetCulture(-1, false);
    m_Ui.Frames(13);
    for (const char* culture : kCultures)
        EXPECT_FALSE(m_Ui.IsVisible((std::string("BOX_INT_HABITAT_3CULTURES_ICO_LEFT_") + culture).c_str()));
}

TEST_F(gmoSelectionHabitationTest, ElectricityAndWasteCountTheOccupants)
{
    m_Prototype.m_MonthFigures[0] = 10.0f;
    m_Prototype.m_MonthFigures[1] = 2.5f;
    m_Prototype.m_MonthFigures[2] = 3.0f;
    m_Prototype.m_MonthFigures[3] = 1.0f;
    Move(2, 50.0f);
    Move(2, 50.0f);
    Select();
    EXPECT_EQ(m_Ui.Text("BOX_INT_HABITAT_ELECTRICITY"), "15");
    EXPECT_EQ(m_Ui.Text("BOX_INT_HABITAT_WASTE"), "5");
}

// The six attractivity gauges show the formula's value for each culture with the house as its subject, clamped
// to 0..100; a value that is no number shows 0.
TEST_F(gmoSelectionHabitationTest, TheAttractivityGaugesShowTheFormulaOfEachCultureClamped)
{
    static entBase* s_Subject = nullptr;
    gmoSelectionHabitation::SetAttractivityFormula([](entBase* house, int32_t culture) {
        s_Subject = house;
        const float values[6] = {35.0f, 72.0f, -5.0f, 130.0f, 0.0f, std::nanf("")};
        return values[culture];
    });
    Move(2, 50.0f);
    Select();
    EXPECT_EQ(s_Subject, &m_House);
    const struct
    {
        const char* m_Gauge;
        float m_Shown;
    } gauges[] = {
        {"PRO_INT_HABITAT_ATTRAC_CULT_SUIT_JAUGE", 35.0f},  {"PRO_INT_HABITAT_ATTRAC_CULT_PREPPY_JAUGE", 72.0f},
        {"PRO_INT_HABITAT_ATTRAC_CULT_ALLAM_JAUGE", 0.0f},  {"PRO_INT_HABITAT_ATTRAC_CULT_LOWLIFE_JAUGE", 100.0f},
        {"PRO_INT_HABITAT_ATTRAC_CULT_FRINGE_JAUGE", 0.0f}, {"PRO_INT_HABITAT_ATTRAC_CULT_BOBO_JAUGE", 0.0f}};
    for (const auto& g : gauges)
    {
        SCOPED_TRACE(g.m_Gauge);
        EXPECT_TRUE(m_Ui.IsVisible(g.m_Gauge));
        const auto* gauge = dynamic_cast<const qoWidgetProgressBar*>(m_Ui.Find(g.m_Gauge));
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->GetCurrent(), g.m_Shown);
    }
    gmoSelectionHabitation::SetAttractivityFormula(nullptr);
}

TEST_F(gmoSelectionHabitationTest, AHotelShowsAGuestACaseAndTheCulturesItHasRoomsForFromTheRight)
{
    proPrototype hotelPrototype;
    hotelPrototype.m_TransmitterHotel = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterHotel);
    hotelPrototype.m_TransmitterHotel->SetRooms<1>(4);
    hotelPrototype.m_TransmitterHotel->SetRooms<4>(2);
    entHotel hotel;
    hotel.SetPrototype(&hotelPrototype, false);
    hotel.SetCultureCount(0, 2);
    hotel.SetCultureCount(3, 1);
    m_Selection->SetSelected(&hotel);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HOTEL"));
    const char* const guests[] = {"SUIT", "SUIT", "LOWLIFE"};
    for (int32_t k = 0; k < 10; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(m_Ui.IsVisible(InCase("BOX_INT_HOTEL_CASE_HABITANT01", k).c_str()), k < 3);
        for (const char* culture : kCultures)
            EXPECT_EQ(CaseShows("BOX_INT_HOTEL_CASE_TOURISTE_", culture, k), k < 3 && std::string(guests[k]) == culture)
                << culture;
    }
    for (const char* position : {"LEFT", "CENTER", "RIGHT"})
        for (const char* culture : kCultures)
        {
            const std::string name = std::string("BOX_INT_HOTEL_3CULTURES_ICO_") + position + "_" + culture;
            const bool expected = (std::string(position) == "RIGHT" && std::string(culture) == "PREPPY") ||
                                  (std::string(position) == "CENTER" && std::string(culture) == "FRINGE");
            EXPECT_EQ(m_Ui.IsVisible(name.c_str()), expected) << name;
        }
    m_Selection->SetSelected(nullptr);
}

// A value of 0..100 fills its tenths of the ten bubbles, up to the next whole bubble (the hotel's detail
// truncates); exact tenths fill exactly; the neighbourhood's six bubbles take the effect's share of 100.
TEST(gmoAttractivityDetail, BubblesCountTenthsAndTheNeighbourhoodCountsSixths)
{
    const struct
    {
        float m_Value;
        bool m_Truncate;
        int32_t m_Bubbles;
    } counts[] = {{30.0f, false, 3}, {70.0f, false, 7},   {35.0f, false, 4},        {72.0f, false, 8},
                  {0.0f, false, 0},  {100.0f, false, 10}, {130.0f, false, 10},      {-5.0f, false, 0},
                  {35.0f, true, 3},  {99.9f, true, 9},    {std::nanf(""), false, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(gmoAttractivityDetail::BubbleCount(c.m_Value, c.m_Truncate), c.m_Bubbles)
            << c.m_Value << " " << c.m_Truncate;
    const struct
    {
        float m_Effect;
        int32_t m_Bubbles;
    } effects[] = {{0.0f, 0}, {-40.0f, 3}, {40.0f, 3}, {50.0f, 3}, {100.0f, 6}, {-250.0f, 6}};
    for (const auto& e : effects)
        EXPECT_EQ(gmoAttractivityDetail::NeighbourCount(e.m_Effect), e.m_Bubbles) << e.m_Effect;
}

namespace {

// The detail's values: the work row asks 35 and the place gives 72, the leisure row the reverse, every other
// row 30 and 30; the road is dominated by the Low Life at 50, whose effect is -40 on everybody.
float DetailBase(int32_t, int32_t factor)
{
    return factor == 5 ? 35.0f : factor == 6 ? 72.0f : 30.0f;
}
float DetailLevel(int32_t, int32_t factor)
{
    return factor == 5 ? 72.0f : factor == 6 ? 35.0f : 30.0f;
}
void DetailNeighbourhood(int32_t& culture, float& share)
{
    culture = 3;
    share = 50.0f;
}
float DetailEffect(int32_t, int32_t, float)
{
    return -40.0f;
}
float DetailJobSatisfaction(const simCitoyen&)
{
    return 45.0f;
}

// The layers bubble j of a row shows: dark, light, white.
std::string Layers(const vhUiDriver& ui, const std::string& prefix, const char* row, int32_t j)
{
    std::string shown;
    const struct
    {
        const char* m_Layer;
        char m_Mark;
    } layers[] = {{"_BULLE_VERT_FONCE", 'F'}, {"_BULLE_VERT_CLAIR", 'C'}, {"_BULLE_BLANC", 'B'}};
    for (const auto& layer : layers)
    {
        const std::string name = prefix + row + layer.m_Layer + (j > 0 ? std::to_string(j) : "");
        shown += ui.IsVisible(name.c_str()) ? layer.m_Mark : '.';
    }
    return shown;
}

} // namespace

// Hovering a culture button previews the house's attractivity for it (base dark green, level light green, the
// dominant neighbour's row red by its effect); leaving hides it; a click keeps it through other hovers until
// the next click.
TEST_F(gmoSelectionHabitationTest, ACultureButtonPreviewsTheAttractivityDetailAndAClickKeepsIt)
{
    gmoAttractivityDetail::SetValues({DetailBase, DetailLevel, DetailNeighbourhood, DetailEffect, nullptr});
    Move(2, 50.0f);
    Select();
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    ASSERT_TRUE(m_Ui.Hover("BUT_INT_HABITAT_ATTRAC_CULT_PREPPY_ICO"));
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    EXPECT_EQ(m_Ui.ButtonState("BUT_INT_HABITAT_ATTRAC_CULT_PREPPY_ICO"), 2);
    for (const char* culture : kCultures)
        EXPECT_EQ(m_Ui.IsVisible((std::string("BOX_INT_HABITAT_ATTRAC_TITLE_") + culture + "_ICO").c_str()),
                  std::string(culture) == "PREPPY")
            << culture;
    const std::string prefix = "BOX_INT_HABITAT_ATTRAC_";
    // Base 35, level 72: 0-3 dark, 4-7 light, 8-9 white; base 72, level 35: 0-7 dark, 4-9 white (4-7 both);
    // 30 and 30: three dark.
    const char* const work[10] = {"F..", "F..", "F..", "F..", ".C.", ".C.", ".C.", ".C.", "..B", "..B"};
    const char* const leisure[10] = {"F..", "F..", "F..", "F..", "F.B", "F.B", "F.B", "F.B", "..B", "..B"};
    for (int32_t j = 0; j < 10; ++j)
    {
        SCOPED_TRACE(j);
        EXPECT_EQ(Layers(m_Ui, prefix, "TRAVAIL", j), work[j]);
        EXPECT_EQ(Layers(m_Ui, prefix, "LOISIRS", j), leisure[j]);
        EXPECT_EQ(Layers(m_Ui, prefix, "SANTE", j), j < 3 ? "F.." : "..B");
    }
    // The Low Life row carries the effect: three red bubbles of six; the other rows show nothing.
    for (int32_t k = 0; k < 6; ++k)
        for (const char* culture : kCultures)
        {
            const std::string row = prefix + "VOISINAGE_" + culture;
            const std::string index = k > 0 ? std::to_string(k) : "";
            const bool lowLife = std::string(culture) == "LOWLIFE";
            EXPECT_EQ(m_Ui.IsVisible((row + "_BULLE_ROUGE" + index).c_str()), lowLife && k < 3) << row << k;
            EXPECT_EQ(m_Ui.IsVisible((row + "_BULLE_BLANC" + index).c_str()), lowLife && k >= 3) << row << k;
            EXPECT_FALSE(m_Ui.IsVisible((row + "_BULLE_VERT" + index).c_str())) << row << k;
        }
    // Leaving hides the preview; a click locks it, other hovers leave it; the next click frees it.
    m_Ui.MoveTo(5, 5);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    ASSERT_TRUE(m_Ui.Click("BUT_INT_HABITAT_ATTRAC_CULT_BOBO_ICO"));
    m_Ui.MoveTo(5, 5);
    ASSERT_TRUE(m_Ui.Hover("BUT_INT_HABITAT_ATTRAC_CULT_SUIT_ICO"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_ATTRAC_TITLE_BOBO_ICO"));
    ASSERT_TRUE(m_Ui.Click("BUT_INT_HABITAT_ATTRAC_CULT_SUIT_ICO"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    gmoAttractivityDetail::ResetValues();
}

// Hovering an inhabitant's case shows its satisfaction (the work row its own job satisfaction, light green);
// a click keeps it, the house's hint hides it, and closing the panel hides both details.
TEST_F(gmoSelectionHabitationTest, AnInhabitantsCaseShowsItsSatisfactionAndAClickKeepsIt)
{
    gmoAttractivityDetail::SetValues(
        {DetailBase, DetailLevel, DetailNeighbourhood, DetailEffect, DetailJobSatisfaction});
    Move(4, 50.0f);
    Select();
    ASSERT_TRUE(m_Ui.Hover("BOX_INT_HABITAT_CASE_HABITANT01"));
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HABITAT_SATISF_TITLE_FRINGE_ICO"));
    for (int32_t j = 0; j < 10; ++j)
        EXPECT_EQ(Layers(m_Ui, "BOX_INT_HABITAT_SATISF_", "TRAVAIL", j), j < 5 ? ".C." : "..B") << j;
    m_Ui.MoveTo(5, 5);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    // An empty case shows nothing; a click on the inhabitant locks the detail.
    ASSERT_TRUE(m_Ui.Hover("BOX_INT_HABITAT_CASE_HABITANT011"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    ASSERT_TRUE(m_Ui.Click("BOX_INT_HABITAT_CASE_HABITANT01"));
    m_Ui.MoveTo(5, 5);
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    EXPECT_TRUE(gmoSelectionHabitation::Get()->IsInhabitantLocked());
    // The house's hint shown hides the satisfaction detail.
    ASSERT_TRUE(m_Ui.Click("BUT_OPENCLOSE_WID_INTERF_FLOT_RES_HINTDETAIL"));
    EXPECT_TRUE(m_Ui.IsVisible("WID_INTERF_FLOT_RES_HINTDETAIL"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    m_Selection->SetSelected(nullptr);
    m_Ui.Frames(1);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_ATTRACTIVITE"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HABITATION_SATISFACTION"));
    EXPECT_EQ(m_Ui.ButtonState("BUT_OPENCLOSE_WID_INTERF_FLOT_RES_HINTDETAIL"), 1);
    gmoAttractivityDetail::ResetValues();
}

// A hotel with rooms for Preppy and Fringe shows their gauges (the formula clamped) and buttons, the refused
// icon for the four others, its guests' energy; a culture button previews the hotel's detail (leisure, safety,
// environment, truncated tenths) and hovering a guest's case closes it.
TEST_F(gmoSelectionHabitationTest, AHotelShowsTheGaugesOfTheCulturesItHasRoomsForAndTheirDetail)
{
    gmoSelectionHotel::SetAttractivityFormula([](entBase*, int32_t culture) { return culture == 1 ? 140.0f : 42.0f; });
    gmoAttractivityDetail::SetValues({DetailBase, DetailLevel, nullptr, nullptr, nullptr});
    proPrototype hotelPrototype;
    hotelPrototype.m_TransmitterHotel = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterHotel);
    hotelPrototype.m_TransmitterHotel->SetRooms<1>(4);
    hotelPrototype.m_TransmitterHotel->SetRooms<4>(2);
    hotelPrototype.m_MonthFigures[0] = 5.0f;
    hotelPrototype.m_MonthFigures[1] = 1.0f;
    entHotel hotel;
    hotel.SetPrototype(&hotelPrototype, false);
    hotel.SetCultureCount(1, 3);
    m_Selection->SetSelected(&hotel);
    m_Ui.Frames(1);
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HOTEL"));
    EXPECT_EQ(m_Ui.Text("BOX_INT_HOTEL_ELECTRICITY"), "8");
    for (int32_t c = 0; c < 6; ++c)
    {
        SCOPED_TRACE(kCultures[c]);
        const std::string word = kCultures[c];
        const bool accepted = c == 1 || c == 4;
        EXPECT_EQ(m_Ui.IsVisible(("PRO_INT_HOTEL_ATTRAC_CULT_" + word + "_JAUGE").c_str()), accepted);
        EXPECT_EQ(m_Ui.IsVisible(("BUT_INT_HOTEL_ATTRAC_CULT_" + word + "_ICO").c_str()), accepted);
        EXPECT_EQ(m_Ui.IsVisible(("BOX_INT_HOTEL_ATTRAC_NOT_CULT_" + word + "_ICO").c_str()), !accepted);
        const auto* gauge = dynamic_cast<const qoWidgetProgressBar*>(
            m_Ui.Find(("PRO_INT_HOTEL_ATTRAC_CULT_" + word + "_JAUGE").c_str()));
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->GetCurrent(), c == 1 ? 100.0f : 42.0f);
    }
    ASSERT_TRUE(m_Ui.Hover("BUT_INT_HOTEL_ATTRAC_CULT_FRINGE_ICO"));
    ASSERT_TRUE(m_Ui.IsVisible("BOX_INTERFACE_HOTEL_ATTRACTIVITE"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_INT_HOTEL_ATTRAC_TITLE_FRINGE_ICO"));
    // Leisure: base 72 and level 35 truncated to 7 and 3; safety and environment 30 and 30: three.
    for (int32_t j = 0; j < 10; ++j)
    {
        EXPECT_EQ(Layers(m_Ui, "BOX_INT_HOTEL_ATTRAC_", "LOISIRS", j), j < 3 ? "F.." : j < 7 ? "F.B" : "..B") << j;
        EXPECT_EQ(Layers(m_Ui, "BOX_INT_HOTEL_ATTRAC_", "SECURITE", j), j < 3 ? "F.." : "..B") << j;
    }
    ASSERT_TRUE(m_Ui.Hover("BOX_INT_HOTEL_CASE_HABITANT01"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_INTERFACE_HOTEL_ATTRACTIVITE"));
    m_Selection->SetSelected(nullptr);
    gmoAttractivityDetail::ResetValues();
    gmoSelectionHotel::SetAttractivityFormula(nullptr);
}
