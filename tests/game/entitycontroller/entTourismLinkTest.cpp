// Tests of the tourists, media buildings, gang lords and media report requests on real entities and roads, through
// the entries the entity controller fills: hotels filled from their prototypes' rooms, a house turned into a media
// building and back, a gang lord that attacks the dearest building within reach along the roads and sets it on
// fire, removals that end records and attacks, and the entities' calls into the media report requests.
#include "entTourismLink.h"
#include "cSimParameters.h"
#include "entBuilding.h"
#include "entCitizenLink.h"
#include "entFireLink.h"
#include "entHelicoHooks.h"
#include "entHotel.h"
#include "entInterfaceHooks.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entSimulationQueries.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "qkINI.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simGangLordModule.h"
#include "simMapManagerModule.h"
#include "simMediaBuildingModule.h"
#include "simMediaReport.h"
#include "simMediaReportKind.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "simTourismHooks.h"
#include "simTouristModule.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class entTourismLinkTest : public entWorldTest
{
protected:
    entTourismLinkTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 0.0f; }) {}

    void SetUp() override
    {
        entWorldTest::SetUp();
        entCitizenLink::Fill();
        entFillSimulationQueries();
        entFireLink::Fill();
        entTourismLink::Fill();
        Prototype("house")->m_MaxCitoyen = 4;
        entGetSimulationHooks().m_GetStepTime = [] {
            const simCity* city = simCity::Get();
            return city != nullptr ? uint64_t(city->GetStepClock()) : uint64_t(0);
        };
        static int s_Emitter = 0;
        entGetInterfaceHooks().m_TakeFireEmitter = [](entBase*, float) -> void* { return &s_Emitter; };
        // Every need of a hotel's guests is met: a hotel takes as many tourists as it has rooms.
        simCultureFormulaHooks& formulas = simGetCultureFormulaHooks();
        formulas.m_GetDemand = [](int32_t, int32_t) { return 0.0f; };
        formulas.m_GetCellTableValue = [] { return 0.0f; };
        formulas.m_GetBuildingLandValue = [] { return 0.0f; };
        formulas.m_GetCapFactor = [] { return 1.0f; };
        m_City = std::make_unique<simCity>();
        m_City->SeedRandom(20261218u);
        cSimParameters& p = *m_City->GetParameters();
        p.m_DistanceOfAttack = 5000.0f;
        p.m_DelayBeetweenAttack = 0.0001f;
        p.m_AttackTimeLength = 0.0001f;
        // A report manager that knows the keys the entities ask for.
        m_Reports = std::make_unique<simMediaReportManager>(nullptr);
        std::string text;
        for (const char* key :
             {"MR_FIRE", "MR_GANGLORD", "MR_GANGLORD_ATTACK", "MR_MEDIABUILD_@A", "MR_TOWNHALL_GROW",
              "MR_TOWNHALL_GROW_BIG", "MR_BUILD_TOWNHALL", "MR_HARR_@Aon@D", "MR_HARR_NO_MEDIA_@Aon@D"})
            text += std::string("[") + key + "]\nVideoName=" + key + "\nPriority=10\n";
        qkINI ini;
        ini.Parse(text.c_str(), true);
        EXPECT_TRUE(m_Reports->LoadKinds(ini));
        m_Reports->GetRequests()->Init();
    }
    void TearDown() override
    {
        m_Manager.Reset();
        m_Reports.reset();
        m_City.reset();
        entTourismLink::Empty();
        entFireLink::Empty();
        entClearSimulationQueries();
        entCitizenLink::Empty();
        entWorldTest::TearDown();
    }

    // The keys of the report queue, oldest first.
    std::vector<std::string> Queued() const
    {
        std::vector<std::string> keys;
        for (const simMediaReport& report : m_Reports->GetQueue())
            keys.push_back(report.m_Kind != nullptr ? report.m_Kind->m_Name.c_str() : "?");
        return keys;
    }
    size_t CountQueued(const std::string& key) const
    {
        size_t n = 0;
        for (const std::string& queued : Queued())
            n += queued == key ? 1 : 0;
        return n;
    }

    // A building of the prototype, its road link on the segment at the access point.
    entBase* Linked(uint32_t classId, const char* prototype, srdMeshSegment* segment, const P3f& access)
    {
        entBase* building = Make(classId, prototype, 0, access.x, access.y + 400.0f);
        entRoadLink link;
        link.SetSegment(segment);
        link.SetAccessPoint(access);
        building->SetRoadLink(link);
        return building;
    }
    srdMeshSegment* SegmentBetween(const P3f& a, const P3f& b)
    {
        srdRoadMeshPoint* p = m_Roads.FindPointNear(a);
        srdRoadMeshPoint* q = m_Roads.FindPointNear(b);
        for (srdMeshSegment* s : m_Roads.GetSegments())
            if ((s->GetStart() == p && s->GetEnd() == q) || (s->GetStart() == q && s->GetEnd() == p))
                return s;
        return nullptr;
    }
    void Step(int64_t ms) { m_City->m_StepClock += ms; }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    srdRoadManager m_Roads;
    std::unique_ptr<simCity> m_City;
    std::unique_ptr<simMediaReportManager> m_Reports;
    std::unique_ptr<simTransmitterHotel> m_HotelRooms[2];
    std::unique_ptr<simTransmitterTourism> m_Sight;
};

} // namespace

