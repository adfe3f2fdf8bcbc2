// Fuzz target of the game commands and the world edits: the input's first byte chooses a command 3 record (0 to
// 63), a whole game-command stream (64 to 127: every id 0 to 13, run by the command-stream executor), or one of
// placement's edits (128 and up: edit (byte - 128) modulo the edit count, in the order of s_Edits), whose
// parameters the rest of the input gives; each runs on a world of two players with a city, its citizen manager,
// a game clock and lived-in houses, so that the speed and citizen commands run too. Nothing may crash, no entity
// may belong to a player that does not exist, no house may hold more citizens than its places, a save runs only
// under a plain name, and an edit or a placement that is refused changes nothing: no entity, no money, no
// height, no road.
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
#include "entPosingCommand.h"
#include "entSimulationHooks.h"
#include "entSimulationQueries.h"
#include "entStanding.h"
#include "entWorldEdit.h"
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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

std::map<int32_t, float> s_Money;

// The placement edits in the order the first byte chooses them; the name of what the last input ran.
constexpr const char* s_Edits[] = {"carpet", "flatten", "housing", "tree", "clear", "remove", "roads"};
constexpr uint32_t EDIT_COUNT = sizeof s_Edits / sizeof s_Edits[0];
constexpr uint32_t HOUSE_PLACES = 2;
constexpr uint32_t HOUSES = 4;

} // namespace

// What the last input ran: "placement", "stream", or the name of an edit; read by the test of the seeds.
const char* g_FuzzGameCommandRan = nullptr;

