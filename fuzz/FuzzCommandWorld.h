// The world the game-command fuzz targets run commands on: two players with a city, its citizen manager, a game
// clock, lived-in houses of player 0, a terrain, the roads and the commands manager, with the money kept by the
// target itself.
#pragma once

#include "FuzzHarness.h"
#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "cLinkTable.h"
#include "entBase.h"
#include "entCitizenLink.h"
#include "entClassRegister.h"
#include "entFootprintRect.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entPosing.h"
#include "entSimulationHooks.h"
#include "entSimulationQueries.h"
#include "entStanding.h"
#include "genModuleChrono.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Each player's money as the commands add to it.
inline std::map<int32_t, float> s_Money;
constexpr uint32_t HOUSE_PLACES = 2;
constexpr uint32_t HOUSES = 4;

struct FuzzCommandWorld
{
    FuzzCommandWorld()
    {
        // As the game's start does: the clock starts paused.
        m_Chrono.SetSpeed(1, true);
        // The houses and the citizens answer each other through the real links; the money is the target's own.
        entCitizenLink::Fill();
        entFillSimulationQueries();
        m_City.SeedRandom(20261228u);
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_PlayerExists = [](int32_t player) { return player == 0 || player == 1; };
        sim.m_GetCurrentPlayer = [] { return 0; };
        sim.m_CanAfford = [](int32_t, float) { return true; };
        sim.m_AddPlayerMoney = [](int32_t player, float amount) { s_Money[player] += amount; };
        sim.m_AddToBudget = [](int32_t, int32_t, float) {};
        sim.m_SimRandom = [] { return int32_t(7); };
        sim.m_FxRandom = [] { return int32_t(11); };
        m_Classes.RegisterAllKinds();
        cLinkTable::Publish(&m_Links);
        const uint32_t classes[] = {entCLASS_BUILDING,
                                    entCLASS_STANDING,
                                    entCLASS_TREE,
                                    entCLASS_DECOR,
                                    entCLASS_RESOURCE,
                                    entCLASS_WORKER,
                                    99};
        for (uint32_t i = 0; i < sizeof classes / sizeof classes[0]; ++i)
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString("proto") + qkString(std::to_string(i).c_str()));
            prototype->SetIndex(int32_t(i));
            prototype->m_EntityClassID = classes[i];
            prototype->m_DamagePoints = 100.0f;
            prototype->m_ConstructionCost = 20.0f;
            prototype->m_PosingType = i % 2 == 0 ? E_POSING_TYPE_FLATTEN : E_POSING_TYPE_GROUNDMIDLE;
            prototype->m_MaxCitoyen = HOUSE_PLACES;
            m_Buildings.AddPrototype(prototype);
        }
        m_Field.SetGeometry(800.0f, 1.0f);
        m_Field.Reset(32, 32, 4000.0f);
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_WaterLevel = 3750;
        m_Terrain.m_NotifyRegions = false;
        m_Posing.SetTerrain(&m_Terrain);
        appGetGameCommandsHooks().m_SaveSituation = [](const char* name) {
            FUZZ_REQUIRE(appGameCommandsManager::IsPlainSaveName(qkString(name)));
            return true;
        };
        MakeHouses();
    }

    // Houses of player 0 along the map's south edge, each of two places with one resident of its own culture:
    // ids that command 11's seeds name (the houses' guids and their citizens' come first from a fresh register).
    void MakeHouses()
    {
        entClassRegister* classes = entClassRegister::Get();
        const entBase* exemplar = classes != nullptr ? classes->FindByClassID(entCLASS_STANDING) : nullptr;
        if (exemplar == nullptr)
            return;
        simCitoyenManager& citizens = *m_City.GetCitizens();
        simCitizenHooks& hooks = simGetCitizenHooks();
        for (uint32_t h = 0; h < HOUSES; ++h)
        {
            entBase* house = exemplar->CreateInstance();
            house->SetPlayerID(0);
            house->SetPrototype(m_Buildings.GetPrototype(1), true);
            house->CreateGraphicAndNotify(0);
            m_Manager.GetIdRegister()->AssignEntityId(house);
            qmMatrix at(true);
            at.SetTranslation(P3f(1000.0f + 2000.0f * float(h), 1000.0f, 4000.0f));
            house->SetMatrix(at);
            m_Manager.AddEntity(house);
            house->InsertInWorld();
            // Linked as a load links them, so that the house takes a newcomer at once.
            static_cast<entStanding*>(house)->SetCulture(int32_t(h % 6), false);
            simCitoyen* citizen = citizens.CreateCitizen(int32_t(h % 6));
            citizen->SetGuid(hooks.m_RegisterNewCitizen(citizen));
            citizens.AddCitizen(citizen);
            hooks.m_AddResident(house, citizen, true);
        }
    }

    // No house holds more citizens than its places.
    bool HousesWithinPlaces() const
    {
        for (const entBase* entity : m_Manager.GetList(entLIST_ALL))
            if (const entStanding* house = dynamic_cast<const entStanding*>(entity))
                if (house->GetOccupantCount() > house->GetCapacity())
                    return false;
        return true;
    }

    // The road network's lists agree: every segment's ends are listed points, every point's segments are listed.
    bool RoadsWhole() const
    {
        std::vector<const void*> segments(m_Roads.GetSegments().begin(), m_Roads.GetSegments().end());
        std::vector<const void*> points(m_Roads.GetPoints().begin(), m_Roads.GetPoints().end());
        std::sort(segments.begin(), segments.end());
        std::sort(points.begin(), points.end());
        auto listed = [](const std::vector<const void*>& list, const void* item) {
            return std::binary_search(list.begin(), list.end(), item);
        };
        for (const srdMeshSegment* segment : m_Roads.GetSegments())
            if (!listed(points, segment->GetStart()) || !listed(points, segment->GetEnd()))
                return false;
        for (const srdRoadMeshPoint* point : m_Roads.GetPoints())
            for (const srdMeshSegment* segment : point->GetSegments())
                if (!listed(segments, segment))
                    return false;
        return true;
    }

    genModuleChrono m_Chrono{nullptr};
    simCity m_City;
    proBuildingManager m_Buildings;
    entClassRegister m_Classes;
    cLinkTable m_Links;
    entManager m_Manager;
    srdRoadManager m_Roads;
    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
    entPosing m_Posing;
    appGameCommandsManager m_Commands;
};