// Two hotels of 8 and 4 AllAm rooms and a sight of AllAm attraction 1: ten AllAm citizens bring 20 tourists, who
// fill the 12 rooms; the hotel entities hold the counts and the tourist module's hotels are the manager's list.
TEST_F(entTourismLinkTest, TouristsFillTheRealHotelsByTheirPrototypesRooms)
{
    const uint32_t rooms[2] = {8, 4};
    for (int32_t i = 0; i < 2; ++i)
    {
        const std::string name = "hotel" + std::to_string(i);
        proPrototype* prototype = AddPrototype(name.c_str());
        m_HotelRooms[i] = std::make_unique<simTransmitterHotel>();
        m_HotelRooms[i]->m_CultureRooms[simCULTURE_ALLAM] = rooms[i];
        prototype->m_TransmitterHotel = m_HotelRooms[i].get();
    }
    m_Sight = std::make_unique<simTransmitterTourism>();
    m_Sight->m_CultureAttraction[simCULTURE_ALLAM] = 1.0f;
    Prototype("temple")->m_TransmitterTourism = m_Sight.get();
    entHotel* big = static_cast<entHotel*>(Make(entCLASS_HOTEL, "hotel0", 0, 0.0f, 0.0f));
    entHotel* small = static_cast<entHotel*>(Make(entCLASS_HOTEL, "hotel1", 0, 3000.0f, 0.0f));
    Make(entCLASS_BUILDING, "temple", 0, 6000.0f, 0.0f);
    for (int32_t i = 0; i < 10; ++i)
        m_City->GetCitizens()->AddCitizen(m_City->GetCitizens()->CreateCitizen(simCULTURE_ALLAM));
    cSimParameters::GlobalTourismAttraction(simCULTURE_ALLAM) = 1.0f;
    simTouristModule tourists(nullptr);
    tourists.ComputeTouristRepartition();
    EXPECT_EQ(big->GetCultureCount(simCULTURE_ALLAM), 8);
    EXPECT_EQ(small->GetCultureCount(simCULTURE_ALLAM), 4);
    EXPECT_EQ(big->GetCultureCount(simCULTURE_SUITS), 0);
    EXPECT_EQ(tourists.m_PoorTourists + tourists.m_RichTourists, 12);
    for (int32_t i = 0; i < 2; ++i)
        Prototype(("hotel" + std::to_string(i)).c_str())->m_TransmitterHotel = nullptr;
    Prototype("temple")->m_TransmitterTourism = nullptr;
}

