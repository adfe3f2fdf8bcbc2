// Tests of the city, road and terrain entries that the entity controller fills for the buildings: the reach
// formula, the training flag word, the events applied to an entity and their step-state record, the town services'
// recount, the population flag, the door's road and attractivity, a road laid later, the subject of the formulas, the
// simulation maps a building enters, its debug lines and position record, the terrain marks under a large building,
// and the roads' entries that read the entities.
#include "entCityLink.h"
#include "cSimParameters.h"
#include "entBuilder.h"
#include "entBuilding.h"
#include "entFootprintRect.h"
#include "entPrototypeQueries.h"
#include "entRoadQueries.h"
#include "entStanding.h"
#include "entTerrainQueries.h"
#include "entTestSupport.h"
#include "genScriptCurrentEntity.h"
#include "qkINI.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simEventTable.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simPopulationFlag.h"
#include "simRawSimulationMap.h"
#include "simStepState.h"
#include "simTransmitterJob.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"

#include <cstdio>
#include <string>

namespace {

class entCityLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        entCityLink::Fill();
        entFillPrototypeQueries();
        entFillRoadQueries();
        entFillTerrainQueries();
    }
    void TearDown() override
    {
        entClearTerrainQueries();
        entClearRoadQueries();
        entClearPrototypeQueries();
        entCityLink::Empty();
        entWorldTest::TearDown();
    }
    entBuilding* MakeBuilding(float x, float y, const char* prototype = "villa")
    {
        return static_cast<entBuilding*>(Make(entCLASS_BUILDING, prototype, 0, x, y));
    }
    vhKeptHooks m_Kept;
};

TEST_F(entCityLinkTest, TheReachLeftIsTheRangeLessTheLengthTimesTheTrafficFactor)
{
    EXPECT_TRUE(entGetSimulationHooks().m_ComputeReachLeft.IsFilled());
    // Without parameters nothing is spent.
    EXPECT_FLOAT_EQ(entGetSimulationHooks().m_ComputeReachLeft(3000.0f, 500.0f), 3000.0f);
    cSimParameters parameters;
    const struct
    {
        float m_Coef;
        float m_Max;
        float m_Range;
        float m_Length;
        float m_Left;
    } rows[] = {
        {2.0f, 4.0f, 3000.0f, 500.0f, 2750.0f},  {1.0f, 1.0f, 3000.0f, 0.0f, 3000.0f},
        {1.0f, 1.0f, 300.0f, 500.0f, -200.0f},   {1.0f, 0.0f, 3000.0f, 500.0f, 3000.0f},
        {1.0f, -2.0f, 3000.0f, 500.0f, 3000.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Max);
        parameters.m_CoefTrafic = row.m_Coef;
        parameters.m_TMaxTrafic = row.m_Max;
        EXPECT_FLOAT_EQ(entGetSimulationHooks().m_ComputeReachLeft(row.m_Range, row.m_Length), row.m_Left);
    }
}

TEST_F(entCityLinkTest, ATrainingBuildingWithSuitsJobsJoinsTheFirstTrainingList)
{
    simTransmitterJob suits;
    suits.m_JobCulture[0] = 4;
    simTransmitterJob bobos;
    bobos.m_JobCulture[5] = 4;
    proPrototype* school = Prototype("school");
    proPrototype* temple = Prototype("temple");
    school->m_IsTrainingBuilding = temple->m_IsTrainingBuilding = true;
    school->m_TransmitterJob = &suits;
    temple->m_TransmitterJob = &bobos;
    EXPECT_EQ(entGetSimulationHooks().m_GetJobFlagWord(school), 4u);
    EXPECT_EQ(entGetSimulationHooks().m_GetJobFlagWord(temple), 0u);
    EXPECT_EQ(entGetSimulationHooks().m_GetJobFlagWord(Prototype("villa")), 0u) << "no job record";
    entBase* first = MakeBuilding(0.0f, 0.0f, "school");
    entBase* second = MakeBuilding(5000.0f, 0.0f, "temple");
    EXPECT_EQ(m_Manager.GetList(entLIST_TRAINING_WITH_FLAGS), qkVector<entBase*>{first});
    EXPECT_EQ(m_Manager.GetList(entLIST_TRAINING_WITHOUT_FLAGS), qkVector<entBase*>{second});
    m_Manager.DeleteAll();
    school->m_TransmitterJob = temple->m_TransmitterJob = nullptr;
}

