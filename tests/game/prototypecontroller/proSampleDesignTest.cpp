// Tests over the XML design files of the sample data set: they are what the property writer makes of the
// sample prototypes, and they read back into the same prototypes.
#include "proPrototype.h"
#include "proScenePrototype.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "qkString.h"
#include "qkXML.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kDesignData = VH_DATA_DIR;

// One sample design: its path under the design folder and how its prototype differs from the defaults.
struct SampleDesign
{
    const char* m_Path;
    std::function<void(proPrototype&)> m_Fill;
};

void Decoration(proPrototype& p, const char* name, const char* mesh)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entDecor"));
    p.m_MeshState[0] = mesh;
    p.m_CastShadow = false;
    p.m_ShowGabarit = false;
    p.m_GabaritWidth = 400.0f;
    p.m_GabaritHeight = 200.0f;
    p.m_CarpetType = -1;
    p.m_ConstructionDuration = 0.0f;
    p.m_DestructionDuration = 0.0f;
}

// A prototype of the program's own markers (the snap anchor, a construction state, the first road): a model
// without shadow or gabarit.
void SystemMarker(proPrototype& p, const char* name, const char* mesh)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entBase"));
    p.m_MeshState[0] = mesh;
    p.m_CastShadow = false;
    p.m_CarpetType = -1;
    p.m_ConstructionDuration = 0.0f;
    p.m_DestructionDuration = 0.0f;
}

// A part of the city hall, which the city hall's module builds on it: a graphic only, of its mesh and size.
void CityHallPart(proPrototype& p, const char* name, float width, float depth)
{
    SystemMarker(p, name, (std::string(name) + ".sg").c_str());
    p.m_CastShadow = true;
    p.m_GabaritWidth = width;
    p.m_GabaritHeight = depth;
}

// The zone buildings that the simulation's debug menu places: houses of levels 0 to 2, and an industry and an
// entertainment of each culture.
void ZoneBuilding(proPrototype& p, const std::string& name)
{
    p.SetName(qkString(name.c_str()));
    p.SetEntityClassName(qkString("entBuilding"));
    p.m_MeshState[0] = (name + ".sg").c_str();
    p.m_Icon = ("menu_" + name + ".tga").c_str();
    p.m_PosingType = E_POSING_TYPE_FLATTEN;
    p.m_ConstructionDuration = 10.0f;
}

// A fishing (kind 0) or hunting (kind 1) ground: a resource entity without shadow or gabarit, the fishing one on
// the water's surface.
void Ground(proPrototype& p, const char* name, int32_t kind)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entResource"));
    p.m_MeshState[0] = (std::string(name) + ".sg").c_str();
    p.m_ResourceType = kind;
    p.m_ResourceRangeInfluence = 3000.0f;
    p.m_AboveWater = kind == 0;
    p.m_CastShadow = false;
    p.m_ShowGabarit = false;
    p.m_GabaritWidth = 3000.0f;
    p.m_GabaritHeight = 3000.0f;
    p.m_CarpetType = -1;
    p.m_ConstructionDuration = 0.0f;
    p.m_DestructionDuration = 0.0f;
}

// The hut that exploits the grounds of the kind within its range; the fishing hut stands on a shore.
void Hut(proPrototype& p, const char* name, int32_t kind)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entBuilding"));
    p.m_MeshState[0] = (std::string(name) + ".sg").c_str();
    p.m_Icon = (std::string("menu_") + name + ".tga").c_str();
    p.m_PosingType = E_POSING_TYPE_FLATTEN;
    p.m_PosingBorderWater = kind == 0;
    p.m_ResourceType = kind;
    p.m_ResourceRangeInfluence = 6000.0f;
    p.m_GabaritWidth = 1500.0f;
    p.m_GabaritHeight = 1500.0f;
    p.m_ConstructionCost = 600.0f;
    p.m_ConstructionDuration = 10.0f;
}

// Sets a value through its path, as the design files do.
void SetPath(proPrototype& p, const std::string& path, const char* value)
{
    qpVariable* variable = p.FindVariable(path.c_str());
    ASSERT_NE(variable, nullptr) << path;
    ASSERT_TRUE(variable->FromString(qkString(value))) << path;
}

