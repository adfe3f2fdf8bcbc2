// cSimParameters: the tuning constants of the city simulation, published by path ("SIM/TimeOnYear").
#pragma once

#include "qgColor.h"
#include "qkString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "simCityLandscapeParam.h"
#include "simHelicoTable.h"

#include <cstdint>

// Turns one macro table of rows into the data members of a single parameter object, so that a
// row's type, name, path, built-in value and description stay together. Control runs in stages:
// Init stores the built-in values, Load lays the file's values over them and derives the calendar
// lengths, and after that the members can be read directly or by path. Access by path goes through
// an index that locates a parameter, while the value itself is read at each call. Families indexed
// by culture, road type or mode are handed out as references to process-wide storage. Settings
// held in another object, or converted on the way in, pass through getter and setter pairs.
class qpIterator;
// Only a pointer to it is returned below, so the forward declaration is enough; code that looks
// inside the result must include the full type.
class qpVariable;
// Only the pointer m_Demography uses it, so its header is needed just by code that dereferences
// that pointer.
class simDemography;
// Declared without a body because GetPropertyTable only returns a pointer to it; code that walks
// or queries the table has to include the template's definition.
template <class T> class qpPropertySet;

// The mark of a parameter that has no built-in value: city.xml gives it, and until then it is zero.
struct cSimNoDefault
{
};