// An event applied through an order joins the entity's events; the first is the maps' event of the building, and
// the step-state record brings every list back after a load, skipping guids that name no entity.
TEST_F(entCityLinkTest, AnAppliedEventJoinsTheEntitysEventsAndTheStepRecordKeepsThem)
{
    simCity city;
    simEventTable* events = simEventTable::Get();
    ASSERT_NE(events, nullptr);
    events->AddEvent(qkString("Party"), qkString("[EFFECT0]\nlayer=3\nintensity=2\n"));
    events->AddEvent(qkString("Fire"), qkString("[EFFECT0]\nlayer=1\nintensity=3\n"));
    entBase* villa = MakeBuilding(0.0f, 0.0f);
    entBase* school = MakeBuilding(5000.0f, 0.0f, "school");
    entSimulationHooks& sim = entGetSimulationHooks();
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(villa), -1);
    sim.m_StartEvent(villa, 1);
    sim.m_StartEvent(villa, 0);
    sim.m_StartEvent(villa, 7); // no such event
    sim.m_StartEvent(school, 0);
    EXPECT_EQ(villa->GetEvents(), (qkVector<int32_t>{1, 0}));
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(villa), 1);
    EXPECT_EQ(simGetMapHooks().m_GetFirstEvent(school), 0);

    entManager::EnsureStateHashPart();
    ASSERT_TRUE(city.GetStepState().IsRegistered(entManager::EVENTS_STEP_ID));
    const uint32_t before = city.ComputeStateHash();
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(city.GetStepState().Write(city, out));
    villa->SetEvents(qkVector<int32_t>());
    school->SetEvents(qkVector<int32_t>());
    EXPECT_NE(city.ComputeStateHash(), before) << "the events are part of the entities' hash";
    // The school goes before the load: its record names no entity and is skipped.
    school->Remove();
    m_Manager.ProcessDestructions();
    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), out.GetLength());
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(city.GetStepState().Read(city, in));
    EXPECT_EQ(villa->GetEvents(), (qkVector<int32_t>{1, 0}));
    m_Manager.DeleteAll();
}

TEST_F(entCityLinkTest, APopulationChangeRaisesTheCitysFlagOnce)
{
    simPopulationFlag::Take();
    EXPECT_FALSE(simPopulationFlag::Take());
    entGetSimulationHooks().m_SetPopulationChanged();
    EXPECT_TRUE(simPopulationFlag::Take());
    EXPECT_FALSE(simPopulationFlag::Take());
}

TEST_F(entCityLinkTest, WithoutACityANewHouseHasNoPreferredCulture)
{
    entBase* house = Make(entCLASS_STANDING, "house");
    EXPECT_EQ(entGetSimulationHooks().m_GetPreferredCultureForNewBuilding(house), -1.0f);
    EXPECT_EQ(static_cast<entStanding*>(house)->GetPreferredCulture(), -1);
}