// The property name of a culture's values in the emitters: "Suits" gives "SUITS".
std::string UpperCulture(const char* culture)
{
    std::string upper = culture;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

void ZoneHouse(proPrototype& p, int level)
{
    ZoneBuilding(p, "house" + std::to_string(level));
    p.SetEntityClassName(qkString("entStanding")); // housing: citizens move in
    p.SetPresence<&proPrototype::m_HasSimBuilding>(true);
    // The houses radiate the cultures of their dwellers.
    p.SetPresence<&proPrototype::m_HasTransmitterCulture>(true);
    SetPath(p, "SIM/SimTansmitterCulture/Radius", "2000");
    SetPath(p, "SIM/SimTansmitterCulture/Intensity", "10");
    SetPath(p, level == 2 ? "SIM/SimTansmitterCulture/BOBOS" : "SIM/SimTansmitterCulture/SUITS", "1");
    p.m_Level = level;
    p.m_MaxCitoyen = 4 * (level + 1);
    p.m_ConstructionCost = 1000.0f * float(level + 1);
}

// A culture's media building (the housing it replaced had a level from 1 to 2) or the gang lord's hideout.
void MediaBuilding(proPrototype& p, int level, int culture)
{
    ZoneBuilding(p, "MediaBuilding" + std::to_string(level) + "_" + std::to_string(culture));
    p.SetPresence<&proPrototype::m_HasSimBuilding>(true);
    p.m_Level = level;
    p.m_ConstructionCost = 5000.0f * float(level);
}

void GangLord(proPrototype& p)
{
    ZoneBuilding(p, "GangLord1");
    p.SetPresence<&proPrototype::m_HasSimBuilding>(true);
    p.m_IsGangLord = true;
}

// A hotel with rooms for the poor and the rich cultures, and a sight that draws tourists.
void Hotel(proPrototype& p)
{
    ZoneBuilding(p, "hotel0");
    p.SetEntityClassName(qkString("entHotel"));
    p.SetPresence<&proPrototype::m_HasTransmitterHotel>(true);
    SetPath(p, "SIM/SimTransmitterHotel/ALLAM", "20");
    SetPath(p, "SIM/SimTransmitterHotel/FRINGE", "10");
    SetPath(p, "SIM/SimTransmitterHotel/SUITS", "8");
    p.m_ConstructionCost = 8000.0f;
}

void Attraction(proPrototype& p)
{
    ZoneBuilding(p, "attraction0");
    p.SetPresence<&proPrototype::m_HasTransmitterTourism>(true);
    SetPath(p, "SIM/SimTransmitterTourism/ALLAM", "1.5");
    SetPath(p, "SIM/SimTransmitterTourism/BOBOS", "2");
    SetPath(p, "SIM/SimTransmitterTourism/LOWLIFE", "-0.5");
    p.m_ConstructionCost = 6000.0f;
}

void ZoneWorkplace(proPrototype& p, const char* culture, bool entertainment)
{
    ZoneBuilding(p, std::string(culture) + (entertainment ? "_Entertainment0" : "_industry0"));
    p.SetPresence<&proPrototype::m_HasTransmitter>(true);
    const std::string upper = UpperCulture(culture);
    if (entertainment)
    {
        // Each culture's leisure place offers one kind of activity, the kinds in turn.
        static const char* const kinds[] = {"Shopping", "Entertainment", "Social"};
        p.SetPresence<&proPrototype::m_HasTransmitterActivity>(true);
        SetPath(p, "SIM/SimTransmitterActivity/CustomerMax", "20");
        SetPath(p, "SIM/SimTransmitterActivity/IncomeByCitoyen", "3");
        SetPath(p, "SIM/SimTransmitterActivity/WaitingTimeByCitoyen", "5");
        SetPath(p, "SIM/SimTransmitterActivity/CultureAdmit_" + upper, "1");
        SetPath(p, "SIM/SimTransmitterActivity/Satisfaction_" + upper, "4");
        SetPath(p, std::string("SIM/SimTransmitterActivity/ActivityType_") + kinds[upper.size() % 3], "1");
        SetPath(p, "SIM/SimTansmitter/NoveltyImpact", "5");
    }
    else
    {
        p.SetPresence<&proPrototype::m_HasTransmitterJob>(true);
        SetPath(p, "SIM/SimTransmitterJob/JobCulture_" + upper, "10");
        SetPath(p, "SIM/SimTransmitterJob/JobSatisfaction_" + upper, "70");
        SetPath(p, "SIM/SimTransmitterJob/IncomeByCitoyen", "6");
        SetPath(p, "SIM/SimTransmitterJob/TotalJob", "10");
        // Industry lowers the land value around it.
        SetPath(p, "SIM/SimTansmitter/LandImpact", "-10");
    }
    p.m_ConstructionCost = entertainment ? 3000.0f : 4000.0f;
}

// A training building: a culture's workplace whose workers are students, forty places of which twenty are
// trained at a time.
void TrainingWorkplace(proPrototype& p, const char* culture, const char* name)
{
    ZoneWorkplace(p, culture, false);
    p.SetName(qkString(name));
    const std::string upper = UpperCulture(culture);
    SetPath(p, "SIM/SimTransmitterJob/TotalJob", "40");
    SetPath(p, "SIM/SimTransmitterJob/JobCulture_" + upper, "40");
    p.m_IsTrainingBuilding = true;
    p.m_TrainingBuildingNbStudents = 20;
}

// A building that houses a helicopter of the kind the flag names.
void HelicopterBase(proPrototype& p, const char* name, bool proPrototype::*flag)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entBuilding"));
    p.*flag = true;
    p.m_MeshState[0] = (std::string(name) + ".sg").c_str();
    p.m_Icon = (std::string("menu_") + name + ".tga").c_str();
    p.m_ConstructionCost = 8000.0f;
    p.m_ConstructionDuration = 30.0f;
    p.m_DestructionDuration = 10.0f;
    p.m_FireRisk = 5;
}