// The plain parameters in table order: type, member (m_ + name), path, built-in value, editor description. The
// families and accessor groups (G) stand at their places in the table.
#define CSIM_PARAMETERS(X, G)                                                                                          \
    X(float, IncomeStanding, "STANDING/IncomeStanding", cSimNoDefault{}, nullptr)                                      \
    X(uint32_t, StartMoral, "STANDING/StartMoral", cSimNoDefault{}, nullptr)                                           \
    X(float, DistanceMaxWorker, "SIM/DistanceMaxWorker", cSimNoDefault{}, nullptr)                                     \
    X(float, SizeRoad, "SIM/SizeRoad", cSimNoDefault{}, nullptr)                                                       \
    X(uint32_t, TimeMonth, "SIM/TimeMonth", cSimNoDefault{}, nullptr)                                                  \
    X(uint32_t, NbDaysBetweenSimUpdate, "SIM/NbDaysBetweenSimUpdate", cSimNoDefault{}, nullptr)                        \
    X(uint32_t, SpeedValue, "SIM/SpeedValue", cSimNoDefault{}, nullptr)                                                \
    X(float, FactorInertieDemenagement, "SIM/FactorInertieDemenagement", 1.3f, nullptr)                                \
    X(float, FactorExpulsion, "SIM/FactorExpulsion", cSimNoDefault{}, nullptr)                                         \
    X(float, FactorDomination, "SIM/FactorDomination", cSimNoDefault{}, nullptr)                                       \
    X(float, SatisfPercentToRestoreCulturalPeace, "SIM/SatisfPercentToRestoreCulturalPeace", 70.0f, nullptr)           \
    X(float, StandingPreferencePeriodAfterCultureChange, "SIM/StandingPreferencePeriodAfterCultureChange",             \
      cSimNoDefault{}, s_InYearShare)                                                                                  \
    X(float, StandingPreferencePeriodAfterConstruction, "SIM/StandingPreferencePeriodAfterConstruction",               \
      cSimNoDefault{}, s_InYearShare)                                                                                  \
    X(float, StandingDelayBetweenTwoCitoyenEntry, "SIM/StandingDelayBetweenTwoCitoyenEntry", 0.005f, s_InYearShare)    \
    X(float, DistrictCultureJobEmitDistance, "District/DistrictCultureJobEmitDistance", 10000.0f, "en cm")             \
    X(float, DefensePathFindingMax, "SIM/DefensePathFindingMax", cSimNoDefault{}, nullptr)                             \
    X(float, DefensePathFindingMin, "SIM/DefensePathFindingMin", cSimNoDefault{}, nullptr)                             \
    X(uint32_t, DefensePathFindingNbPasse, "SIM/DefensePathFindingNbPasse", cSimNoDefault{}, nullptr)                  \
    X(float, SwampImpact, "SIM/SwampImpact", cSimNoDefault{}, nullptr)                                                 \
    X(float, PeopleHealthImpact, "SIM/PeopleHealthImpact", cSimNoDefault{}, nullptr)                                   \
    X(float, SwampRange, "SIM/SwampRange", cSimNoDefault{}, nullptr)                                                   \
    X(float, RiverImpact, "SIM/RiverImpact", cSimNoDefault{}, nullptr)                                                 \
    X(float, RiverRange, "SIM/RiverRange", cSimNoDefault{}, nullptr)                                                   \
    X(float, SeuilWaterShortage, "SIM/SeuilWaterShortage", cSimNoDefault{}, nullptr)                                   \
    X(float, CoefLayer, "SIM/CoefLayer", cSimNoDefault{}, nullptr)                                                     \
    X(int32_t, CoefDestruction, "SIM/CoefDestruction", cSimNoDefault{}, nullptr)                                       \
    X(int32_t, StartStanding, "SIM/StartStanding", cSimNoDefault{}, nullptr)                                           \
    X(uint32_t, AvailableFactorStanding, "SIM/AvailableFactorStanding", cSimNoDefault{}, nullptr)                      \
    X(float, TimeToWork, "SIM/TimeToWork", cSimNoDefault{}, nullptr)                                                   \
    X(float, TimeToSleep, "SIM/TimeToSleep", cSimNoDefault{}, nullptr)                                                 \
    X(float, TimeToAnActivity, "SIM/TimeToAnActivity", cSimNoDefault{}, nullptr)                                       \
    X(float, AreaFieldUnit, "SIM/AreaFieldUnit", cSimNoDefault{}, nullptr)                                             \
    X(uint32_t, StartMoney, "SIM/StartMoney", cSimNoDefault{}, nullptr)                                                \
    X(int32_t, ShowPuppetPath, "DEBUG/ShowPuppetPath", cSimNoDefault{}, nullptr)                                       \
    X(int32_t, ShowDebugEntBase, "DEBUG/ShowDebugEntBase", cSimNoDefault{}, nullptr)                                   \
    X(float, HonestyJob, "JOB/HonestyJob", cSimNoDefault{}, nullptr)                                                   \
    X(float, DistanceSkip, "PUPPET/DistanceSkip", cSimNoDefault{}, nullptr)                                            \
    X(int64_t, DelayOfHomeLessGrowth, "SIM/DelayOfHomeLessGrowth", cSimNoDefault{}, nullptr)                           \
    X(int64_t, DelayOfEmmigrationMin, "SIM/DelayOfEmmigrationMin", cSimNoDefault{}, nullptr)                           \
    X(int64_t, DelayOfEmmigrationMax, "SIM/DelayOfEmmigrationMax", cSimNoDefault{}, nullptr)                           \
    X(float, PercentHomeLessMax, "SIM/PercentHomeLessMax", cSimNoDefault{}, nullptr)                                   \
    X(int32_t, NbMigrantEachTurn, "SIM/NbMigrantEachTurn", cSimNoDefault{}, nullptr)                                   \
    X(float, TimeToRecruit, "SIM/TimeToRecruit", cSimNoDefault{}, nullptr)                                             \
    X(uint32_t, NbRecruitByCycle, "SIM/NbRecruitByCycle", cSimNoDefault{}, nullptr)                                    \
    X(int32_t, GrowthHomeLess, "SIM/GrowthHomeLess", cSimNoDefault{}, nullptr)                                         \
    X(float, TimeOnYear, "SIM/TimeOnYear", cSimNoDefault{}, nullptr)                                                   \
    G(MaxJobless)                                                                                                      \
    G(GlobalTourismAttraction)                                                                                         \
    X(float, WorstFlowTourismAttraction, "SIM/WorstFlowTourismAttraction", 0.0f, nullptr)                              \
    X(float, BestFlowTourismAttraction, "SIM/BestFlowTourismAttraction", 4.0f, nullptr)                                \
    X(uint32_t, CultureNbCitizenThresholdDominate, "MediaBuilding/CultureNbCitizenThresholdDominate", 100u, nullptr)   \
    X(float, CultureNbCitizenThresholdDominateHysteresys, "MediaBuilding/CultureNbCitizenThresholdDominateHysteresys", \
      0.5f, nullptr)                                                                                                   \
    X(uint32_t, CultureNbCitizenThresholdDominateFactor1, "MediaBuilding/CultureNbCitizenThresholdDominateFactor1",    \
      3u, nullptr)                                                                                                     \
    X(uint32_t, CultureNbCitizenThresholdDominateFactor2, "MediaBuilding/CultureNbCitizenThresholdDominateFactor2",    \
      10u, nullptr)                                                                                                    \
    G(RoadTypeBonus)                                                                                                   \
    X(float, SecondaryEffectsFactor, "SIM/SecondaryEffectsFactor", 2.0f, nullptr)                                      \
    X(float, RequiredTime, "CultureUpgrade/RequiredTime", 1000.0f, "Anciennet\xc3\xa9 dans l'entreprise")              \
    X(float, RequiredEducation, "CultureUpgrade/RequiredEducation", 0.1f, "Niveau du layer pres de la maison")         \
    X(float, ZeppelinAltitude, "Zeppelin/ZeppelinAltitude", 30000.0f, nullptr)                                         \
    G(SpeedNormal)                                                                                                     \
    X(float, TimeMaxForTravel_Job, "TRAFIC/TimeMaxForTravel_Job", cSimNoDefault{}, nullptr)                            \
    X(float, TimeMaxForTravel_Activity, "TRAFIC/TimeMaxForTravel_Activity", cSimNoDefault{}, nullptr)                  \
    X(float, CoefTrafic, "TRAFIC/CoefTrafic", cSimNoDefault{}, nullptr)                                                \
    X(float, TMaxTrafic, "TRAFIC/TMaxTrafic", cSimNoDefault{}, nullptr)                                                \
    X(uint32_t, TrafficMax1Way, "TRAFIC/TrafficMax1Way", 50u, nullptr)                                                 \
    X(uint32_t, TrafficMax2Way, "TRAFIC/TrafficMax2Way", 100u, nullptr)                                                \
    X(uint32_t, TrafficMax3Way, "TRAFIC/TrafficMax3Way", 150u, nullptr)                                                \
    X(float, CongestionMin, "TRAFIC/CongestionMin", 0.25f, nullptr)                                                    \
    X(float, CongestionMax, "TRAFIC/CongestionMax", 0.75f, nullptr)                                                    \
    X(uint32_t, FactorPopulation, "TRAFIC/FactorPopulation", cSimNoDefault{}, nullptr)                                 \
    G(Transport)                                                                                                       \
    X(float, BusStationDistance, "TRAFIC/BusStationDistance", 10000.0f, nullptr)                                       \
    X(float, TaxiStationDistance, "TRAFIC/TaxiStationDistance", 10000.0f, nullptr)                                     \
    X(float, MetroStationDistance, "TRAFIC/MetroStationDistance", 10000.0f, nullptr)                                   \
    X(qgColor, LineBusColor, "TRAFIC/LineBusColor", qgColor(0x808080FFu), nullptr)                                     \
    X(qgColor, LineTaxiColor, "TRAFIC/LineTaxiColor", qgColor(0x80FFFF00u), nullptr)                                   \
    X(qgColor, LineMetroColor, "TRAFIC/LineMetroColor", qgColor(0x80000080u), nullptr)                                 \
    X(qgColor, ColorEmitNeg, "MAP/ColorEmitNeg", cSimNoDefault{}, nullptr)                                             \
    X(qgColor, ColorEmitPos, "MAP/ColorEmitPos", cSimNoDefault{}, nullptr)                                             \
    X(float, PollutionMapVisualOpacity, "MAP/PollutionMapVisualOpacity", 0.4f, nullptr)                                \
    X(float, DelayToRepair, "SIM/DelayToRepair", cSimNoDefault{}, nullptr)                                             \
    X(float, WaitTime, "ACTIVITY/WaitTime", cSimNoDefault{}, nullptr)                                                  \
    X(int32_t, ChanceToHit, "WAR/ChanceToHit", cSimNoDefault{}, nullptr)                                               \
    G(Demography)                                                                                                      \
    G(Topography)                                                                                                      \
    X(float, ConvertElectricityRef, "SIM/m_fConvertElectricityRef", 400.0f, nullptr)                                   \
    X(float, ConvertElectricityK1, "SIM/m_fConvertElectricityK1", 0.8f, nullptr)                                       \
    X(float, ConvertElectricityK2, "SIM/m_fConvertElectricityK2", 0.08f, nullptr)                                      \
    X(float, ConvertElectricityDec1, "SIM/m_fConvertElectricityDec1", 50.0f, nullptr)                                  \
    X(float, ConvertElectricityDec2, "SIM/m_fConvertElectricityDec2", 20000.0f, nullptr)                               \
    X(float, ConvertWasteRef, "SIM/m_fConvertWasteRef", 400.0f, nullptr)                                               \
    X(float, ConvertWasteK1, "SIM/m_fConvertWasteK1", 0.8f, nullptr)                                                   \
    X(float, ConvertWasteK2, "SIM/m_fConvertWasteK2", 0.08f, nullptr)                                                  \
    X(float, ConvertWasteDec1, "SIM/m_fConvertWasteDec1", 50.0f, nullptr)                                              \
    X(float, ConvertWasteDec2, "SIM/m_fConvertWasteDec2", 20000.0f, nullptr)                                           \
    X(float, ConvertElectricityToLooseMoney, "SIM/ConvertElectricityToLooseMoney", 1.0f, nullptr)                      \
    X(float, ConvertElectricityToLooseMoneyLimit, "SIM/ConvertElectricityToLooseMoneyLimit", -1000000.0f, nullptr)     \
    X(float, ConvertWasteToLooseMoney, "SIM/ConvertWasteToLooseMoney", 1.0f, nullptr)                                  \
    X(float, ConvertWasteToLooseMoneyLimit, "SIM/ConvertWasteToLooseMoneyLimit", -1000000.0f, nullptr)                 \
    X(float, DurationEmptyBuildingDestroy, "SIM/DurationEmptyBuildingDestroy", 1.0f, nullptr)                          \
    X(float, DistrictCultureCoefSelf, "District/DistrictCultureCoefSelf", 1.0f, nullptr)                               \
    X(float, DistrictCultureCoefFriendRich, "District/DistrictCultureCoefFriendRich", 0.5f, nullptr)                   \
    X(float, DistrictCultureCoefFriendPoor, "District/DistrictCultureCoefFriendPoor", 0.5f, nullptr)                   \
    X(float, DistrictCultureCoefEnemy, "District/DistrictCultureCoefEnemy", -1.0f, nullptr)                            \
    X(float, DistrictCultureCoefEnemyLight, "District/DistrictCultureCoefEnemyLight", -0.5f, nullptr)                  \
    X(float, DistrictCultureTotalDivisor, "District/DistrictCultureTotalDivisor", 0.2f, nullptr)                       \
    X(float, DistrictCultureSupremacyFactor, "District/DistrictCultureSupremacyFactor", 1.05f, nullptr)                \
    X(float, DistrictSatisfactionEffectSelf, "District/DistrictSatisfactionEffectSelf", 1.0f, nullptr)                 \
    X(float, DistrictSatisfactionEffectFriendRich, "District/DistrictSatisfactionEffectFriendRich", 0.5f, nullptr)     \
    X(float, DistrictSatisfactionEffectFriendPoor, "District/DistrictSatisfactionEffectFriendPoor", 0.5f, nullptr)     \
    X(float, DistrictSatisfactionEffectEnemy, "District/DistrictSatisfactionEffectEnemy", -1.0f, nullptr)              \
    X(float, DistrictSatisfactionEffectEnemyLight, "District/DistrictSatisfactionEffectEnemyLight", -0.5f, nullptr)    \
    X(float, ConflictCultureCoefSelf, "Conflict/ConflictCultureCoefSelf", 1.0f, nullptr)                               \
    X(float, ConflictCultureCoefFriendRich, "Conflict/ConflictCultureCoefFriendRich", 0.5f, nullptr)                   \
    X(float, ConflictCultureCoefFriendPoor, "Conflict/ConflictCultureCoefFriendPoor", 0.5f, nullptr)                   \
    X(float, ConflictCultureCoefEnemy, "Conflict/ConflictCultureCoefEnemy", -1.0f, nullptr)                            \
    X(float, ConflictCultureCoefEnemyLight, "Conflict/ConflictCultureCoefEnemyLight", -0.5f, nullptr)                  \
    X(float, ConflictThresholdHarassment, "Conflict/ConflictThresholdHarassment", -1.0f, nullptr)                      \
    X(float, ConflictThresholdFight, "Conflict/ConflictThresholdFight", -40.0f, nullptr)                               \
    X(float, ConflictThresholdGunFight, "Conflict/ConflictThresholdGunFight", -80.0f, nullptr)                         \
    X(float, ConflictThresholdFire, "Conflict/ConflictThresholdFire", -160.0f, nullptr)                                \
    X(float, ConflictBorneMin, "Conflict/ConflictBorneMin", -200.0f, nullptr)                                          \
    X(float, ConflictBorneMax, "Conflict/ConflictBorneMax", 50.0f, nullptr)                                            \
    X(float, ConflictStartValue, "Conflict/ConflictStartValue", 30.0f, nullptr)                                        \
    X(float, MultiplicatorMalusMediaTV, "Conflict/MultiplicatorMalusMediaTV", 5.0f, nullptr)                           \
    X(float, CalmingCoefFromMap, "Conflict/CalmingCoefFromMap", 20.0f, nullptr)                                        \
    G(Helico)                                                                                                          \
    G(Zeppelin)                                                                                                        \
    X(qkString, FireParticle, "FireVarnholm/FireParticle", qkString("Part_fum01.sspray"), nullptr)                     \
    X(float, FireBuildingCoefPos, "FireVarnholm/FireBuildingCoefPos", 1.0f,                                            \
      "en fonction taille du building (1.0=>niveau toit)")                                                             \
    X(float, BuildingFireTimeResistanceStandard, "FireVarnholm/BuildingFireTimeResistanceStandard", 4.0f, nullptr)     \
    X(int32_t, ThresholdStartIncendie, "FireVarnholm/ThresholdStartIncendie", 50000, nullptr)                          \
    X(float, FactorFirePropagation, "FireVarnholm/FactorFirePropagation", 20.0f, nullptr)                              \
    X(float, FirePropagationDistanceMax, "FireVarnholm/FirePropagationDistanceMax", 10000.0f, nullptr)                 \
    X(float, RuinTimeDuration, "FireVarnholm/RuinTimeDuration", 0.3f, nullptr)                                         \
    G(Exigence)                                                                                                        \
    X(float, ThresholdCatastrophe, "NoSatisfaction/ThresholdCatastrophe", 15.0f, nullptr)                              \
    X(float, ThresholdCatastropheWeak, "NoSatisfaction/ThresholdCatastropheWeak", 25.0f, nullptr)                      \
    G(PopMax)                                                                                                          \
    X(float, PopMaxPourcent, "NoSatisfaction/PopMaxPourcent", 10.0f, nullptr)                                          \
    X(float, ProbaPresence, "Saynete/ProbaPresence", 50.0f, nullptr)                                                   \
    X(float, SatisLevelKO, "Saynete/SatisLevelKO", 30.0f, nullptr)                                                     \
    X(float, ProbaBigSay, "Saynete/ProbaBigSay", 10.0f, nullptr)                                                       \
    X(float, ProbaNeedOK, "Saynete/ProbaNeedOK", 30.0f, nullptr)                                                       \
    X(float, SatisLevelOK, "Saynete/SatisLevelOK", 50.0f, nullptr)                                                     \
    X(float, DistGangLord, "Saynete/DistGangLord", 1000000.0f, nullptr)                                                \
    X(float, DelayAfterDestruction, "GangLord/DelayAfterDestruction", cSimNoDefault{}, "In Year")                      \
    X(float, ThresholdOnSafetyEducation, "GangLord/ThresholdOnSafetyEducation", cSimNoDefault{}, nullptr)              \
    X(int32_t, ThresholdNbUnworkerLowLife0, "GangLord/ThresholdNbUnworkerLowLife0", cSimNoDefault{}, nullptr)          \
    X(int32_t, ThresholdNbUnworkerLowLife1, "GangLord/ThresholdNbUnworkerLowLife1", cSimNoDefault{}, nullptr)          \
    X(int32_t, ThresholdNbUnworkerLowLife2, "GangLord/ThresholdNbUnworkerLowLife2", cSimNoDefault{}, nullptr)          \
    X(int32_t, ThresholdNbUnworkerLowLife3, "GangLord/ThresholdNbUnworkerLowLife3", cSimNoDefault{}, nullptr)          \
    X(float, DelayBeetweenAttack, "GangLord/DelayBeetweenAttack", cSimNoDefault{}, "In Year")                          \
    X(float, AttackTimeLength, "GangLord/AttackTimeLength", cSimNoDefault{}, "In Year")                                \
    X(float, DistanceOfAttack, "GangLord/DistanceOfAttack", cSimNoDefault{}, nullptr)                                  \
    X(float, SatisfactionCapFactor, "SIM/SatisfactionCapFactor", 1.0f, nullptr)                                        \
    G(Text)                                                                                                            \
    G(FireMap)

