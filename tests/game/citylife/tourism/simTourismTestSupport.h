// simTourismTestSupport: the small town of the pass tests with what the tourists, media buildings, gang lords and
// report requests read of the entities: emitters, hotels, levels, positions, fires, replacements and a report list.
#pragma once

#include "simPassTestSupport.h"

#include "qkINI.h"
#include "qpPropertyManager.h"
#include "simCityHooks.h"
#include "simCultureFormulaHooks.h"
#include "simMediaReportHooks.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simTourismHooks.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"
#include "vhKeptHooks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// What the fixture keeps beside the citizen tests' buildings.
struct simTourismWorld
{
    // The hook lambdas capture nothing, so they reach the running test's world through this one
    // pointer. It is handed out by reference so that SetUp can aim it at m_Tourism and TearDown
    // can set it back to null; the hooks dereference it without a check, so they may be called
    // only between the two.
    static simTourismWorld*& Current()
    {
        static simTourismWorld* s_World = nullptr;
        return s_World;
    }
    struct Facts
    {
        // Both emitters stay null until Attraction or Hotel makes them, and the hooks then answer
        // null for the building. The world keeps ownership; the hooks hand out plain pointers that
        // end with this record.
        std::unique_ptr<simTransmitterTourism> m_Tourism;
        std::unique_ptr<simTransmitterHotel> m_Hotel;
        // The hotel formula's value per culture while the building is the current subject.
        float m_HotelFormula[6] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
        // Written by the m_SetHotelTourists hook and read back by the tests; a test may also put a
        // number here first to see that a run overwrites it.
        int32_t m_Tourists[6] = {};
        int32_t m_Level = 0;
        float m_Z = 0.0f;
        bool m_OnFire = false;
        int32_t m_ConflictStage = 0;
        int32_t m_Enemy = -1;
        float m_Cost = 0.0f;
        // The road distance from the last spread; below 0: no road link.
        float m_RoadDistance = -1.0f;
        bool m_CityHall = false;
        std::string m_Prototype;
        // The building was replaced (it stays in the town's store, out of every list).
        bool m_Gone = false;
    };
    // Keyed by the entity's address. A std::map does not move its nodes, so a reference from Of
    // stays good while other entities are added, until the entry is erased or the map is cleared.
    std::map<const entBase*, Facts> m_Facts;
    // In order of the Hotel calls. The tests with equally weighted hotels count on this order: of
    // three equal hotels, the first gets the tourist left over.
    qkVector<entBase*> m_Hotels;
    // What the city's building list hook gives, less the entries whose record says m_Gone.
    qkVector<entBase*> m_Buildings;
    entBase* m_CityHall = nullptr;
    // Set by m_SetAsCurrentSubject and read by the demand formula, so a caller must choose the
    // subject before it asks for a demand.
    entBase* m_Subject = nullptr;
    // The prototype names m_ReplaceEntity accepts. A name that is not here makes the replacement
    // fail with null, so a test of a new prototype must add it first.
    std::vector<std::string> m_Known{"MediaBuilding1_1", "MediaBuilding1_2", "MediaBuilding1_3", "MediaBuilding1_4",
                                     "MediaBuilding1_5", "MediaBuilding1_6", "MediaBuilding2_1", "MediaBuilding2_2",
                                     "MediaBuilding2_3", "MediaBuilding2_4", "MediaBuilding2_5", "MediaBuilding2_6",
                                     "House0",           "House1",           "House2",           "GangLord1"};
    // Each successful replacement in order: the name asked for and the new entity, not the old
    // one.
    std::vector<std::pair<std::string, entBase*>> m_Replaced;
    std::vector<std::string> m_Scenes;
    std::vector<entBase*> m_Fires;
    int32_t m_GangLords = 0;
    bool m_RoofScene = false;
    std::vector<simPrototypeFacts> m_Prototypes;
    std::vector<simRoadSegmentFacts> m_Segments;
    // Asking about an entity that has no record creates one with the defaults above: no emitters,
    // level 0, not burning, no road link. A hook can therefore be asked about any building without
    // preparation.
    Facts& Of(const entBase* entity) { return m_Facts[entity]; }
};

