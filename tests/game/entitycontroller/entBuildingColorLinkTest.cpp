// Tests of the building colouring's switches and service-kind colouring as the selection and the placement reach
// them through their tables.
#include "entBuildingColorLink.h"
#include "entPosingHooks.h"
#include "entTestSupport.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "simCityHooks.h"
#include "simTransmitter.h"
#include "uniUnitHooks.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Each notice is appended in call order, so back() is the state the screen was told last. The
// recorders live at file scope, where the hook lambdas reach them without a capture, and so SetUp
// has to clear them between tests.
std::vector<bool> s_Overlay;
// Holds the last tint and carpet flag per entity. A missing key means the entity was never
// coloured, which is why the tests ask count() before operator[], which would insert an entry.
std::map<const entBase*, std::pair<uint32_t, bool>> s_Tints;

class entBuildingColorLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_Overlay.clear();
        s_Tints.clear();
        entBuildingColorLink::Fill();
        // The in-game screen's notice and the tints are recorded; the town's buildings and emitters are the
        // manager's and the prototypes'.
        simBuildingColorHooks& colour = simGetBuildingColorHooks();
        colour.m_ShowOverlayState = [](bool on) { s_Overlay.push_back(on); };
        colour.m_SetColour = [](entBase* entity, uint32_t tint, bool carpet) { s_Tints[entity] = {tint, carpet}; };
        simCityHooks& city = simGetCityHooks();
        city.m_ListBuildings = [](qkVector<entBase*>& out) { out = entManager::Get()->GetList(entLIST_BUILDINGS); };
        city.m_GetTransmitter = [](const entBase* building) -> const simTransmitter* {
            return building->GetPrototype()->m_Transmitter;
        };
    }
    void TearDown() override
    {
        // The flags are written while the notice hook is still installed, so a notice they raise
        // lands in s_Overlay and not on an emptied entry.
        simBuildingColor::SetDisplayFlag(1, 0);
        simBuildingColor::SetDisplayFlag(1, 1);
        simBuildingColorHooks& colour = simGetBuildingColorHooks();
        colour.m_ShowOverlayState = nullptr;
        colour.m_SetColour = nullptr;
        entBuildingColorLink::Empty();
        simCityHooks& city = simGetCityHooks();
        city.m_ListBuildings = nullptr;
        city.m_GetTransmitter = nullptr;
        // The transmitter belongs to the test body and is gone by now; the prototype must drop its
        // pointer before another test reads it through m_GetTransmitter.
        Prototype("school")->m_Transmitter = nullptr;
        entWorldTest::TearDown();
    }
};

} // namespace

TEST_F(entBuildingColorLinkTest, TheSelectionsSwitchesAndThePlacementsResetReachTheOverlaysTwoBytes)
{
    uniUnitHooks& units = uniGetUnitHooks();
    // SetUp does not touch the flags, so the test first writes byte 0 to start from a known value.
    units.m_SetBuildingColouringEnable(0, false);
    EXPECT_FALSE(units.m_GetBuildingColouringEnable(0));
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(0), 0);
    units.m_SetBuildingColouringEnable(1, true);
    units.m_SetBuildingColouringEnable(0, true);
    EXPECT_TRUE(units.m_GetBuildingColouringEnable(0));
    EXPECT_TRUE(units.m_GetBuildingColouringEnable(1));
    ASSERT_FALSE(s_Overlay.empty());
    EXPECT_TRUE(s_Overlay.back()) << "both bytes set: the in-game screen is told the overlay is on";

    // Ending a placement with its reset switches byte 1 off, and the overlay with it; byte 0 stays.
    entGetPosingHooks().m_ResetBuildingColouring();
    EXPECT_EQ(simBuildingColor::GetDisplayFlag(1), 0);
    EXPECT_TRUE(units.m_GetBuildingColouringEnable(0));
    EXPECT_FALSE(s_Overlay.back());
    // An index the overlay does not have reads off and changes nothing.
    EXPECT_FALSE(units.m_GetBuildingColouringEnable(-1));
    EXPECT_FALSE(units.m_GetBuildingColouringEnable(2));
    // Byte 0 is on at this point, so a write of false that was clamped to index 0 would show in
    // the next check.
    units.m_SetBuildingColouringEnable(-1, false);
    EXPECT_TRUE(units.m_GetBuildingColouringEnable(0));
}

TEST_F(entBuildingColorLinkTest, PlacingAServiceBuildingColoursTheBuildingsThatEmitItsKind)
{
    auto transmitter = std::make_unique<simTransmitter>();
    // The index is the service kind: entry 3 answers the request for kind 3 below, while the
    // request for kind 1 finds no emitter.
    transmitter->m_Impact[3] = 5.0f;
    Prototype("school")->m_Transmitter = transmitter.get();
    const entBase* school = Make(entCLASS_BUILDING, "school");
    const entBase* villa = Make(entCLASS_BUILDING, "villa");

    uniGetUnitHooks().m_ColourBuildingsByKind(3);
    ASSERT_EQ(s_Tints.count(school), 1u) << "the school emits education";
    EXPECT_NE(s_Tints[school].first, 0u);
    EXPECT_TRUE(s_Tints[school].second) << "its carpet takes the tint too";
    EXPECT_EQ(s_Tints.count(villa), 0u) << "the villa emits nothing and is no house";

    // A kind nobody emits tints nothing.
    s_Tints.clear();
    uniGetUnitHooks().m_ColourBuildingsByKind(1);
    EXPECT_TRUE(s_Tints.empty());

    // TearDown calls Empty again, so emptying tables that are already empty has to stay harmless.
    entBuildingColorLink::Empty();
    EXPECT_FALSE(uniGetUnitHooks().m_ColourBuildingsByKind.IsFilled());
    EXPECT_FALSE(entGetPosingHooks().m_ResetBuildingColouring.IsFilled());
}