// The tuning constants of the city simulation: some three hundred values under slash-separated paths, which
// city.xml, the editor's parameter dialog and the scripts read and write through the property table. The city
// makes one instance and loads it at once; every part of the simulation reads it through the process-wide pointer.
class cSimParameters : public qpIteratorMaster
{
public:
    // Culture indices run from 0 to CULTURES - 1, that is 0 to 5, in the order listed above the
    // family accessors. A seventh culture would need storage and paths in each per-culture family,
    // not just a larger number here.
    static constexpr int32_t CULTURES = 6;
    // Range of the index taken by RoadTypeBonus: 0 to 3.
    static constexpr int32_t ROAD_TYPES = 4;
    // Range of the first index of Transport: 0 to 2. The three entries of m_SpeedNormal are a
    // separate count, indexed by lanes and not by transport mode.
    static constexpr int32_t TRANSPORT_MODES = 3;
    // Range of the first index of Exigence and ExigenceMax. The kinds are numbered in the order
    // given above Exigence, so Job is 0, Health is 2 and Land is 6.
    static constexpr int32_t DEMAND_KINDS = 7;
    // A year or a month of the file that is zero, negative or not a number takes these (simulated seconds).
    static constexpr float DEFAULT_YEAR = 720.0f;
    // It pairs with DEFAULT_YEAR: 720 / 60 = 12, so the two fallbacks together make a year of
    // twelve months. Changing one alone breaks that ratio.
    static constexpr float DEFAULT_MONTH = 60.0f;

