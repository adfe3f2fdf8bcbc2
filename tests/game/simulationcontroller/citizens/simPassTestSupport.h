// simPassTestSupport: a city over the small town of the citizen tests, with doors, road values and house records.
#pragma once

#include "simCitizenTestSupport.h"

#include "simAttractivity.h"

#include "cSimParameters.h"
#include "qkINI.h"
#include "simCity.h"
#include "simMapManagerModule.h"
#include "simTownSettings.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the passes write into the entities and the media reports, and the road values they read.
struct simPassWorld
{
    static simPassWorld*& Current()
    {
        static simPassWorld* s_World = nullptr;
        return s_World;
    }
    struct Event
    {
        simCitoyen* m_Citizen;
        int32_t m_Kind;
        float m_X;
    };
    // The road value (and its building) at both ends of a building's door segment, by index c + 6 a.
    std::map<std::pair<const entBase*, int32_t>, std::pair<float, uint32_t>> m_Values;
    std::map<const entBase*, float> m_Peace;
    std::map<const entBase*, uint32_t> m_Students;
    std::map<const entBase*, bool> m_Training;
    qkVector<entBase*> m_TrainingLists[2];
    std::vector<Event> m_Events;
    std::vector<std::string> m_Reports;
    std::vector<std::pair<int32_t, int32_t>> m_Upgrades;
    int32_t m_Spreads = 0;
    int32_t m_Resets = 0;
};