// An AllAm house of level 0 becomes "MediaBuilding1_3" in its place, the report is filed and the city hall's
// roof scene starts; reverted, it is "House0" again; without the prototype nothing changes and no slot is kept.
TEST_F(entTourismLinkTest, AHouseBecomesItsCulturesMediaBuildingAndBack)
{
    AddPrototype("MediaBuilding1_3");
    AddPrototype("House0");
    proPrototype* hall = AddPrototype("hall");
    hall->m_IsCityHall = true;
    entBuilding* cityHall = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "hall", 0, 9000.0f, 0.0f));
    entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 2000.0f, 1000.0f));
    simCitoyen* citizen = m_City->GetCitizens()->CreateCitizen(simCULTURE_ALLAM);
    m_City->GetCitizens()->AddCitizen(citizen);
    house->SetCulture(simCULTURE_ALLAM, false);
    house->AddOccupant(citizen, true);
    house->SetCultureSatisfaction(simCULTURE_ALLAM, 50.0f);
    ASSERT_EQ(house->GetCulture(), simCULTURE_ALLAM);
    ASSERT_EQ(house->GetHouseLevel(), 0u);
    const P3f where = house->GetPosition();

    simMediaBuildingModule media(nullptr);
    const simMediaBuildingModule::Slot slot = media.CreateMediaBuilding(simCULTURE_ALLAM);
    m_Manager.ProcessDestructions();
    ASSERT_NE(slot.m_EntityId, 0);
    entBase* made = m_Manager.GetIdRegister()->FindEntity(uint32_t(slot.m_EntityId));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPrototype(), Prototype("MediaBuilding1_3"));
    EXPECT_FLOAT_EQ(made->GetPosition().x, where.x);
    EXPECT_EQ(CountQueued("MR_MEDIABUILD_@A"), 1u);
    EXPECT_TRUE(cityHall->HasRoofScene());

    media.RevertMediaBuilding(slot);
    m_Manager.ProcessDestructions();
    size_t houses = 0;
    for (entBase* entity : m_Manager.GetList(entLIST_ALL))
        houses += entity->GetPrototype() == Prototype("House0") ? 1 : 0;
    EXPECT_EQ(houses, 1u);
    EXPECT_EQ(m_Manager.GetIdRegister()->FindEntity(uint32_t(slot.m_EntityId)), nullptr);

    // A culture whose media building has no prototype: the house stays, the slot is empty.
    entStanding* other = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, -2000.0f, 0.0f));
    simCitoyen* suit = m_City->GetCitizens()->CreateCitizen(simCULTURE_SUITS);
    m_City->GetCitizens()->AddCitizen(suit);
    other->SetCulture(simCULTURE_SUITS, false);
    other->AddOccupant(suit, true);
    other->SetCultureSatisfaction(simCULTURE_SUITS, 50.0f);
    EXPECT_EQ(media.CreateMediaBuilding(simCULTURE_SUITS).m_EntityId, 0);
    EXPECT_EQ(other->GetPrototype(), Prototype("house"));
}