    // The in-class initialisers run before the body: the table's numbers start at zero, the
    // pointers at null and the helicopter start mode at 1. The built-in values of the table are
    // not part of these initialisers; Init stores them.
    cSimParameters();
    // Defined out of line because PathIndex is an incomplete type in this header, and deleting
    // m_PathIndex needs the complete one for its destructor to run.
    ~cSimParameters() override;
    // A copy would duplicate the raw m_PathIndex pointer, leaving two objects with one index, and
    // that index leads to the values of the object it was built for. Code that needs the
    // parameters should take a pointer or reference to the existing object.
    cSimParameters(const cSimParameters&) = delete;
    // Deleted for the same reason as the copy constructor; a member-wise assignment would also
    // overwrite this object's own index pointer and lose the index it had.
    cSimParameters& operator=(const cSimParameters&) = delete;

    // Returns by value a type that is only forward declared here. That is legal for a declaration,
    // but a caller must include the definition of qpIterator before calling it.
    virtual qpIterator GetPropertySet();
    // Virtual, like its two neighbours, so a derived class can replace the lookup. It yields a
    // qpVariable pointer and not a number; GetFloat and SetFloat are the shorter way for numeric
    // parameters.
    virtual qpVariable* FindVariable(const char* path);
    // Hands out this object itself as its base type. Nothing is allocated, so the pointer is valid
    // only as long as the parameter object lives and the call gives the caller nothing to free.
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The class's table, built on first use and owned by the property manager; null without a manager.
    static qpPropertySet<cSimParameters>* GetPropertyTable();