// The door finds the nearest segment of the road network, bridges included; far roads leave it unlinked.
TEST_F(entCityLinkTest, TheDoorLinksToTheNearestRoadOfTheNetwork)
{
    ASSERT_TRUE(entGetInterfaceHooks().m_FindNearestRoadSegment.IsFilled());
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    P3f point;
    float distance = 0.0f;
    EXPECT_EQ(entGetInterfaceHooks().m_FindNearestRoadSegment(P3f(0.0f, 0.0f, 0.0f), point, distance), nullptr)
        << "no road manager";
    srdTestGround ground(64, 800.0f, 1.0f, [](float, float) { return 0.0f; });
    srdRoadManager roads;
    roads.AddStraightRoad(PosingRoadPiece{P3f(5000.0f, 5000.0f, 0), P3f(15000.0f, 5000.0f, 0)}, false, false, false);
    roads.AddStraightRoad(PosingRoadPiece{P3f(5000.0f, 9000.0f, 0), P3f(15000.0f, 9000.0f, 0)}, false, false, false);
    ASSERT_EQ(roads.GetSegments().size(), 2u);
    // Its door lies 1000 in front of the centre along y: at (10000, 7000), 2000 from the first road.
    entBuilding* near = MakeBuilding(10000.0f, 6000.0f);
    near->RelinkToNearestRoad();
    EXPECT_EQ(near->GetRoadSegment(), roads.GetSegments()[0]);
    EXPECT_NEAR(near->GetRoadLinkPoint().x, 10000.0f, 1.0f);
    EXPECT_NEAR(near->GetRoadLinkPoint().y, 5000.0f, 1.0f);
    entBuilding* far = MakeBuilding(10000.0f, 40000.0f);
    far->RelinkToNearestRoad();
    EXPECT_EQ(far->GetRoadSegment(), nullptr) << "30000 from the nearest road";
    // The position record of a building is its road link; a building that goes re-evaluates the roads near it and
    // leaves its segment.
    entRoadLink record;
    near->GetPositionRecord(record);
    EXPECT_EQ(record.GetSegment(), roads.GetSegments()[0]);
    qkVector<qkString> lines;
    near->GetDebugLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "Seg ID:0x%x", roads.GetSegments()[0]->m_nSerial);
    EXPECT_EQ(std::string(lines[0].c_str()), expected);
    near->Remove();
    EXPECT_EQ(near->GetRoadSegment(), nullptr);
    m_Manager.ProcessDestructions();
    m_Manager.DeleteAll();
}

// A road laid after a building joins it when its door is near; a building with a road keeps it, and a far one
// stays without.
TEST_F(entCityLinkTest, ARoadLaidLaterLinksTheNearBuildingsThatHadNone)
{
    ASSERT_TRUE(srdGetRoadHooks().m_OfferSegment.IsFilled());
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    srdTestGround ground(64, 800.0f, 1.0f, [](float, float) { return 0.0f; });
    srdRoadManager roads;
    entBuilder builder;
    // Doors at (10000, 7000) and (10000, 41000).
    entBuilding* near = MakeBuilding(10000.0f, 6000.0f);
    entBuilding* far = MakeBuilding(10000.0f, 40000.0f);
    near->RelinkToNearestRoad();
    ASSERT_EQ(near->GetRoadSegment(), nullptr);
    roads.AddStraightRoad(PosingRoadPiece{P3f(5000.0f, 8000.0f, 0), P3f(15000.0f, 8000.0f, 0)}, false, false, false);
    ASSERT_EQ(roads.GetSegments().size(), 1u);
    srdMeshSegment* first = roads.GetSegments()[0];
    EXPECT_EQ(near->GetRoadSegment(), first);
    EXPECT_NEAR(near->GetRoadLinkPoint().y, 8000.0f, 1.0f);
    EXPECT_EQ(far->GetRoadSegment(), nullptr);
    // A nearer road laid afterwards does not take the building from its road.
    roads.AddStraightRoad(PosingRoadPiece{P3f(5000.0f, 7500.0f, 0), P3f(15000.0f, 7500.0f, 0)}, false, false, false);
    EXPECT_EQ(near->GetRoadSegment(), first);
    m_Manager.DeleteAll();
}