// The citizen test's town with a city (its citizen manager, parameters, town settings and step clock) and the map
// layers, in a folder of its own.
class simPassTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("simPass"));
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        m_City = std::make_unique<simCity>();
        simPassWorld::Current() = &m_World;
        simCitizenHooks& h = simGetCitizenHooks();
        using T = simFakeTown;
        using W = simPassWorld;
        // Every building has a door segment of its own, 100 long, its door x units from the first end.
        h.m_GetDoor = [](const entBase* b, float& x, float& y, srdMeshSegment*& segment) {
            if (!T::Of(b)->m_RoadAccess)
                return false;
            x = T::Of(b)->m_X;
            y = 0.0f;
            segment = reinterpret_cast<srdMeshSegment*>(const_cast<entBase*>(b));
            return true;
        };
        h.m_GetSegmentEnds = [](srdMeshSegment* segment, int32_t index, simSegmentEnds& ends) {
            const entBase* b = reinterpret_cast<const entBase*>(segment);
            ends.m_BX = 100.0f;
            ends.m_Length = 100.0f;
            auto at = W::Current()->m_Values.find({b, index});
            if (at == W::Current()->m_Values.end())
                return true;
            ends.m_ValueA = ends.m_ValueB = at->second.first;
            ends.m_IdA = ends.m_IdB = at->second.second;
            return true;
        };
        h.m_ResolvePlace = [](entBase* home, entBase* place, int32_t, int32_t, qkVector<srdMeshSegment*>& path,
                              float& cost) {
            if (!T::Of(home)->m_RoadAccess || !T::Of(place)->m_RoadAccess)
                return false;
            path = T::Current()->Path({1});
            cost = 1.0f;
            return true;
        };
        h.m_SetHouseAttraction = [](entBase* e, int32_t c, float v) { T::Of(e)->m_Attraction[c] = v; };
        h.m_FindResidentToEvict = [](entBase* e, simCitoyen*, float) -> simCitoyen* {
            auto& r = T::Of(e)->m_Residents;
            return r.empty() ? nullptr : r[0];
        };
        h.m_SetCulturalPeace = [](entBase* e, float v, bool) {
            W::Current()->m_Peace[e] = v;
            return v < 0.0f ? 1u : 0u;
        };
        h.m_GetCulturalPeace = [](const entBase* e) {
            auto at = W::Current()->m_Peace.find(e);
            return at != W::Current()->m_Peace.end() ? at->second : 0.0f;
        };
        h.m_GetTrainingBuildings = [](int32_t list) -> const qkVector<entBase*>* {
            return &W::Current()->m_TrainingLists[list];
        };
        h.m_GetTrainingStudents = [](const entBase* e) { return W::Current()->m_Students[e]; };
        h.m_SetTrainingActive = [](entBase* e, bool on) { W::Current()->m_Training[e] = on; };
        h.m_RecordHistory = [](simCitoyen* c, int32_t kind, float x, float) {
            W::Current()->m_Events.push_back({c, kind, x});
        };
        h.m_RequestMediaReport = [](const char* name, entBase*, int32_t) { W::Current()->m_Reports.push_back(name); };
        h.m_ReportCultureUpgrade = [](entBase*, int32_t from, int32_t to) {
            W::Current()->m_Upgrades.push_back({from, to});
        };
        h.m_SpreadBuildingValue = [](int32_t, int32_t, entBase*, bool) { ++W::Current()->m_Spreads; };
        h.m_ResetRoadValues = [](int32_t, int32_t) { ++W::Current()->m_Resets; };
        // The home's door evaluation, as the simulation controller fills it.
        h.m_FindPlaceFromHome = [](entBase* home, int32_t kind, int32_t culture, uint32_t& id, float& score) {
            return simEvaluateDoor(home, culture, kind, score, id);
        };
        // A move keeps the citizen's satisfaction, so that the tests set it.
        h.m_ComputeSatisfaction = [](simCitoyen* c) { return c->GetSatisfaction(); };
        for (int32_t c = 0; c < 6; ++c)
        {
            cSimParameters::MaxJobless(c) = 20.0f;
            m_City->m_CultureCap[c] = 100000;
        }
    }
    void TearDown() override
    {
        m_Maps.reset();
        m_City.reset();
        simPassWorld::Current() = nullptr;
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        simCitizenTest::TearDown();
    }

    simCitoyenManager& Manager() { return *m_City->GetCitizens(); }
    cSimParameters& Parameters() { return *m_City->GetParameters(); }
    // A citizen of the city's manager with that satisfaction, housed when a house is given.
    simCitoyen* Resident(int32_t culture, simFakeBuilding* house = nullptr, float satisfaction = 50.0f)
    {
        simCitoyen* c = Manager().CreateCitizen(culture);
        Manager().AddCitizen(c);
        c->SetSatisfaction(satisfaction);
        if (house != nullptr)
            simGetCitizenHooks().m_AddResident(house->Entity(), c, false);
        return c;
    }
    // The value of activity a for culture c at the building's door, offered by place.
    void Reach(simFakeBuilding& at, int32_t activity, int32_t culture, simFakeBuilding* place, float value)
    {
        m_World.m_Values[{at.Entity(), culture + 6 * activity}] = {value, place != nullptr ? place->m_Id : 0u};
    }
    // The town settings of a town.ini with that stay threshold and leave delay (years) for every culture.
    void TownSettings(int32_t threshold, float delayYears)
    {
        std::string text = "[TOWN]\n";
        const char* names[6] = {"Suits", "Preppy", "AllAm", "LowLife", "Fringe", "Bobos"};
        const char* keys[6] = {"suits", "preppy", "allam", "lowlife", "fringe", "bobos"};
        for (int32_t c = 0; c < 6; ++c)
            text += std::string(names[c]) + "=" + std::to_string(threshold) + "\n" + keys[c] +
                    "_timer_limit_toleave=" + std::to_string(delayYears) + "\n";
        std::ofstream((m_Temp.Path() / "town.ini").string()) << text;
        m_City->GetTownSettings()->Load((m_Temp.Path() / "town.ini").string().c_str(),
                                        Parameters().GetSecondsPerYear());
    }
    // The map layers of the default terrain (cells of 800 units).
    simMapManagerModule& Maps()
    {
        if (m_Maps == nullptr)
        {
            m_Maps = std::make_unique<simMapManagerModule>(nullptr);
            std::string text = "[MAP_DEFAULT]\nColor=0 255 0\nColorNegativ=255 0 0 128\n";
            for (int32_t id = 0; id <= 16; ++id)
                text += "[LAYER" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\n";
            text += "[MAP_NOMAP]\n";
            const std::string path = (m_Temp.Path() / "RUDSimMap.ini").string();
            std::ofstream(path) << text;
            qkINI ini;
            EXPECT_TRUE(ini.Load(qkString(path.c_str()), true, true));
            EXPECT_TRUE(m_Maps->LoadMaps(ini, "RUDSimMap.ini"));
        }
        return *m_Maps;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    simPassWorld m_World;
    std::unique_ptr<simCity> m_City;
    std::unique_ptr<simMapManagerModule> m_Maps;
};