    // The program's parameters, or null.
    static cSimParameters* Get();

    // The built-in values, and the process-wide demography object as "DEMOGRAPHY".
    void Init();
    // city.xml over the values, the calendar lengths, FactorDomination 2, and the display steps of
    // PopDisplaySteps.ini. False when city.xml exists but cannot be applied (nothing of it is then stored).
    bool Load();
    // The editor's "Reload": city.xml over the values, nothing else.
    bool ReloadFile();
    // The editor's "Save": every property as XML to city.xml's path in the virtual table, else the default path.
    bool Save();
    // Applies one city.xml file: every value is checked before the first is stored.
    bool ApplyFile(const char* path);
    // Reads the population display steps of a PopDisplaySteps.ini file (none when it cannot be read).
    void LoadDisplaySteps(const char* path);

    // Any numeric parameter by path (case-insensitive), as a float; the default when no parameter has that path.
    float GetFloat(const char* path, float defaultValue) const;
    // The same answer by a walk of the whole table, as GetFloat gave it before its index; and the paths of every
    // numeric parameter in table order. For the test that compares the two.
    float GetFloatByWalk(const char* path, float defaultValue) const;
    // The vector is the caller's own, but its elements are plain character pointers and not string
    // copies, so the caller must neither free nor modify the text.
    qkVector<const char*> GetNumericPaths() const;
    // Stores a numeric parameter by path through the same conversion as the file; false for an unknown path.
    bool SetFloat(const char* path, float value);
    // Writes exactly 1 or 0 through SetFloat, so flags get the same conversion as other numbers.
    // The result of SetFloat is dropped; a caller that must know whether the path exists should
    // call SetFloat itself.
    void SetBool(const char* path, bool value) { SetFloat(path, value ? 1.0f : 0.0f); }
    // Flags have no table type of their own: they are numeric parameters read as true or false.
    // The default travels as 1 or 0 through GetFloat, so it comes back unchanged when the path is
    // unknown.
    bool GetBool(const char* path, bool defaultValue) const
    {
        // Any value other than zero counts as true, so 0.4 and -1 both read as true. With an
        // unknown path and a default of true, GetFloat returns 1.0, the comparison with 0.0 holds
        // and the result is true.
        return GetFloat(path, defaultValue ? 1.0f : 0.0f) != 0.0f;
    }