TEST_F(entCityLinkTest, AnEntityWithoutRoadGivesItsPositionAsItsRecordAndAnUnlinkedSegment)
{
    entBase* tree = Make(entCLASS_TREE, "rock", 0, 300.0f, 400.0f);
    entRoadLink record;
    tree->GetPositionRecord(record);
    EXPECT_EQ(record.GetSegment(), nullptr);
    EXPECT_FLOAT_EQ(record.GetAccessPoint().x, 300.0f);
    EXPECT_FLOAT_EQ(record.GetAccessPoint().y, 400.0f);
    qkVector<qkString> lines;
    tree->GetDebugLines(lines);
    EXPECT_TRUE(lines.empty());
    MakeBuilding(0.0f, 0.0f)->GetDebugLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::string(lines[0].c_str()), "Seg ID:0x0");
}

// The door's attractivity reads the road values at the link point for the kind, in mode 4 with the flag and 3
// without; nothing without a segment or a value.
TEST_F(entCityLinkTest, TheAttractivityAtTheDoorBlendsTheRoadValuesAtTheLinkPoint)
{
    static int32_t s_Index = -1;
    static float s_Values[2] = {10.0f, 20.0f};
    simGetCitizenHooks().m_GetSegmentEnds = [](srdMeshSegment*, int32_t index, simSegmentEnds& ends) {
        s_Index = index;
        ends.m_AX = 0.0f;
        ends.m_AY = 1000.0f;
        ends.m_BX = 4000.0f;
        ends.m_BY = 1000.0f;
        ends.m_Length = 4000.0f;
        ends.m_ValueA = s_Values[0];
        ends.m_ValueB = s_Values[1];
        return true;
    };
    entBuilding* building = MakeBuilding(1000.0f, 0.0f);
    float value = -1.0f;
    EXPECT_FALSE(building->GetAttractivityAtDoor(2, value, true)) << "no segment";
    EXPECT_EQ(value, 0.0f);
    srdTestNetwork roads;
    srdMeshSegment* segment = roads.Segment(roads.Point(0.0f, 1000.0f), roads.Point(4000.0f, 1000.0f));
    building->SetRoadLink(segment, P3f(1000.0f, 1000.0f, 0.0f));
    ASSERT_TRUE(building->GetAttractivityAtDoor(2, value, true));
    EXPECT_EQ(s_Index, 2 + 6 * 4);
    EXPECT_FLOAT_EQ(value, 12.5f);
    ASSERT_TRUE(building->GetAttractivityAtDoor(1, value, false));
    EXPECT_EQ(s_Index, 1 + 6 * 3);
    s_Values[0] = s_Values[1] = 0.0f;
    EXPECT_FALSE(building->GetAttractivityAtDoor(1, value, false));
    EXPECT_EQ(value, 0.0f);
    building->SetRoadLink(nullptr, P3f());
}

