// Tests of an entity's service and luxury tests, read from its prototype's emitter, and of the citizen hooks
// through which the simulation asks them.
#include "entBuilding.h"
#include "entCitizenLink.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simCitizenHooks.h"
#include "simCulture.h"
#include "simTransmitter.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

// The emitter's groups by which a kind counts as emitted, with the kinds the service test names: the luxury
// kind 4 is one of them, kind 2 and kind 7 are not.
TEST(entBaseCulture, TheServiceAndLuxuryTestsReadThePrototypesEmitter)
{
    entBuilding building;
    EXPECT_FALSE(building.IsServiceBuilding()) << "no prototype";
    EXPECT_FALSE(building.IsLuxuryBuilding());
    proPrototype plain;
    building.SetPrototype(&plain, false);
    EXPECT_FALSE(building.IsServiceBuilding()) << "no emitter";
    EXPECT_FALSE(building.IsLuxuryBuilding());
    const struct
    {
        const char* m_Name;
        uint32_t m_Kind;
        int32_t m_Group; // 0 impact, 1 impact by worker, 2 all-town factor, 3 all-town add
        float m_Value;
        bool m_Service;
        bool m_Luxury;
    } cases[] = {
        {"police impact", 3, 0, 1.0f, true, false},
        {"health by worker", 0, 1, 0.5f, true, false},
        {"luxury impact", 4, 0, 2.0f, true, true},
        {"luxury all-town add", 4, 3, 0.5f, true, true},
        {"luxury factor 1.01 only", 4, 2, 1.01f, false, false},
        {"luxury factor 1.5", 4, 2, 1.5f, true, true},
        {"kind 16", 16, 0, 1.0f, true, false},
        {"kind 15", 15, 0, 1.0f, true, false},
        {"kind 2 is no service", 2, 0, 1.0f, false, false},
        {"kind 7 is no service", 7, 0, 1.0f, false, false},
        {"below the threshold", 3, 0, 0.01f, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        proPrototype prototype;
        prototype.m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
        float* groups[4] = {prototype.m_Transmitter->m_Impact, prototype.m_Transmitter->m_ImpactByWorker,
                            prototype.m_Transmitter->m_AllTownFactor, prototype.m_Transmitter->m_AllTownAdd};
        groups[c.m_Group][c.m_Kind] = c.m_Value;
        building.SetPrototype(&prototype, false);
        EXPECT_EQ(building.IsServiceBuilding(), c.m_Service);
        EXPECT_EQ(building.IsLuxuryBuilding(), c.m_Luxury);
        building.StorePrototype(nullptr);
    }
}

// The simulation's culture queries reach the entity's tests while the citizen link is filled, and answer no
// when it is not.
TEST(entBaseCulture, TheSimulationAsksThroughTheCitizenLink)
{
    vhKeptHooks kept;
    proPrototype prototype;
    prototype.m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
    prototype.m_Transmitter->m_Impact[4] = 1.0f;
    entBuilding building;
    building.SetPrototype(&prototype, false);
    entCitizenLink::Fill();
    EXPECT_TRUE(simIsServiceBuilding(&building));
    EXPECT_TRUE(simIsLuxuryBuilding(&building));
    EXPECT_FALSE(simIsServiceBuilding(nullptr));
    prototype.m_Transmitter->m_Impact[4] = 0.0f;
    prototype.m_Transmitter->m_Impact[5] = 1.0f;
    EXPECT_TRUE(simIsServiceBuilding(&building));
    EXPECT_FALSE(simIsLuxuryBuilding(&building));
    entCitizenLink::Empty();
    EXPECT_FALSE(simGetCitizenHooks().m_IsServiceBuilding.IsFilled());
    EXPECT_FALSE(simIsServiceBuilding(&building));
    building.StorePrototype(nullptr);
}

} // namespace