    // The landscape set that the layer computation applies to a map layer (0, 4 and 5 may take the city's
    // per-map override).
    simCityLandscapeParam& GetLandscapeParam(int32_t layer);

    // The calendar lengths derived from "SIM/TimeMonth" at load: month and year in seconds, day in milliseconds.
    float GetMonthSeconds() const { return m_MonthSeconds; }
    // Milliseconds here, but seconds in the month and year getters beside it: multiply those by
    // 1000 before comparing or dividing. For instance, a month of 60 s is 60000 in this unit. The
    // value is zero until the lengths have been derived, so it must not be used as a divisor
    // before Load.
    float GetDayMilliseconds() const { return m_DayMilliseconds; }
    // This year comes from "SIM/TimeMonth", while GetSecondsPerYear answers from "SIM/TimeOnYear".
    // They are two separate inputs, so the two getters agree only when the file's month and year
    // agree. It returns a stored result: ReloadFile leaves it as it was even if the file now holds
    // another month.
    float GetYearSeconds() const { return m_YearSeconds; }
    // "SIM/TimeOnYear" as the calendar uses it: the file's value, or 720 s when it is not positive.
    float GetSecondsPerYear() const;

    // One row of the population display list: a number of citizens and the display value that
    // belongs to it. Both are unsigned, so a difference between two rows wraps round to a huge
    // number if the smaller is on the left.
    struct DisplayStep
    {
        // The citizen count of the row.
        uint32_t m_Citizens;
        // The display value paired with m_Citizens; the two must be moved together when rows are
        // reordered.
        uint32_t m_Display;
    };
    // Gives the object's own list, not a copy. It may be empty, for instance when the ini file
    // could not be read, so check the size before taking a first or last row.
    const qkVector<DisplayStep>& GetDisplaySteps() const { return m_DisplaySteps; }
    // The overload for a non-const object allows the list to be edited in place; readers holding
    // the const reference see the change at once. Adding rows can move the vector's storage, so
    // don't keep pointers to single rows across such an edit.
    qkVector<DisplayStep>& GetDisplaySteps() { return m_DisplaySteps; }