// The subject of the formulas: the building's ground position and road segment, and the scripts' entity until the
// building goes. A building also enters the maps its prototype names, and leaves them when its prototype changes.
TEST_F(entCityLinkTest, ABuildingBecomesTheSubjectAndEntersTheMapsItsPrototypeNames)
{
    simMapManagerModule maps(nullptr);
    qkINI ini;
    ini.Parse(qkString("[MAP_SAFETY]\nID=1\nSizeCell=200\n[MAP_NOISE]\nID=2\nSizeCell=200\n"), true);
    maps.LoadMaps(ini, "test");
    simRawSimulationMap* safety = maps.FindMapByName(qkString("MAP_SAFETY"));
    simRawSimulationMap* noise = maps.FindMapByName(qkString("MAP_NOISE"));
    ASSERT_NE(safety, nullptr);
    ASSERT_NE(noise, nullptr);
    Prototype("school")->m_StringList1 = qkVString{qkString("MAP_SAFETY"), qkString("MAP_UNKNOWN")};
    Prototype("temple")->m_StringList1 = qkVString{qkString("MAP_NOISE")};
    entBuilding* school = MakeBuilding(1200.0f, 3400.0f, "school");
    EXPECT_EQ(safety->GetEntities(), qkVector<entBase*>{school});
    EXPECT_TRUE(noise->GetEntities().empty());
    ASSERT_TRUE(school->ChangePrototype(Prototype("temple"), 0));
    EXPECT_TRUE(safety->GetEntities().empty());
    EXPECT_EQ(noise->GetEntities(), qkVector<entBase*>{school});

    srdTestNetwork roads;
    srdMeshSegment* segment = roads.Segment(roads.Point(0.0f, 1000.0f), roads.Point(4000.0f, 1000.0f));
    school->SetRoadLink(segment, P3f(1200.0f, 1000.0f, 0.0f));
    school->SetAsCurrentSubject();
    EXPECT_FLOAT_EQ(maps.GetQueryX(), 1200.0f);
    EXPECT_FLOAT_EQ(maps.GetQueryY(), 3400.0f);
    EXPECT_EQ(maps.GetSubjectRoadSegment(), segment);
    EXPECT_EQ(genScriptCurrentEntity::Get(), school);
    school->SetRoadLink(nullptr, P3f());
    school->Remove();
    m_Manager.ProcessDestructions();
    EXPECT_EQ(genScriptCurrentEntity::Get(), nullptr);
    EXPECT_TRUE(noise->GetEntities().empty()) << "the building that went left its map";
    // However a building goes, the scripts and the maps forget it.
    entBuilding* other = MakeBuilding(0.0f, 0.0f, "temple");
    other->SetAsCurrentSubject();
    EXPECT_EQ(genScriptCurrentEntity::Get(), other);
    EXPECT_EQ(noise->GetEntities(), qkVector<entBase*>{other});
    m_Manager.DeleteAll();
    EXPECT_EQ(genScriptCurrentEntity::Get(), nullptr);
    EXPECT_TRUE(noise->GetEntities().empty());
    Prototype("school")->m_StringList1.clear();
    Prototype("temple")->m_StringList1.clear();
}

// A large building marks the terrain cells under its footprint grown by 400 and clears them when it goes.
TEST_F(entCityLinkTest, ALargeBuildingMarksTheTerrainUnderItsGrownFootprint)
{
    tcTerrainController terrain;
    terrain.Ignite("");
    tcHeightField* field = terrain.GetHeightField();
    ASSERT_NE(field, nullptr);
    ASSERT_GT(field->GetGridWidth(), 40u);
    const float cell = field->GetCellSize();
    Prototype("villa")->m_LargeFlatten = true;
    entBuilding* building = MakeBuilding(20.0f * cell, 20.0f * cell);
    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    building->SetBoundingBox(box);
    qmArray2<uint8_t>& marks = field->GetOccupationMap();
    ASSERT_TRUE(entGetInterfaceHooks().m_MarkTerrain.IsFilled());
    ASSERT_EQ(entFootprintRect::Terrain::Current().m_Field, field);
    building->MarkTerrain();
    EXPECT_EQ(marks.At(20, 20), 1u);
    // The grown footprint reaches 500 from the centre: the next cell is inside only on a grid finer than that.
    EXPECT_EQ(marks.At(19, 20), cell > 500.0f ? 0u : 1u);
    EXPECT_EQ(marks.At(20, 20 + uint32_t(500.0f / cell) + 1), 0u);
    building->UnmarkTerrain();
    EXPECT_EQ(marks.At(20, 20), 0u);
    Prototype("villa")->m_LargeFlatten = false;
    m_Manager.DeleteAll();
    terrain.Shutdown();
}