// Along a chain of roads, the gang lord attacks the dearest building whose road link has an end within 5000 of road
// (not the city hall, not one beyond the reach); the attack's end sets it on fire and the fire is reported. A new
// attack on it is called off when it goes; the gang lord's record goes with the gang lord; a SWAT hit is the last
// destruction.
TEST_F(entTourismLinkTest, AGangLordSetsTheDearestBuildingWithinReachOnFireAlongTheRoads)
{
    // A zigzag, so that the edits keep every point: segments of about 3041.
    const P3f p[4] = {P3f(0, 0, 0), P3f(3000, 500, 0), P3f(6000, 0, 0), P3f(9000, 500, 0)};
    for (int32_t i = 0; i < 3; ++i)
        m_Roads.AddStraightRoad(PosingRoadPiece{p[i], p[i + 1]}, false, false, false);
    srdMeshSegment* first = SegmentBetween(p[0], p[1]);
    srdMeshSegment* second = SegmentBetween(p[1], p[2]);
    srdMeshSegment* third = SegmentBetween(p[2], p[3]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    proPrototype* lordPrototype = AddPrototype("GangLord1");
    lordPrototype->m_IsGangLord = true;
    proPrototype* hall = AddPrototype("hall");
    hall->m_IsCityHall = true;
    hall->m_ConstructionCost = 5000.0f;
    Prototype("villa")->m_ConstructionCost = 500.0f;
    Prototype("school")->m_ConstructionCost = 300.0f;
    Prototype("temple")->m_ConstructionCost = 900.0f;
    // From the gang lord's door the ends of its road are about 507 and 2534 away; the third road's near end is
    // 2534 + 3041 away along the roads, beyond the reach.
    entBase* lord = Linked(entCLASS_BUILDING, "GangLord1", first, P3f(500, 83, 0));
    Linked(entCLASS_BUILDING, "hall", first, P3f(2000, 333, 0));
    entBuilding* villa = static_cast<entBuilding*>(Linked(entCLASS_BUILDING, "villa", second, P3f(4000, 333, 0)));
    Linked(entCLASS_BUILDING, "school", first, P3f(1000, 167, 0));
    Linked(entCLASS_BUILDING, "temple", third, P3f(7000, 167, 0));

    qkVector<simRoadSegmentFacts> segments;
    simGetTourismHooks().m_ListRoadSegments(segments);
    ASSERT_EQ(segments.size(), 3u);
    float middles = 0.0f;
    for (const simRoadSegmentFacts& facts : segments)
        middles += facts.m_Middle[0];
    EXPECT_FLOAT_EQ(middles, 1500.0f + 4500.0f + 7500.0f);

    simGangLordModule gangLords(nullptr);
    EXPECT_EQ(gangLords.FindTarget(lord), villa);
    simGangLordModule::Record record;
    record.m_GangLord = lord;
    gangLords.GetRecords().push_back(record);
    const int64_t interval = simGangLordModule::YearsToMilliseconds(0.0001f);
    Step(interval);
    gangLords.TryAttack();
    EXPECT_EQ(gangLords.GetRecords()[0].m_Target, nullptr) << "not before the delay between attacks";
    Step(1);
    gangLords.TryAttack();
    ASSERT_EQ(gangLords.GetRecords()[0].m_Target, villa);
    EXPECT_EQ(CountQueued("MR_GANGLORD_ATTACK"), 1u);
    Step(interval + 1);
    gangLords.Process();
    EXPECT_TRUE(villa->IsBurning());
    EXPECT_EQ(gangLords.GetRecords()[0].m_Target, nullptr);
    EXPECT_EQ(CountQueued("MR_FIRE"), 1u);
    EXPECT_TRUE(simGetTourismHooks().m_IsAnyOnFire());

    // A second attack on the villa is called off when the villa goes.
    Step(interval + 1);
    gangLords.TryAttack();
    ASSERT_EQ(gangLords.GetRecords()[0].m_Target, villa);
    villa->Remove();
    m_Manager.ProcessDestructions();
    ASSERT_EQ(gangLords.GetRecords().size(), 1u);
    EXPECT_EQ(gangLords.GetRecords()[0].m_Target, nullptr);
    EXPECT_EQ(gangLords.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);

    // A SWAT hit is the gang lords' last destruction; the gang lord's removal drops its record.
    Step(1000);
    entGetHelicoHooks().m_RecordGangLordIntervention(lord, m_City->GetStepClock());
    EXPECT_EQ(gangLords.GetLastDestruction(), m_City->GetStepClock());
    lord->Remove();
    m_Manager.ProcessDestructions();
    EXPECT_TRUE(gangLords.GetRecords().empty());
}

// The city hall's growth, the prompt for the first city hall (filed again only once the last is gone), zoning
// and the roof-scene flag that the requests' tick sets; nothing of the growth in unrestricted mode.
TEST_F(entTourismLinkTest, TheEntitiesCallsReachTheMediaReportRequests)
{
    proPrototype* hall = AddPrototype("hall");
    hall->m_IsCityHall = true;
    entBuilding* cityHall = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "hall", 0, 9000.0f, 0.0f));
    simMediaReportRequest& requests = *m_Reports->GetRequests();

    entGetSimulationHooks().m_RequestMediaReportAt("MR_TOWNHALL_GROW_BIG", cityHall->GetPosition());
    entGetSimulationHooks().m_RequestMediaReportAt("MR_TOWNHALL_GROW", cityHall->GetPosition());
    EXPECT_EQ(CountQueued("MR_TOWNHALL_GROW_BIG"), 1u);
    EXPECT_EQ(CountQueued("MR_TOWNHALL_GROW"), 1u);
    entGetInterfaceHooks().m_IsGameUnrestricted = [] { return true; };
    entGetSimulationHooks().m_RequestMediaReportAt("MR_TOWNHALL_GROW", cityHall->GetPosition());
    EXPECT_EQ(CountQueued("MR_TOWNHALL_GROW"), 1u);
    entGetInterfaceHooks().m_IsGameUnrestricted = nullptr;

    for (int32_t frame = 0; frame < 3; ++frame)
        entGetPosingHooks().m_FileMediaReport("MR_BUILD_TOWNHALL");
    EXPECT_EQ(CountQueued("MR_BUILD_TOWNHALL"), 1u);

    EXPECT_FALSE(requests.m_ZoningDone);
    entGetPosingHooks().m_MediaReportHousingBlock();
    EXPECT_TRUE(requests.m_ZoningDone);

    requests.m_TownHallOfLove = true;
    requests.Process();
    EXPECT_TRUE(cityHall->HasRoofScene());
    requests.m_TownHallOfLove = false;
    requests.Process();
    EXPECT_FALSE(cityHall->HasRoofScene());

    // A building that catches fire files the fire report.
    entBuilding* villa = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "villa", 0, 0.0f, 0.0f));
    villa->StartFire();
    EXPECT_EQ(CountQueued("MR_FIRE"), 1u);
    EXPECT_TRUE(simGetTourismHooks().m_IsOnFire(villa));
    EXPECT_FALSE(simGetTourismHooks().m_IsOnFire(cityHall));

    // The prototype list in its order, with the entities of each.
    qkVector<simPrototypeFacts> prototypes;
    simGetTourismHooks().m_ListPrototypes(prototypes);
    ASSERT_EQ(prototypes.size(), size_t(m_Buildings.GetCount()));
    EXPECT_EQ(prototypes[0].m_Name, qkString("villa"));
    EXPECT_EQ(prototypes[0].m_Entities, 1);
    EXPECT_EQ(prototypes.back().m_Name, qkString("hall"));
    EXPECT_EQ(prototypes.back().m_Entities, 1);
    EXPECT_TRUE(prototypes.back().m_Available);
    EXPECT_EQ(prototypes[1].m_Entities, 0);
}