    // The families of the table, per culture 0 to 5 (Suits, Preppy, Allam, Lowlife, Fringe, Bobos); the values
    // are process-wide, as there is one parameter object.
    static float& MaxJobless(int32_t culture);
    // Returns a reference, so an assignment to the call changes the value for the whole program.
    // Being static, it needs no parameter object; the index is a culture from 0 to 5.
    static float& GlobalTourismAttraction(int32_t culture);
    // Indexed by road type from 0 to 3, not by culture as the two families above it are.
    static float& RoadTypeBonus(int32_t type);
    // The mode comes first and the culture second, giving 3 x 6 = 18 values. Both are int32_t, so
    // swapped arguments still compile: Transport(2, 5) is the last value, while Transport(5, 2) is
    // outside the range of modes.
    static float& Transport(int32_t mode, int32_t culture);
    // Demands: kinds Job, Procurement, Health, Safety, Education, Entertainment, Land.
    static float& Exigence(int32_t kind, int32_t culture);
    // Takes its indices in the same order as Exigence, kind then culture, so one pair of indices
    // names matching entries in both families of 7 x 6 = 42 values.
    static float& ExigenceMax(int32_t kind, int32_t culture);
    // The one integer family among these accessors; binding its result to a float reference does
    // not compile, and a fraction assigned through it is cut off.
    static int32_t& PopMax(int32_t culture);

    // The accessor properties (their values live in other objects or are converted on the way in).
    template <int32_t Lanes> float GetSpeedNormal() const { return m_SpeedNormal[Lanes]; }
    // The speed passes through TruncateSpeed before it is stored, so the getter may return a
    // different number from the one passed in. Lanes is used directly as the array index and must
    // be 0, 1 or 2. Code that writes m_SpeedNormal itself skips the conversion.
    template <int32_t Lanes> void SetSpeedNormal(float speed) { m_SpeedNormal[Lanes] = TruncateSpeed(speed); }
    // Static because the conversion depends on the speed alone; the three lane setters share it,
    // so a change here affects all of them.
    static float TruncateSpeed(float speed);
    // Presents the single stored mode as a set of on/off properties, one for each value of Mode.
    // Since there is only one integer behind them, at most one of these reads true at a time.
    template <int32_t Mode> bool IsHelicoStartMode() const { return m_HelicoStartMode == Mode; }
    // Works like a radio button. Starting from mode 1, SetHelicoStartMode<2>(true) stores 2, and
    // IsHelicoStartMode<1>() then reads false without having been written.
    template <int32_t Mode> void SetHelicoStartMode(bool on)
    {
        // Switching a mode off is ignored, because it does not tell which mode should replace it.
        // This also makes the order of writes harmless when exactly one flag is true: 1 = false
        // and 2 = true end in mode 2 either way round. If several are true the last one written
        // wins, and if none is, the earlier mode stays.
        if (on)
            m_HelicoStartMode = Mode;
    }
    // The number behind the on/off properties; it is 1 until one of the setters is called with
    // true.
    int32_t GetHelicoStartMode() const { return m_HelicoStartMode; }
    // The helicopter module's settings; without the module reads give empty values and writes change nothing.
    static void SetHelicoTable(simHelicoTable* table);
    // May be null, since the helicopter module can be absent, so test the pointer before using it.
    static simHelicoTable* GetHelicoTable();
    // Kind and Field are template arguments rather than parameters, so each pair is a separate
    // function with a plain getter's signature, the form a property entry can refer to. The body
    // is not in the class, so it must be visible or explicitly instantiated wherever a pair is
    // used.
    template <int32_t Kind, int32_t Field> qkString GetHelicoText() const;
    // Kind and Field must match those of the getter, or a property would read one setting and
    // write another.
    template <int32_t Kind, int32_t Field> void SetHelicoText(qkString text);
    // The numeric counterpart of GetHelicoText. Text and number fields have separate accessors
    // because a property has one fixed value type.
    template <int32_t Kind, int32_t Field> float GetHelicoNumber() const;
    // Does nothing when no helicopter table is set, so values applied before SetHelicoTable are
    // not kept for later.
    template <int32_t Kind, int32_t Field> void SetHelicoNumber(float value);
    // Same scheme as the helicopter accessors, but the first template argument is a culture, 0 to
    // 5, instead of a kind.
    template <int32_t Culture, int32_t Field> qkString GetTVText() const;
    // The text goes to its owner and not into this class, which has no member for it.
    template <int32_t Culture, int32_t Field> void SetTVText(qkString text);
    // This class has no member for the key; the value is fetched at the call, so a change made by
    // its owner is seen without a reload.
    qkString GetTitleKey() const;
    // Pairs with GetTitleKey so that the key can be loaded and saved like an ordinary property
    // although its value lives elsewhere.
    void SetTitleKey(qkString key);
    // Read in the same way as the title key, and likewise without a member of its own here.
    qkString GetBriefKey() const;
    // Takes the key by value, matching the type that GetBriefKey returns, as the two serve one
    // property.
    void SetBriefKey(qkString key);
    // There is no m_ member for this factor, since its row in the table is a group; it can be
    // reached only through this pair or by its path.
    float GetFireMapFactor() const;
    // The write side of the fire map factor; use it rather than adding a member here, which would
    // leave two values to keep in step.
    void SetFireMapFactor(float factor);

// Makes one public member from a row and drops the rest: X(uint32_t, TrafficMax2Way, ..., 100u,
// nullptr) becomes uint32_t m_TrafficMax2Way{}, which is 0 and not 100 until Init has run. As the
// value and description are dropped, names such as s_InYearShare need not be declared here, only
// where an expansion uses them.
#define CSIM_MEMBER(type, name, path, value, description) type m_##name{};
// Expands to nothing, because a group has no plain member: its values are in static storage, in
// other objects, or in the members written out by hand below.
#define CSIM_NO_GROUP(name)
    // Members are declared in table order, so moving a row also moves the member within the
    // object. The member takes its name from the second column and never from the path, which can
    // differ: "SIM/m_fConvertWasteRef" is stored in m_ConvertWasteRef.
    CSIM_PARAMETERS(CSIM_MEMBER, CSIM_NO_GROUP)
#undef CSIM_MEMBER
#undef CSIM_NO_GROUP