// A service building of the sample set: the fire station's make, emitting one service kind by its prefix, with its
// jobs by culture.
void ServiceBuilding(proPrototype& p, const char* name, const char* prefix, const char* impact, const char* byWorker,
                     const char* range, const char* rangeByWorker,
                     std::initializer_list<std::pair<const char*, const char*>> jobs, const char* total)
{
    p.SetName(qkString(name));
    p.SetEntityClassName(qkString("entBuilding"));
    p.SetPresence<&proPrototype::m_HasTransmitter>(true);
    p.SetPresence<&proPrototype::m_HasTransmitterJob>(true);
    const std::string at = std::string("SIM/SimTansmitter/") + prefix;
    SetPath(p, (at + "Impact").c_str(), impact);
    SetPath(p, (at + "ImpactByWorker").c_str(), byWorker);
    SetPath(p, (at + "ImpactRangeMin").c_str(), range);
    SetPath(p, (at + "ImpactRangeMinByWorker").c_str(), rangeByWorker);
    SetPath(p, (at + "ImpactRangeMax").c_str(), range);
    SetPath(p, "SIM/SimTansmitter/Transmit_UpkeepCost", "50");
    SetPath(p, "SIM/SimTransmitterJob/TotalJob", total);
    for (const auto& [culture, count] : jobs)
        SetPath(p, (std::string("SIM/SimTransmitterJob/JobCulture_") + culture).c_str(), count);
    p.m_InfluenceType = E_PROTO_INFLUENCE_TYPE_ROAD;
    p.m_InfluenceRange = 8000.0f;
    p.m_InfluenceColor = qgColor(255, 64, 0, 255);
    p.m_MeshState[0] = (std::string(name) + ".sg").c_str();
    p.m_Icon = (std::string("menu_") + name + ".tga").c_str();
    p.m_ConstructionCost = 6000.0f;
    p.m_ConstructionDuration = 30.0f;
    p.m_DestructionDuration = 10.0f;
    p.m_ShowInfos = true;
    p.m_MonthFigures[0] = 40.0f;
    p.m_MonthFigures[1] = 1.5f;
    p.m_FireRisk = 5;
    p.m_CategorySoundInterfaceSelection = 4;
}

// The ruin of a burnt-out building of about that footprint width.
void Ruin(proPrototype& p, int32_t index, float width)
{
    const std::string name = "ruine" + std::to_string(index);
    p.SetName(qkString(name.c_str()));
    p.SetEntityClassName(qkString("entBuilding"));
    p.m_IsRuin = true;
    p.m_MeshState[0] = (name + ".sg").c_str();
    p.m_GabaritWidth = width;
    p.m_GabaritHeight = width;
    p.m_ConstructionDuration = 0.0f;
    p.m_DestructionDuration = 0.0f;
    p.m_FireRisk = 0;
}

// The villa's values, which the sample house and the park copy.
void FillVilla(proPrototype& p)
{
    p.SetName(qkString("villa"));
    p.SetEntityClassName(qkString("entBuilding"));
    p.SetPresence<&proPrototype::m_HasSimBuilding>(true);
    p.SetPresence<&proPrototype::m_HasTransmitter>(true);
    p.m_UserID = 120;
    p.m_MaxPrototypeNameForPlayer = 1;
    p.m_PosingType = E_POSING_TYPE_FLATTEN;
    p.m_InvalidSoilTypes = {proSOIL_RIVER, proSOIL_ROCK};
    p.SetSlopeToleranceDegrees(25.0f);
    p.m_MeshState[0] = "villa.sg";
    p.m_MeshState[1] = "villa_old.sg";
    p.m_MeshState[2] = "villa_ruin.sg";
    p.m_Icon = "menu_villa.tga";
    p.m_EmitSoundKeyName = "AMB_GARDEN";
    p.m_IntervalSilenceMin = 4;
    p.m_IntervalSilenceMax = 9;
    p.m_ReceiveShadow = true;
    p.m_HasHumus = true;
    p.m_HasDummy = true;
    // A family in the garden.
    p.SetPresence<&proPrototype::m_HasScenePrototype>(true);
    p.m_ScenePrototype->m_Puppet = "citizen_family";
    p.m_ScenePrototype->SetAlwaysAnimation(true);
    p.m_MaxCitoyen = 6;
    p.m_ConstructionCost = 2400.0f;
    p.m_DestructionCost = 300.0f;
    p.m_ConstructionDuration = 20.0f;
    p.m_DestructionDuration = 5.0f;
    p.m_ErosionRatio = 2.0f;
    p.m_NbCitizen = 200;
    p.m_CulturePercent[0] = 10;
    p.m_Money = 5000;
}