// An AllAm house with a resident whose conflict rises to harassment: the Fringe, its hostile culture strongest at
// the house (layer 7 + 4), is named, no AllAm media building stands, so the report is the one without media; a
// fall files nothing and the harassment counter stays.
TEST_F(entTourismLinkTest, AHousesRisingConflictNamesItsStrongestHostileCulture)
{
    cSimParameters& p = *m_City->GetParameters();
    p.SetFloat("Conflict/ConflictBorneMin", -100.0f);
    p.SetFloat("Conflict/ConflictBorneMax", 100.0f);
    p.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
    p.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
    p.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
    p.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 2;
        y = 2;
        size = 1.0f;
        return true;
    };
    std::string text;
    for (int32_t id = 7; id <= 12; ++id)
        text += "[L" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\nSizeCell=1\n";
    qkINI ini;
    ini.Parse(qkString(text.c_str()), true);
    simMapManagerModule maps(nullptr);
    maps.LoadMaps(ini, "test");
    maps.GetLayer(7 + simCULTURE_PREPPY)->SetValueAtCell(0, 0, 0.2f);
    maps.GetLayer(7 + simCULTURE_FRINGE)->SetValueAtCell(0, 0, -0.6f);
    maps.GetLayer(7 + simCULTURE_LOWLIFE)->SetValueAtCell(0, 0, 0.9f); // a friend of the AllAm: not an enemy
    entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 0.5f, 0.5f));
    simCitoyen* citizen = m_City->GetCitizens()->CreateCitizen(simCULTURE_ALLAM);
    m_City->GetCitizens()->AddCitizen(citizen);
    house->SetCulture(simCULTURE_ALLAM, false);
    house->AddOccupant(citizen, true);
    ASSERT_EQ(simGetTourismHooks().m_GetStrongestEnemyCulture(house), simCULTURE_FRINGE);
    simMediaBuildingModule media(nullptr);
    simMediaReportRequest& requests = *m_Reports->GetRequests();

    house->SetConflictValue(80.0f, true);
    EXPECT_EQ(simGetTourismHooks().m_GetConflictStage(house), 0);
    house->SetConflictValue(50.0f, true);
    EXPECT_EQ(simGetTourismHooks().m_GetConflictStage(house), 1);
    // The report list's names are read upper-cased.
    ASSERT_EQ(CountQueued("MR_HARR_NO_MEDIA_@AON@D"), 1u);
    EXPECT_EQ(m_Reports->GetQueue().back().m_CultureA, simCULTURE_FRINGE);
    EXPECT_EQ(m_Reports->GetQueue().back().m_CultureD, simCULTURE_ALLAM);
    EXPECT_EQ(requests.m_HarassCount, 1u);
    house->SetConflictValue(70.0f, true);
    EXPECT_EQ(m_Reports->GetQueue().size(), 1u) << "a fall of the conflict files nothing";
    EXPECT_EQ(requests.m_HarassCount, 1u);
}