    float m_SpeedNormal[3] = {};
    // Null until Init attaches the process-wide demography object, so it must not be followed
    // before then. It refers to an object shared with the rest of the program, not to a private
    // copy.
    simDemography* m_Demography = nullptr;
    // The three landscape sets are held by value and live as long as this object.
    // GetLandscapeParam may answer with the city's per-map override instead, so a change made here
    // does not necessarily reach the layer computation.
    simCityLandscapeParam m_Env;
    // Held in the same way as m_Env; ask GetLandscapeParam for the set in force on a layer rather
    // than reading this member.
    simCityLandscapeParam m_Leisure;
    // The same rule applies as for the other two sets: this is the general value, which an
    // override can hide for some layers.
    simCityLandscapeParam m_Health;

private:
    // Takes the visitor as a forwarding reference, so both a temporary lambda and a named object
    // with its own state can be passed without a copy. Its body is not in this header, so it can
    // be used only where the definition is visible.
    template <class Visitor> void Visit(Visitor&& visitor) const;
    // The numeric parameters by case-folded path, for GetFloat: made once with the object (the values are
    // read through it at each call, so it never goes stale).
    struct PathIndex;
    // Must run before the first GetFloat: that method is const, so it can neither call this one
    // nor set m_PathIndex itself. Paths have to be folded here exactly as in the lookup, so that
    // "sim/timeonyear" finds "SIM/TimeOnYear". A stored value may change freely afterwards, but a
    // new path would call for a new index.
    void BuildPathIndex();

    // Null until BuildPathIndex has run. It is a raw pointer to a type that is incomplete here,
    // which keeps the index's container out of this header.
    PathIndex* m_PathIndex = nullptr;

    // Filled from the ini file by LoadDisplaySteps, and open to change through the non-const
    // GetDisplaySteps.
    qkVector<DisplayStep> m_DisplaySteps;
    // Starts at 1 so that a mode is selected even if no file or dialog ever sets one of the flags.
    int32_t m_HelicoStartMode = 1;
    // Seconds. This and the next two are results of the load and not parameters: they have no path
    // and are not in the table, so neither SetFloat nor a saved file addresses them.
    float m_MonthSeconds = 0.0f;
    // Milliseconds, unlike the month and year around it.
    float m_DayMilliseconds = 0.0f;
    // Seconds, derived from the month; the value of "SIM/TimeOnYear" is kept apart in
    // m_TimeOnYear.
    float m_YearSeconds = 0.0f;
};