namespace {

// The parameters of an edit, read from the input in order; zeros once it is used up.
struct Reader
{
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    template <class T> T Take()
    {
        T value{};
        if (m_At + sizeof(T) <= m_Size)
            std::memcpy(&value, m_Data + m_At, sizeof(T));
        m_At += sizeof(T);
        return value;
    }
    float Float() { return Take<float>(); }
    P3f Point() { return P3f(Float(), Float(), Float()); }
};

struct World
{
    World()
    {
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

    uint64_t HeightsHash() const
    {
        uint64_t hash = 1469598103934665603ull;
        const qmArray2<uint16_t>& h = m_Field.GetHeights();
        for (uint32_t i = 0; i < h.GetWidth() * h.GetHeight(); ++i)
            hash = (hash ^ h.GetData()[i]) * 1099511628211ull;
        return hash;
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

entFootprintRect ReadRect(Reader& in)
{
    entFootprintRect rect;
    rect.m_Origin = P2f(in.Float(), in.Float());
    rect.m_U = P2f(in.Float(), in.Float());
    rect.m_V = P2f(in.Float(), in.Float());
    rect.m_Width = in.Float();
    rect.m_Depth = in.Float();
    return rect;
}

bool RunEdit(uint8_t kind, Reader& in)
{
    const int32_t player = in.Take<int8_t>();
    const float cost = in.Float();
    const uint32_t edit = uint32_t(kind - 128) % EDIT_COUNT;
    g_FuzzGameCommandRan = s_Edits[edit];
    switch (edit)
    {
    case 0: {
        qkVector<P2f> polygon(in.Take<uint8_t>() % 12);
        for (P2f& p : polygon)
            p = P2f(in.Float(), in.Float());
        return entWorldEdit::LayCarpet(player, polygon, in.Float(), qkString("motif"), in.Take<int8_t>(), in.Float(),
                                       (in.Take<uint8_t>() & 1) != 0, cost);
    }
    case 1: {
        const entFootprintRect rect = ReadRect(in);
        return entWorldEdit::FlattenTerrain(player, rect, in.Float(), in.Float(), in.Float(), cost);
    }
    case 2: {
        qkVector<qmMatrix> houses(in.Take<uint8_t>() % 6, qmMatrix(true));
        for (qmMatrix& m : houses)
            m.SetTranslation(in.Point());
        const entFootprintRect block = ReadRect(in);
        return entWorldEdit::BuildHousingBlock(player, in.Take<int8_t>(), {}, 0, houses, block, cost);
    }
    case 3:
        return entWorldEdit::PlantTree(player, in.Take<int8_t>(), in.Point(), in.Float());
    case 4: {
        const PosingRoadPiece piece{in.Point(), in.Point()};
        return entWorldEdit::RemoveCoveredEntities(player, piece, in.Float());
    }
    case 5:
        return entWorldEdit::RemoveEntity(player, in.Take<uint32_t>());
    default: {
        // Roads inside the map only: the road network's own reader and edits are fuzzed elsewhere.
        qkVector<PosingRoadPiece> pieces(in.Take<uint8_t>() % 3);
        for (PosingRoadPiece& piece : pieces)
        {
            piece.m_Start = P3f(float(in.Take<uint16_t>() % 24000), float(in.Take<uint16_t>() % 24000), 4000.0f);
            piece.m_End = P3f(float(in.Take<uint16_t>() % 24000), float(in.Take<uint16_t>() % 24000), 4000.0f);
        }
        return entWorldEdit::LayRoadChain(player, pieces, in.Take<uint8_t>() % 4, false, false, false, cost);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{0x10000002u, "Info", FuzzSilentHandler}, {0x10000003u, "Error", FuzzSilentHandler}});
    if (size == 0 || size > 4096)
        return 0;
    static World* s_World = new World;
    World& world = *s_World;
    s_Money = {{0, 1000.0f}, {1, 1000.0f}};
    const uint8_t kind = data[0];
    Reader in{data + 1, size - 1};
    const uint32_t entities = world.m_Manager.GetCount();
    const uint64_t heights = world.HeightsHash();
    const size_t segments = world.m_Roads.GetSegments().size();
    if (kind < 64)
    {
        g_FuzzGameCommandRan = "placement";
        qkStreamBin stream;
        FuzzAttachInput(stream, data + 1, size - 1, 4096);
        stream.SetMode(qkSTREAM_MODE_READ);
        entPosingCommand command;
        if (command.Serialize(stream))
        {
            entBase* entity = world.m_Commands.Place(command);
            FUZZ_REQUIRE(entity == nullptr || entity->GetPlayerID() == command.m_Owner);
            if (entity == nullptr)
                FUZZ_REQUIRE(world.m_Manager.GetCount() == entities);
        }
    }
    else if (kind < 128)
    {
        // A stream as the network hands it over: the executor reads records until its end.
        g_FuzzGameCommandRan = "stream";
        qkStreamBin stream;
        stream.CreateCopy(data + 1, uint32_t(size - 1));
        world.m_Commands.ExecCommands(stream);
        FUZZ_REQUIRE(!world.m_Commands.IsRecording());
    }
    else if (!RunEdit(kind, in))
    {
        FUZZ_REQUIRE(world.m_Manager.GetCount() == entities);
        FUZZ_REQUIRE(world.HeightsHash() == heights);
        FUZZ_REQUIRE(world.m_Roads.GetSegments().size() == segments);
        FUZZ_REQUIRE(s_Money[0] == 1000.0f && s_Money[1] == 1000.0f);
    }
    FUZZ_REQUIRE(world.RoadsWhole());
    FUZZ_REQUIRE(world.HousesWithinPlaces());
    FUZZ_REQUIRE(s_Money.size() == 2);
    for (const entBase* entity : world.m_Manager.GetList(entLIST_ALL))
        FUZZ_REQUIRE(entity->GetPlayerID() >= -1 && entity->GetPlayerID() <= 1);
    // The world is cleared now and then so that a long run does not fill it, with entities or with roads.
    world.m_Manager.ProcessDestructions();
    if (world.m_Manager.GetCount() > 200 || world.m_Roads.GetSegments().size() > 300)
    {
        world.m_City.GetCitizens()->DeleteAllCitizens();
        world.m_Manager.Reset();
        world.m_Roads.DestroyAll(false);
        world.m_Field.Reset(32, 32, 4000.0f);
        world.MakeHouses();
    }
    return 0;
}