const std::vector<SampleDesign>& SampleDesigns()
{
    static const std::vector<SampleDesign> designs = {
        {"Building/Receptor/villa.xml", FillVilla},
        // The building palette's sample house and park: the villa's design under their own names and models.
        {"houses/house01.xml",
         [](proPrototype& p) {
             FillVilla(p);
             p.SetName(qkString("house01"));
             p.m_UserID = 0;
             p.m_MeshState[0] = "Models\\Houses\\house01.sg";
             p.m_MeshState[1] = "";
             p.m_MeshState[2] = "";
         }},
        {"Buildings/Parc.XML",
         [](proPrototype& p) {
             FillVilla(p);
             p.SetName(qkString("parc"));
             p.m_UserID = 0;
             p.m_MeshState[0] = "parc.sg";
             p.m_MeshState[1] = "";
             p.m_MeshState[2] = "";
             p.m_MaxCitoyen = 0;
         }},
        {"Building/Municipal/fire_station.xml",
         [](proPrototype& p) {
             p.SetName(qkString("fire_station"));
             p.SetEntityClassName(qkString("entBuilding"));
             p.SetPresence<&proPrototype::m_HasTransmitter>(true);
             p.SetPresence<&proPrototype::m_HasTransmitterJob>(true);
             p.m_IsHelicoFireMenBuilding = true;
             SetPath(p, "SIM/SimTansmitter/FireProtectImpact", "60");
             SetPath(p, "SIM/SimTansmitter/FireProtectImpactRangeMin", "8000");
             SetPath(p, "SIM/SimTansmitter/SafetyAllTownAdd", "2");
             SetPath(p, "SIM/SimTansmitter/Transmit_UpkeepCost", "50");
             SetPath(p, "SIM/SimTransmitterJob/JobCulture_ALLAM", "4");
             p.m_InfluenceType = E_PROTO_INFLUENCE_TYPE_ROAD;
             p.m_InfluenceRange = 8000.0f;
             p.m_InfluenceColor = qgColor(255, 64, 0, 255);
             p.m_MeshState[0] = "fire_station.sg";
             p.m_Icon = "menu_fire_station.tga";
             p.m_ConstructionCost = 6000.0f;
             p.m_ConstructionDuration = 30.0f;
             p.m_DestructionDuration = 10.0f;
             p.m_CantBeDemolished = true;
             p.m_ShowInfos = true;
             p.m_MonthFigures[0] = 40.0f;
             p.m_MonthFigures[1] = 1.5f;
             p.m_FireRisk = 5;
             p.m_Building1 = "school";
             p.m_NbBuilding1 = 1;
             p.m_CategorySoundInterfaceSelection = 4;
         }},
        // A service building for each service layer the others leave out; the radio reaches the whole town.
        {"Building/Municipal/library.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "library", "Education", "40", "2", "9000", "200", {{"SUITS", "2"}, {"BOBOS", "2"}},
                             "4");
         }},
        {"Building/Municipal/theatre.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "theatre", "Luxury", "35", "1", "8000", "150", {{"PREPPY", "2"}, {"FRINGE", "2"}}, "4");
         }},
        {"Building/Municipal/clinic.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "clinic", "Health", "45", "2", "10000", "200", {{"ALLAM", "3"}, {"SUITS", "1"}}, "4");
         }},
        {"Building/Municipal/market_hall.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "market_hall", "Procurement", "40", "1", "7000", "100",
                             {{"LOWLIFE", "3"}, {"ALLAM", "2"}}, "5");
             // The market's ambience: a workshop or water sound, now and then a garden's.
             p.m_EmitSoundCategoryId = 2;
             p.m_IntervalSilenceMin = 2;
             p.m_IntervalSilenceMax = 6;
             p.m_EmitSoundCategoryIdSup = 1;
             p.m_IntervalSilenceMinSup = 5;
             p.m_IntervalSilenceMaxSup = 12;
             p.m_CategorySoundInterfaceSelection = 500;
         }},
        {"Building/Municipal/peace_center.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "peace_center", "CalmingCulture", "30", "0", "6000", "0",
                             {{"FRINGE", "2"}, {"BOBOS", "1"}}, "3");
         }},
        {"Building/Municipal/radio_station.xml",
         [](proPrototype& p) {
             ServiceBuilding(p, "radio_station", "Novelty", "12", "0", "400000", "0", {{"PREPPY", "1"}, {"SUITS", "1"}},
                             "2");
         }},
        {"Building/Municipal/taxi_station.xml",
         [](proPrototype& p) {
             // A transport station: its line runs along the roads within the station's reach.
             p.SetName(qkString("taxi_station"));
             p.SetEntityClassName(qkString("entBuilding"));
             p.m_IsStationTaxi = true;
             p.m_MeshState[0] = "taxi_station.sg";
             p.m_Icon = "menu_taxi_station.tga";
             p.m_ConstructionCost = 3000.0f;
             p.m_ConstructionDuration = 15.0f;
             p.m_DestructionDuration = 5.0f;
         }},
        {"Building/Municipal/bus_station.xml",
         [](proPrototype& p) {
             // A transport station: its line runs along the roads within the station's reach.
             p.SetName(qkString("bus_station"));
             p.SetEntityClassName(qkString("entBuilding"));
             p.m_IsStationBus = true;
             p.m_MeshState[0] = "bus_station.sg";
             p.m_Icon = "menu_bus_station.tga";
             p.m_ConstructionCost = 4500.0f;
             p.m_ConstructionDuration = 15.0f;
             p.m_DestructionDuration = 5.0f;
         }},
        {"Building/Municipal/metro_station.xml",
         [](proPrototype& p) {
             // A transport station: its line runs along the roads within the station's reach.
             p.SetName(qkString("metro_station"));
             p.SetEntityClassName(qkString("entBuilding"));
             p.m_IsStationMetro = true;
             p.m_MeshState[0] = "metro_station.sg";
             p.m_Icon = "menu_metro_station.tga";
             p.m_ConstructionCost = 12000.0f;
             p.m_ConstructionDuration = 15.0f;
             p.m_DestructionDuration = 5.0f;
         }},
        // The helicopters' bases (the fire station houses the firemen) and the ruins of burnt-out buildings, by
        // footprint width.
        {"Building/Municipal/police_station.xml",
         [](proPrototype& p) { HelicopterBase(p, "police_station", &proPrototype::m_IsHelicoPoliceBuilding); }},
        {"Building/Municipal/swat_station.xml",
         [](proPrototype& p) { HelicopterBase(p, "swat_station", &proPrototype::m_IsHelicoSwatBuilding); }},
        {"Building/Municipal/tv_station.xml",
         [](proPrototype& p) { HelicopterBase(p, "tv_station", &proPrototype::m_IsHelicoMediaBuilding); }},
        {"Building/Ruin/ruine0.xml", [](proPrototype& p) { Ruin(p, 0, 1000.0f); }},
        {"Building/Ruin/ruine1.xml", [](proPrototype& p) { Ruin(p, 1, 2000.0f); }},
        {"Building/Ruin/ruine2.xml", [](proPrototype& p) { Ruin(p, 2, 4000.0f); }},
        {"Building/Ruin/ruine3.xml", [](proPrototype& p) { Ruin(p, 3, 6000.0f); }},
        {"Tree/birch.xml",
         [](proPrototype& p) {
             p.SetName(qkString("birch"));
             p.SetEntityClassName(qkString("entTree"));
             p.m_MeshState[0] = "Birch.spt";
             p.m_SpeedTreeHeight = 1400.0f;
             p.m_SpeedTreeSeed = 23;
             p.m_DestructionCost = 25.0f;
             p.m_SnapRotationAngle = 16;
             p.m_GabaritWidth = 600.0f;
             p.m_GabaritHeight = 600.0f;
             p.m_CarpetType = -1;
             p.m_InvalidSoilTypes = {proSOIL_ROCK};
         }},
        // A tree that stands in the water: placed on the water's surface where the ground lies below it.
        {"Tree/mangrove.xml",
         [](proPrototype& p) {
             p.SetName(qkString("mangrove"));
             p.SetEntityClassName(qkString("entTree"));
             p.m_MeshState[0] = "Mangrove.spt";
             p.m_SpeedTreeHeight = 900.0f;
             p.m_SpeedTreeSeed = 41;
             p.m_DestructionCost = 15.0f;
             p.m_AboveWater = true;
             p.m_SnapRotationAngle = 16;
             p.m_GabaritWidth = 500.0f;
             p.m_GabaritHeight = 500.0f;
             p.m_CarpetType = -1;
         }},
        // The natural resources and the huts that exploit them.
        {"Resource/fishing_ground.xml", [](proPrototype& p) { Ground(p, "fishing_ground", 0); }},
        {"Resource/hunting_ground.xml", [](proPrototype& p) { Ground(p, "hunting_ground", 1); }},
        {"Building/Hut/fishing_hut.xml", [](proPrototype& p) { Hut(p, "fishing_hut", 0); }},
        {"Building/Hut/hunting_hut.xml", [](proPrototype& p) { Hut(p, "hunting_hut", 1); }},
        // A worker building: the hut's design on the worker kind, exploiting nothing, off the shore.
        {"Building/Hut/sawmill.xml",
         [](proPrototype& p) {
             Hut(p, "sawmill", 0);
             p.SetEntityClassName(qkString("entWorker"));
             p.m_EntityClassID = 10;
             p.m_MeshState[0] = "fishing_hut.sg";
             p.m_PosingBorderWater = false;
             p.m_ResourceRangeInfluence = 0.0f;
         }},
        {"Decoration/Cars/deco_car_red.xml", [](proPrototype& p) { Decoration(p, "deco_car_red", "car_red.sg"); }},
        {"Decoration/Cars/deco_car_blue.xml", [](proPrototype& p) { Decoration(p, "deco_car_blue", "car_blue.sg"); }},
        {"Decoration/Cars/deco_car_wreck.xml",
         [](proPrototype& p) {
             Decoration(p, "deco_car_wreck", "car_wreck.sg");
             p.m_ParticleName = "smoke_thin";
             p.m_ParticleDummy = "dum_smoke";
             p.m_HasParticleDummy = true;
         }},
        {"Decoration/Plants/deco_plant_pot.xml", [](proPrototype& p) { Decoration(p, "deco_plant_pot", "pot.sg"); }},
        {"Decoration/Plants/lowlife_plant_weed.xml",
         [](proPrototype& p) { Decoration(p, "lowlife_plant_weed", "weed.sg"); }},
        {"Building/Zone/house0.xml",
         [](proPrototype& p) {
             ZoneHouse(p, 0);
             // The small house's garden.
             p.m_EmitSoundKeyName = "AMB_GARDEN";
             p.m_IntervalSilenceMin = 3;
             p.m_IntervalSilenceMax = 8;
             p.m_CategorySoundInterfaceSelection = 500;
         }},
        {"Building/Zone/house1.xml", [](proPrototype& p) { ZoneHouse(p, 1); }},
        {"Building/Zone/house2.xml", [](proPrototype& p) { ZoneHouse(p, 2); }},
        // The tourists' hotel and sight, the cultures' media buildings and the gang lord's hideout.
        {"Building/Tourism/hotel0.xml", Hotel},
        {"Building/Tourism/attraction0.xml", Attraction},
        {"Building/Media/MediaBuilding1_1.xml", [](proPrototype& p) { MediaBuilding(p, 1, 1); }},
        {"Building/Media/MediaBuilding1_2.xml", [](proPrototype& p) { MediaBuilding(p, 1, 2); }},
        {"Building/Media/MediaBuilding1_3.xml", [](proPrototype& p) { MediaBuilding(p, 1, 3); }},
        {"Building/Media/MediaBuilding1_4.xml", [](proPrototype& p) { MediaBuilding(p, 1, 4); }},
        {"Building/Media/MediaBuilding1_5.xml", [](proPrototype& p) { MediaBuilding(p, 1, 5); }},
        {"Building/Media/MediaBuilding1_6.xml", [](proPrototype& p) { MediaBuilding(p, 1, 6); }},
        {"Building/Media/MediaBuilding2_1.xml", [](proPrototype& p) { MediaBuilding(p, 2, 1); }},
        {"Building/Media/MediaBuilding2_2.xml", [](proPrototype& p) { MediaBuilding(p, 2, 2); }},
        {"Building/Media/MediaBuilding2_3.xml", [](proPrototype& p) { MediaBuilding(p, 2, 3); }},
        {"Building/Media/MediaBuilding2_4.xml", [](proPrototype& p) { MediaBuilding(p, 2, 4); }},
        {"Building/Media/MediaBuilding2_5.xml", [](proPrototype& p) { MediaBuilding(p, 2, 5); }},
        {"Building/Media/MediaBuilding2_6.xml", [](proPrototype& p) { MediaBuilding(p, 2, 6); }},
        {"Building/Media/GangLord1.xml", GangLord},
        {"Building/Zone/Preppy_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Preppy", false); }},
        {"Building/Zone/Preppy_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Preppy", true); }},
        {"Building/Zone/AllAm_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "AllAm", false); }},
        {"Building/Zone/AllAm_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "AllAm", true); }},
        {"Building/Zone/Bobos_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Bobos", false); }},
        {"Building/Zone/Bobos_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Bobos", true); }},
        {"Building/Zone/Fringe_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Fringe", false); }},
        {"Building/Zone/Fringe_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Fringe", true); }},
        {"Building/Zone/LowLife_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "LowLife", false); }},
        {"Building/Zone/LowLife_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "LowLife", true); }},
        {"Building/Zone/Suits_industry0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Suits", false); }},
        {"Building/Zone/Suits_Entertainment0.xml", [](proPrototype& p) { ZoneWorkplace(p, "Suits", true); }},
        {"Building/Municipal/school_suits.xml", [](proPrototype& p) { TrainingWorkplace(p, "Suits", "school_suits"); }},
        {"Building/Municipal/school_bobos.xml", [](proPrototype& p) { TrainingWorkplace(p, "Bobos", "school_bobos"); }},
        // Placement's prototypes: the snap anchor, the four construction states, the first road, the city hall
        // and a ground carpet's motif (the bridge is among the INI designs).
        {"System/SnapAnchor.xml", [](proPrototype& p) { SystemMarker(p, "SnapAnchor", "snap_anchor.sg"); }},
        {"System/BUILDING_STATE1.xml", [](proPrototype& p) { SystemMarker(p, "BUILDING_STATE1", "site1.sg"); }},
        {"System/BUILDING_STATE2.xml", [](proPrototype& p) { SystemMarker(p, "BUILDING_STATE2", "site2.sg"); }},
        {"System/BUILDING_STATE3.xml", [](proPrototype& p) { SystemMarker(p, "BUILDING_STATE3", "site3.sg"); }},
        {"System/BUILDING_STATE4.xml", [](proPrototype& p) { SystemMarker(p, "BUILDING_STATE4", "site4.sg"); }},
        {"Road/Ground_Track.xml",
         [](proPrototype& p) {
             SystemMarker(p, "Ground_Track", "ground_track.sg");
             p.m_Icon = "menu_ground_track.tga";
         }},
        {"Building/Municipal/city_hall.xml",
         [](proPrototype& p) {
             p.SetName(qkString("city_hall"));
             p.SetEntityClassName(qkString("entBuilding"));
             p.SetPresence<&proPrototype::m_IsCityHall>(true);
             p.m_PosingType = E_POSING_TYPE_FLATTEN;
             p.m_MeshState[0] = "city_hall.sg";
             p.m_Icon = "menu_city_hall.tga";
             p.m_GabaritWidth = 3000.0f;
             p.m_GabaritHeight = 3000.0f;
             p.m_ConstructionCost = 0.0f;
             p.m_ConstructionDuration = 10.0f;
             p.m_CantBeDemolished = true;
             // The town's first public building: it calms the cultures' quarrels around it, costs no upkeep and
             // employs nobody, and is selected as a service building.
             p.SetPresence<&proPrototype::m_HasTransmitter>(true);
             SetPath(p, "SIM/SimTansmitter/CalmingCultureImpact", "10");
             SetPath(p, "SIM/SimTansmitter/CalmingCultureImpactRangeMin", "4000");
             SetPath(p, "SIM/SimTansmitter/CalmingCultureImpactRangeMax", "4000");
         }},
        // The city hall's parts: the base, the central block and its floor, the four roofs, each wing's floor,
        // ground floor and roof, and the obelisk.
        {"Building/CityHall/townhall_01.xml",
         [](proPrototype& p) { CityHallPart(p, "townhall_01", 3000.0f, 3000.0f); }},
        {"Building/CityHall/mairie.xml", [](proPrototype& p) { CityHallPart(p, "mairie", 2400.0f, 1800.0f); }},
        {"Building/CityHall/mairie_etage_central.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_etage_central", 1200.0f, 1200.0f); }},
        {"Building/CityHall/mairie_roof_base.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_base", 1200.0f, 1200.0f); }},
        {"Building/CityHall/mairie_roof_frinallam.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_frinallam", 1200.0f, 1200.0f); }},
        {"Building/CityHall/mairie_roof_bobsuit.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_bobsuit", 1200.0f, 1200.0f); }},
        {"Building/CityHall/mairie_roof_preppy.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_preppy", 1200.0f, 1200.0f); }},
        {"Building/CityHall/mairie_etage_level01.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_etage_level01", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_rdc_level01.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_rdc_level01", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_roof_level01.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_level01", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_etage_level02.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_etage_level02", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_rdc_level02.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_rdc_level02", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_roof_level02.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_roof_level02", 900.0f, 900.0f); }},
        {"Building/CityHall/mairie_obelisque.xml",
         [](proPrototype& p) { CityHallPart(p, "mairie_obelisque", 300.0f, 300.0f); }},
        {"Decoration/Carpet/carpet_paving.xml",
         [](proPrototype& p) {
             Decoration(p, "carpet_paving", "paving.sg");
             p.m_IsCarpetMotif = true;
         }},
        // A design file with an INI file of the same name beside it, which the design folder's reader skips.
        {"Decoration/deco_bench.xml", [](proPrototype& p) { Decoration(p, "deco_bench", "bench.sg"); }},
    };
    return designs;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class proSampleDesign : public proFolderTest
{
protected:
    void SetUp() override
    {
        proFolderTest::SetUp();
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        proTestEntityClasses::Register("entbase", 1);
        proTestEntityClasses::Register("entbuilding", 3);
        proTestEntityClasses::Register("enttree", 7);
        proTestEntityClasses::Register("entresource", 21);
        proTestEntityClasses::Register("entstanding", 11);
        proTestEntityClasses::Register("entdecor", 26);
        proTestEntityClasses::Register("enthotel", 28);
    }
    void TearDown() override
    {
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
        proFolderTest::TearDown();
    }
};

} // namespace