// The debug label of an entity names it and every citizen tied to it by guid, with the citizen's culture.
TEST_F(entCityLinkTest, ACitizenLabelNamesTheEntityAndEachCitizenByGuid)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    sim.m_GetCitizenCulture = [](const simCitoyen* c) { return int32_t(reinterpret_cast<uintptr_t>(c) % 10); };
    sim.m_GetCitizenGuid = [](const simCitoyen* c) { return uint32_t(reinterpret_cast<uintptr_t>(c) * 16); };
    const qkVector<simCitoyen*> citizens = {reinterpret_cast<simCitoyen*>(uintptr_t(3)),
                                            reinterpret_cast<simCitoyen*>(uintptr_t(42))};
    EXPECT_EQ(std::string(entManager::MakeCitizenLabel(0x2a, citizens).c_str()), "0x2a : \n3 (0x30)\n2 (0x2a0)");
    EXPECT_EQ(std::string(entManager::MakeCitizenLabel(7, qkVector<simCitoyen*>()).c_str()), "0x7 : ");
    // With the switch off nothing is drawn; on, without a camera frustum, every label is (no engine: no text).
    m_Manager.m_ViewDumpCitoyen = true;
    m_Manager.DrawCitizenLabels();
    m_Manager.m_ShowDebugInfo = true;
    m_Manager.DrawAllRecordInfo();
}

// The roads walk the manager's own lists and find entities by the register's identifiers; a house answers its
// culture, another entity -1; the cultures' relations are the simulation's. Emptied, each entry gives its default.
TEST_F(entCityLinkTest, TheRoadsEntriesReadTheManagerTheRegisterAndTheRelationsAndDefaultWhenEmptied)
{
    srdRoadHooks& roads = srdGetRoadHooks();
    const struct
    {
        srdEntityList m_Roads;
        entList m_Manager;
    } lists[] = {
        {srdENTITIES_ALL, entLIST_ALL},
        {srdENTITIES_WORKPLACES, entLIST_WORKPLACES},
        {srdENTITIES_TAXI_STATIONS, entLIST_TAXI_STATIONS},
        {srdENTITIES_BUS_STATIONS, entLIST_BUS_STATIONS},
        {srdENTITIES_METRO_STATIONS, entLIST_METRO_STATIONS},
        {srdENTITIES_ACTIVITY0, entLIST_ACTIVITY0},
        {srdENTITIES_ACTIVITY1, entLIST_ACTIVITY1},
        {srdENTITIES_ACTIVITY2, entLIST_ACTIVITY2},
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.m_Roads);
        EXPECT_EQ(roads.m_GetEntities(list.m_Roads), &m_Manager.GetList(list.m_Manager));
    }
    entBase* house = Make(entCLASS_STANDING, "house");
    entBase* villa = MakeBuilding(5000.0f, 0.0f);
    EXPECT_EQ(roads.m_FindEntity(house->GetGuid()), house);
    EXPECT_EQ(roads.m_FindEntity(villa->GetGuid()), villa);
    EXPECT_EQ(roads.m_FindEntity(villa->GetGuid() + 1000u), nullptr);
    for (int32_t a = -1; a <= 6; ++a)
        for (int32_t b = -1; b <= 6; ++b)
            EXPECT_EQ(roads.m_GetCultureRelation(a, b), static_cast<float>(simGetCultureRelation(a, b))) << a << b;

    entClearRoadQueries();
    const qkHookEntry* entries[] = {&roads.m_GetEntities, &roads.m_FindEntity, &roads.m_GetCultureRelation};
    for (const qkHookEntry* entry : entries)
        EXPECT_FALSE(entry->IsFilled()) << entry->GetName();
    EXPECT_EQ(roads.m_GetEntities(srdENTITIES_ALL), nullptr);
    EXPECT_EQ(roads.m_FindEntity(house->GetGuid()), nullptr);
    EXPECT_EQ(roads.m_GetCultureRelation(0, 4), 0.0f);
    for (const qkHookEntry* entry : entries)
        EXPECT_TRUE(entry->WasReportedEmpty()) << entry->GetName();
    m_Manager.DeleteAll();
    entFillRoadQueries();
}

} // namespace