// The pass tests' town and city with the tables of the tourists, media buildings, gang lords and report requests
// filled from the world above, and a report manager whose list holds every key the requests name.
class simTourismTest : public simPassTest
{
protected:
    // The steps build on each other: the base town first, then the tables are made and their
    // entries kept, and only then overwritten. Keeping them after the first assignment would bring
    // the lambdas below back at the end instead of the earlier entries. The media report table is
    // kept too, though nothing here fills it.
    void SetUp() override
    {
        simPassTest::SetUp();
        // Every table this fixture fills exists before its entries are kept, so that all go back at the end.
        simGetTourismHooks();
        simGetCityHooks();
        simGetCultureFormulaHooks();
        simGetMediaReportHooks();
        m_KeptTables = std::make_unique<vhKeptHooks>();
        // The property manager is one for the whole process. It is started only when none runs,
        // and the flag remembers this, so TearDown does not stop one that somebody else started.
        if (qpPropertyManager::Get() == nullptr)
        {
            // A failed ASSERT leaves SetUp at once with the hooks unfilled; googletest then skips
            // the test body but still calls TearDown, which finds the flag false and stops
            // nothing.
            ASSERT_NE(qpPropertyManager::Start(false), nullptr);
            m_StartedProperties = true;
        }
        simTourismWorld::Current() = &m_Tourism;
        using W = simTourismWorld;
        using T = simFakeTown;
        simTourismHooks& h = simGetTourismHooks();
        // x and y are the fake building's own, while z comes from the world's record; a test that
        // needs height sets m_Z there.
        h.m_GetPosition = [](const entBase* e, float& x, float& y, float& z) {
            x = T::Of(e)->m_X;
            y = T::Of(e)->m_Y;
            z = W::Current()->Of(e).m_Z;
            return true;
        };
        h.m_GetTourismEmitter = [](const entBase* e) -> const simTransmitterTourism* {
            return W::Current()->Of(e).m_Tourism.get();
        };
        h.m_GetHotelEmitter = [](const entBase* e) -> const simTransmitterHotel* {
            return W::Current()->Of(e).m_Hotel.get();
        };
        h.m_GetHotels = []() -> const qkVector<entBase*>* { return &W::Current()->m_Hotels; };
        // The culture indexes an array of six directly, so it must be 0 to 5.
        h.m_SetHotelTourists = [](entBase* e, int32_t c, int32_t n) { W::Current()->Of(e).m_Tourists[c] = n; };
        // Stands in for a prototype change: a new house of the same culture is made at the old
        // one's x and y, and the old one is marked gone but not destroyed, so pointers to it stay
        // usable. The new record holds just the prototype name, so its level is 0 again, and
        // nothing here adds it to m_Buildings.
        h.m_ReplaceEntity = [](entBase* e, const char* name) -> entBase* {
            W& w = *W::Current();
            bool known = false;
            for (const std::string& k : w.m_Known)
                known = known || k == name;
            // Checked before anything is changed, so a refused name leaves the town as it was.
            if (!known)
                return nullptr;
            simFakeBuilding& made = T::Current()->AddHouse(T::Of(e)->m_HouseCulture);
            made.m_X = T::Of(e)->m_X;
            made.m_Y = T::Of(e)->m_Y;
            w.Of(made.Entity()).m_Prototype = name;
            w.Of(e).m_Gone = true;
            // The erase shifts the entries behind it, so the loop stops at the first match. An
            // entity that is not in the house list removes nothing.
            qkVector<entBase*>& houses = T::Current()->m_Houses;
            for (size_t i = 0; i < houses.size(); ++i)
                if (houses[i] == e)
                {
                    houses.erase(houses.begin() + ptrdiff_t(i));
                    break;
                }
            // A house of the store keeps its identifier; its replacement is found by its own.
            T::Of(e)->m_Id = 0;
            w.m_Replaced.push_back({name, made.Entity()});
            return made.Entity();
        };
        h.m_GetCityHall = []() { return W::Current()->m_CityHall; };
        h.m_SetRoofSceneFlag = [](entBase*, bool on) { W::Current()->m_RoofScene = on; };
        h.m_IsCityHall = [](const entBase* e) { return W::Current()->Of(e).m_CityHall; };
        h.m_IsOnFire = [](const entBase* e) { return W::Current()->Of(e).m_OnFire; };
        h.m_IsAnyOnFire = [] {
            for (auto& [e, f] : W::Current()->m_Facts)
                if (f.m_OnFire)
                    return true;
            return false;
        };
        // The flag answers m_IsOnFire, the list counts calls: setting the same building on fire
        // twice adds it twice. A test that sets m_OnFire directly leaves the list alone.
        h.m_SetOnFire = [](entBase* e) {
            W::Current()->Of(e).m_OnFire = true;
            W::Current()->m_Fires.push_back(e);
        };
        h.m_GetConflictStage = [](const entBase* e) { return W::Current()->Of(e).m_ConflictStage; };
        h.m_GetStrongestEnemyCulture = [](entBase* e) { return W::Current()->Of(e).m_Enemy; };
        // A number the test chooses; a replacement by a gang lord's prototype does not raise it.
        h.m_CountGangLords = [] { return W::Current()->m_GangLords; };
        h.m_GetConstructionCost = [](const entBase* e) { return W::Current()->Of(e).m_Cost; };
        // Compares the names m_ReplaceEntity wrote or a test set, so two buildings that were never
        // given a name count as the same prototype.
        h.m_IsSamePrototype = [](const entBase* a, const entBase* b) {
            return W::Current()->Of(a).m_Prototype == W::Current()->Of(b).m_Prototype;
        };
        // Nothing is spread: the distances are what the test put in m_RoadDistance beforehand,
        // whatever the start building and the limit.
        h.m_SpreadRoadDistance = [](entBase*, float) {};
        // The distance is written even when the answer is false, so a caller must look at the
        // result first. 0 counts as linked; the default of -1 does not.
        h.m_GetRoadLinkDistance = [](const entBase* e, float& d) {
            d = W::Current()->Of(e).m_RoadDistance;
            return d >= 0.0f;
        };
        // Appends to what the caller's list already holds, as the other listing hooks here do;
        // none of them clears it.
        h.m_ListRoadSegments = [](qkVector<simRoadSegmentFacts>& out) {
            for (const simRoadSegmentFacts& s : W::Current()->m_Segments)
                out.push_back(s);
        };
        h.m_CanPlayStreetScene = [](entBase*) { return true; };
        h.m_PlayStreetScene = [](entBase*, const char* scene, bool) { W::Current()->m_Scenes.push_back(scene); };
        h.m_ListPrototypes = [](qkVector<simPrototypeFacts>& out) {
            for (const simPrototypeFacts& p : W::Current()->m_Prototypes)
                out.push_back(p);
        };
        simCityHooks& city = simGetCityHooks();
        // A replaced building stays in m_Buildings and is left out here, so the list need not be
        // edited during a replacement.
        city.m_ListBuildings = [](qkVector<entBase*>& out) {
            for (entBase* b : W::Current()->m_Buildings)
                if (!W::Current()->Of(b).m_Gone)
                    out.push_back(b);
        };
        simCitizenHooks& c = simGetCitizenHooks();
        c.m_GetHouseLevel = [](const entBase* e) { return W::Current()->Of(e).m_Level; };
        c.m_SetAsCurrentSubject = [](entBase* e) { W::Current()->m_Subject = e; };
        // The formulas of the current subject: every need's demand leaves the hotel formula's value.
        simCultureFormulaHooks& f = simGetCultureFormulaHooks();
        // The need is ignored, so each need of a culture has the same demand. A hotel formula of
        // 50 gives a demand of 100 - 50 = 50, and one of 100 gives 0. Without a current subject
        // the demand is the full 100.
        f.m_GetDemand = [](int32_t culture, int32_t) {
            const entBase* s = W::Current()->m_Subject;
            return s != nullptr ? 100.0f - W::Current()->Of(s).m_HotelFormula[culture] : 100.0f;
        };
        // These three answer the same whatever the subject, so hotels in a test differ just by
        // their rooms and their m_HotelFormula.
        f.m_GetCellTableValue = [] { return 0.0f; };
        f.m_GetBuildingLandValue = [] { return 0.0f; };
        f.m_GetCapFactor = [] { return 1.0f; };
    }
    void TearDown() override
    {
        // The report manager goes first, while the world, the filled hooks and the property
        // manager are still there. The kept entries are put back before the base fixture takes
        // down the town.
        m_Reports.reset();
        simTourismWorld::Current() = nullptr;
        if (m_StartedProperties)
            qpPropertyManager::Stop();
        m_KeptTables.reset();
        simPassTest::TearDown();
    }

