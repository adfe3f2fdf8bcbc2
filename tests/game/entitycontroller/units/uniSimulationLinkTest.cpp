// Tests of the unit controller's entries that the city answers: the locked prototypes, the layer marks, the
// citizen cursor, the speed value, a service building, the traffic's pick and follow and the followed citizen's
// release, and the entries kept or emptied as their owner says.
#include "uniSimulationLink.h"

#include "cSimParameters.h"
#include "entBuilding.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simCity.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simSelectionHooks.h"
#include "simTrafficGfxBank.h"
#include "simTrafficManager.h"
#include "simTransmitter.h"
#include "uniUnitHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(uniSimulationLink, TheUnitsEntriesAskTheCityAndLeaveWithTheirOwner)
{
    vhKeptHooks kept;
    uniGetUnitHooks() = uniUnitHooks();
    simCity city;
    ASSERT_NE(cSimParameters::Get(), nullptr);
    cSimParameters::Get()->SetFloat("SIM/SpeedValue", 3.0f);
    uniUnitHooks& hooks = uniGetUnitHooks();
    // A test's own entry is kept.
    hooks.m_GetPlayerColour = [](int32_t) { return 0xFF123456u; };
    uniSimulationLink::Fill();
    EXPECT_EQ(hooks.m_GetPlayerColour(0), 0xFF123456u);

    // The locked-prototype set, compared lower-cased.
    city.LockPrototype(qkString("Town_Hall"), true);
    EXPECT_TRUE(hooks.m_IsProtectedPrototype("TOWN_HALL"));
    EXPECT_FALSE(hooks.m_IsProtectedPrototype("church"));
    EXPECT_FALSE(hooks.m_IsProtectedPrototype(nullptr));
    // A selection's layer is marked for display on the map manager; the scheduler's pending layers, which the
    // city saves and hashes, stay as they were.
    ASSERT_NE(city.GetFunctions(), nullptr);
    hooks.m_MarkLayerForDisplay(3);
    simMapManagerModule maps(nullptr);
    hooks.m_MarkLayerForDisplay(3);
    hooks.m_MarkLayerForDisplay(17);
    EXPECT_TRUE(maps.IsServiceKindMarked(3));
    EXPECT_FALSE(maps.IsServiceKindMarked(5));
    EXPECT_FALSE(maps.IsServiceKindMarked(17));
    for (int32_t layer : {0, 1, 2, 3, 4, 5, 6, 15, 16})
        EXPECT_FALSE(city.GetFunctions()->IsLayerPending(layer)) << layer;
    maps.ClearServiceMarks();
    EXPECT_FALSE(maps.IsServiceKindMarked(3));
    // Home and End step the citizen cursor.
    simCitoyenManager* citizens = city.GetCitizens();
    ASSERT_NE(citizens, nullptr);
    for (int32_t culture : {0, 1, 2})
        citizens->AddCitizen(citizens->CreateCitizen(culture));
    hooks.m_MoveCitizenCursor(-1);
    EXPECT_EQ(citizens->GetCursor(), 2);
    hooks.m_MoveCitizenCursor(1);
    EXPECT_EQ(citizens->GetCursor(), 0);
    EXPECT_FLOAT_EQ(hooks.m_GetSpeedValue(), 3.0f);
    // A service building: its prototype's emitter serves a service kind.
    proPrototype prototype;
    prototype.m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
    entBuilding building;
    building.SetPrototype(&prototype, false);
    EXPECT_FALSE(hooks.m_IsServiceBuilding(&building));
    prototype.m_Transmitter->m_Impact[3] = 1.0f;
    EXPECT_TRUE(hooks.m_IsServiceBuilding(&building));
    EXPECT_FALSE(hooks.m_IsServiceBuilding(nullptr));

    uniSimulationLink::Empty();
    EXPECT_TRUE(hooks.m_GetPlayerColour.IsFilled()) << "not the link's";
    EXPECT_FALSE(hooks.m_IsProtectedPrototype.IsFilled());
    EXPECT_FALSE(hooks.m_MarkLayerForDisplay.IsFilled());
    EXPECT_FALSE(hooks.m_MoveCitizenCursor.IsFilled());
    EXPECT_FALSE(hooks.m_GetSpeedValue.IsFilled());
    EXPECT_FALSE(hooks.m_IsServiceBuilding.IsFilled());
}

// The selection follows a picked car or pedestrian through the traffic's picked object, drops it with -1, and
// lets the followed citizen go: the citizen selection follows nobody and closes its panel.
TEST(uniSimulationLink, TheTrafficIsFollowedAndTheFollowedCitizenLetGo)
{
    vhKeptHooks kept;
    uniGetUnitHooks() = uniUnitHooks();
    uniUnitHooks& hooks = uniGetUnitHooks();
    // Without a traffic manager or a citizen selection the entries do nothing.
    uniSimulationLink::Fill();
    int32_t object = 12;
    float value = 3.0f;
    EXPECT_FALSE(hooks.m_PickTraffic(10, 10, object, value));
    hooks.m_FollowTraffic(5, 0.0f);
    hooks.m_ReleaseFollowedCitizen();

    simTrafficManager traffic;
    simCitoyenSelection selection;
    static int32_t closes;
    closes = 0;
    simGetSelectionHooks().m_CloseCitizenPanel = [] { ++closes; };
    hooks.m_FollowTraffic(0x00020007, 0.0f);
    EXPECT_EQ(traffic.GetBank().GetPickedId(), 0x00020007u);
    hooks.m_SetFollowedTrafficObject(-1);
    EXPECT_EQ(traffic.GetBank().GetPickedId(), TRAFFIC_NONE);
    // No camera: no ray, no hit, the out values stay.
    EXPECT_FALSE(hooks.m_PickTraffic(10, 10, object, value));
    EXPECT_EQ(object, 12);
    EXPECT_FLOAT_EQ(value, 3.0f);

    selection.Update(7);
    EXPECT_EQ(simCitoyenSelection::GetFollowedPedestrian(), 7);
    closes = 0;
    hooks.m_ReleaseFollowedCitizen();
    EXPECT_EQ(simCitoyenSelection::GetFollowedPedestrian(), -1);
    EXPECT_EQ(selection.GetCurrent(), nullptr);
    EXPECT_GE(closes, 1);

    uniSimulationLink::Empty();
    EXPECT_FALSE(hooks.m_PickTraffic.IsFilled());
    EXPECT_FALSE(hooks.m_FollowTraffic.IsFilled());
    EXPECT_FALSE(hooks.m_SetFollowedTrafficObject.IsFilled());
    EXPECT_FALSE(hooks.m_ReleaseFollowedCitizen.IsFilled());
}

} // namespace