TEST_F(proSampleDesign, TheDesignFilesAreWhatTheWriterMakesOfTheSamplePrototypes)
{
    // VH_WRITE_SAMPLE_DATA=1 writes the files into the data folder itself, after a change of the writer or
    // of the samples.
    const bool regenerate = std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr;
    for (const SampleDesign& design : SampleDesigns())
    {
        SCOPED_TRACE(design.m_Path);
        proPrototype p;
        design.m_Fill(p);
        const std::filesystem::path written = m_Root / "DATA" / "DESIGN" / design.m_Path;
        std::filesystem::create_directories(written.parent_path());
        ASSERT_TRUE(p.SaveXmlFile((std::string("../DATA/DESIGN/") + design.m_Path).c_str()));
        const std::filesystem::path stored = kDesignData / "DESIGN" / design.m_Path;
        if (regenerate)
        {
            std::filesystem::create_directories(stored.parent_path());
            std::filesystem::copy_file(written, stored, std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_EQ(ReadBytes(written), ReadBytes(stored));
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(proSampleDesign, EveryDesignFileReadsBackIntoItsPrototype)
{
    size_t read = 0;
    size_t skipped = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDesignData / "DESIGN"))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::filesystem::path beside = entry.path();
        beside.replace_extension(".ini");
        if (std::filesystem::exists(beside))
        {
            ++skipped; // the design comes from its INI file
            continue;
        }
        proPrototype p;
        ASSERT_TRUE(p.LoadXmlFile(entry.path().string().c_str()));
        EXPECT_EQ(std::string(p.m_Name.c_str()), entry.path().stem().string());
        EXPECT_NE(p.m_EntityClassID, 0u);
        ++read;
    }
    // One design of the list is no ".xml" file, and Parc.XML has its extension in capitals.
    EXPECT_EQ(read, SampleDesigns().size() - 2);
    EXPECT_EQ(skipped, 12u); // deco_bench and the eleven street furniture designs
    EXPECT_EQ(m_Reports.Count(), 0u);

    // The values come back as the samples gave them.
    for (const SampleDesign& design : SampleDesigns())
    {
        SCOPED_TRACE(design.m_Path);
        proPrototype expected;
        design.m_Fill(expected);
        proPrototype back;
        ASSERT_TRUE(back.LoadXmlFile((kDesignData / "DESIGN" / design.m_Path).string().c_str()));
        qkXML a;
        qkXML b;
        ASSERT_TRUE(expected.WriteXml(a));
        ASSERT_TRUE(back.WriteXml(b));
        qkString textA;
        qkString textB;
        a.XML_SaveToBuffer(textA, false, true);
        b.XML_SaveToBuffer(textB, false, true);
        EXPECT_STREQ(textA.c_str(), textB.c_str());
        EXPECT_EQ(back.m_InvalidSoilTypes.size(), expected.m_InvalidSoilTypes.size());
        EXPECT_EQ(back.m_SlopeTolerance, expected.m_SlopeTolerance);
        EXPECT_EQ(back.m_SimBuilding != nullptr, expected.m_SimBuilding != nullptr);
        EXPECT_EQ(back.m_TransmitterJob != nullptr, expected.m_TransmitterJob != nullptr);
        ASSERT_EQ(back.m_ScenePrototype != nullptr, expected.m_ScenePrototype != nullptr);
        if (expected.m_ScenePrototype != nullptr)
        {
            EXPECT_STREQ(back.m_ScenePrototype->m_Puppet.c_str(), expected.m_ScenePrototype->m_Puppet.c_str());
            EXPECT_EQ(back.m_ScenePrototype->m_AlwaysAnimation, expected.m_ScenePrototype->m_AlwaysAnimation);
        }
    }
}