    // A hotel of rooms per culture, in the town's buildings and the hotel list.
    simFakeBuilding& Hotel(std::vector<uint32_t> rooms)
    {
        simFakeBuilding& b = m_Town.AddActivity(0);
        auto& facts = m_Tourism.Of(b.Entity());
        facts.m_Hotel = std::make_unique<simTransmitterHotel>();
        // Cultures past the end of the list keep the emitter's own starting value, and entries
        // past the sixth are ignored: Hotel({3}) sets 3 rooms for culture 0 alone.
        for (size_t c = 0; c < rooms.size() && c < 6; ++c)
            facts.m_Hotel->m_CultureRooms[c] = rooms[c];
        // The hotel must be in both lists, since m_GetHotels and the city's building list read
        // different ones.
        m_Tourism.m_Hotels.push_back(b.Entity());
        m_Tourism.m_Buildings.push_back(b.Entity());
        return b;
    }
    // A building whose prototype has a tourism emitter of those values.
    simFakeBuilding& Attraction(std::vector<float> values)
    {
        simFakeBuilding& b = m_Town.AddActivity(0);
        auto& facts = m_Tourism.Of(b.Entity());
        facts.m_Tourism = std::make_unique<simTransmitterTourism>();
        // As in Hotel, a short list sets the first cultures and leaves the rest. Values may be
        // negative; they are passed on as given.
        for (size_t c = 0; c < values.size() && c < 6; ++c)
            facts.m_Tourism->m_CultureAttraction[c] = values[c];
        m_Tourism.m_Buildings.push_back(b.Entity());
        return b;
    }
    simFakeBuilding& House(int32_t culture, int32_t level, float x = 0.0f)
    {
        simFakeBuilding& b = m_Town.AddHouse(culture);
        b.m_X = x;
        // The level goes into the world's record because the m_GetHouseLevel hook reads it there,
        // not from the fake building.
        m_Tourism.Of(b.Entity()).m_Level = level;
        m_Tourism.m_Buildings.push_back(b.Entity());
        return b;
    }
    // A report manager whose list has a kind of every key the requests name (priority 10), its requests
    // initialised with the default settings.
    simMediaReportRequest& Requests()
    {
        // Built on the first call and then shared, so later calls in a test see the same queue and
        // settings. A test that wants a fresh manager resets m_Reports before it calls this again.
        if (m_Reports == nullptr)
        {
            m_Reports = std::make_unique<simMediaReportManager>(nullptr);
            std::string text;
            // Builds one section for each key; MR_FIRE, for example, becomes [MR_FIRE] with
            // VideoName=MR_FIRE and Priority=10. With equal priorities no kind is preferred over
            // another by its rank.
            for (const char* key : AllKeys())
                text += std::string("[") + key + "]\nVideoName=" + key + "\nPriority=10\n";
            qkINI ini;
            ini.Parse(text.c_str(), true);
            EXPECT_TRUE(m_Reports->LoadKinds(ini));
            // Shows a key that was lost or merged with another while the list was read, which a
            // successful load alone would not tell.
            EXPECT_EQ(m_Reports->GetKinds().size(), AllKeys().size());
            EXPECT_NE(m_Reports->FindKind("MR_HARR_@Aon@D"), nullptr) << "the list's names ignore case";
            m_Reports->GetRequests()->Init();
        }
        return *m_Reports->GetRequests();
    }
    // The keys of the queue, oldest first.
    std::vector<std::string> Queued() const
    {
        // Without a manager the result is empty, and a queued report without a kind shows as "?",
        // so the result has as many entries as the queue.
        std::vector<std::string> keys;
        if (m_Reports != nullptr)
            for (const simMediaReport& r : m_Reports->GetQueue())
                keys.push_back(r.m_Kind != nullptr ? r.m_Kind->m_Name.c_str() : "?");
        return keys;
    }
    // A new report key must be added here as well, or the list that Requests builds has no kind
    // for it. The vector is made anew on each call, but its pointers are to string literals and
    // stay valid after it is gone.
    static std::vector<const char*> AllKeys()
    {
        return {"MR_HARR_@Aon@D",
                "MR_HARR_NO_MEDIA_@Aon@D",
                "MR_FIGHT_@Aon@D",
                "MR_GUNFIGHT_@Aon@D",
                "MR_FIRST_HOME_@_P",
                "MR_FIRST_HOME_@_M",
                "MR_FIRST_HOME_@_G",
                "MR_UPGRADE_@CR",
                "MR_EVOLVE_@CR",
                "MR_MIGRATE_@CR",
                "MR_MEDIABUILD_@A",
                "MR_TOWNHALLOFLOVE",
                "MR_GANGLORD",
                "MR_GANGLORD_ATTACK",
                "MR_FIRE",
                "MR_TOWNHALL_GROW",
                "MR_TOWNHALL_GROW_BIG",
                "MR_BUILD_TOWNHALL",
                "MR_SCORING_BRONZE",
                "MR_SCORING_SILVER",
                "MR_SCORING_GOLD",
                "MR_CONGRATS_CITYSIZE",
                "MR_CONGRATS_MONEY",
                "MR_CONGRATS_INCOME",
                "MR_JOBLESS_DISEASE_@CR",
                "MR_JOBLESS_@CR",
                "MR_BUILD_ENERGY",
                "MR_TOO_MUCH_ENERGY",
                "MR_BUILD_WASTE",
                "MR_TOO_MUCH_WASTE",
                "MR_BUILD_HOMES_@A",
                "MR_CONGRATS_PEACE",
                "MR_TOO_MUCH_SERVICES",
                "MR_NO_UPGRADE_@A",
                "MR_NO_EVOLVE_@",
                "MR_SERVICE_NO_RECRUIT_@A",
                "MR_NO_SATISFY_@A_PROCUREMENT",
                "MR_NO_SATISFY_@A_HEALTH",
                "MR_NO_SATISFY_@A_SAFETY",
                "MR_NO_SATISFY_@A_EDUCATION",
                "MR_NO_SATISFY_@A_LAND",
                "MR_NO_SATISFY_@A_LUXURY",
                "MR_SATISFY_@A",
                "MR_UPGRADE_ROAD",
                "MR_BUILD_BUS",
                "MR_BUILD_TAXI",
                "MR_BUILD_SUBWAY",
                "MR_NO_HOTEL_2",
                "MR_NO_HOTEL_CHEAP",
                "MR_NO_HOTEL_LUX",
                "MR_CONGRATS_TOUR",
                "MR_DO_ZONING",
                "MR_DENSE_HOUSE",
                "MR_BUILD_HOMES",
                "MR_UNLOCK"};
    }
    // Moves the clock without running a step: no module acts until the test calls it. The value is
    // absolute, so a test that advances time adds to GetStepClock itself.
    void SetClock(int64_t ms) { m_City->m_StepClock = ms; }

    // googletest makes a new fixture object for each test, so each one starts with an empty world
    // and no report manager.
    simTourismWorld m_Tourism;
    std::unique_ptr<simMediaReportManager> m_Reports;
    bool m_StartedProperties = false;
    std::unique_ptr<vhKeptHooks> m_KeptTables;
};
