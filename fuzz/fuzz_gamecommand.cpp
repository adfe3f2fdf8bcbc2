// Fuzz target of the game commands and the world edits: the input's first byte chooses a command 3 record (0 to
// 63), a whole game-command stream (64 to 127: every id 0 to 13, run by the command-stream executor), or one of
// placement's edits (128 and up: edit (byte - 128) modulo the edit count, in the order of s_Edits), whose
// parameters the rest of the input gives (the helicopter's order among them); each runs on a world of two players with
// a city, its citizen manager, a game clock, lived-in houses and three districts, so that the speed, citizen and
// district commands run too. Nothing may crash, no entity may belong to a player that does not exist, no house may hold
// more citizens than its places, a save runs only under a plain name, an edit or a placement that is refused changes
// nothing (no entity, no money, no height, no road, no district's owner), and a district trade moves exactly the price
// the district had before it.
#include "FuzzCommandWorld.h"
#include "entPosingCommand.h"
#include "entWorldEdit.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The placement edits in the order the first byte chooses them; the name of what the last input ran.
constexpr const char* s_Edits[] = {"carpet", "flatten",  "housing", "tree",   "clear",     "remove",
                                   "roads",  "district", "loan",    "rename", "helicopter"};
constexpr uint32_t EDIT_COUNT = sizeof s_Edits / sizeof s_Edits[0];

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

struct World : FuzzCommandWorld
{
    World()
    {
        // Three districts side by side over the map, priced 300 each.
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = y = 32;
            size = 1000.0f;
            return true;
        };
        m_Territory.Reset();
        m_Territory.AddSegment(P3f(10000, 0, 0), P3f(10000, 32000, 0));
        m_Territory.AddSegment(P3f(20000, 0, 0), P3f(20000, 32000, 0));
        m_Territory.EnsurePlayerTerritory();
        for (simTerritoryCell* cell : m_Territory.GetCells())
            cell->m_Cost = 300.0f;
    }
    // Each district's owner, in order.
    std::vector<const simTerritory*> Owners() const
    {
        std::vector<const simTerritory*> owners;
        for (const simTerritoryCell* cell : m_Territory.GetCells())
            owners.push_back(cell->m_Owner);
        return owners;
    }
    simTerritoryModule m_Territory{nullptr};
    uint64_t HeightsHash() const
    {
        uint64_t hash = 1469598103934665603ull;
        const qmArray2<uint16_t>& h = m_Field.GetHeights();
        for (uint32_t i = 0; i < h.GetWidth() * h.GetHeight(); ++i)
            hash = (hash ^ h.GetData()[i]) * 1099511628211ull;
        return hash;
    }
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

// The districts of the target's world.
simTerritoryModule* s_Territory = nullptr;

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
    case 7: {
        // A district by its index (or a name no district has), bought or resold: a trade that goes through moves
        // exactly the price the district had before it, to the acting player.
        const qkVector<simTerritoryCell*>& cells = s_Territory->GetCells();
        const uint8_t index = in.Take<uint8_t>();
        const bool buy = (in.Take<uint8_t>() & 1) != 0;
        simTerritoryCell* cell = index < cells.size() ? cells[index] : nullptr;
        const float price = cell != nullptr ? s_Territory->GetTradePrice(cell) : 0.0f;
        const float before = s_Money.count(player) != 0 ? s_Money[player] : 0.0f;
        const bool done =
            entWorldEdit::TradeDistrict(player, cell != nullptr ? cell->m_Identifier.c_str() : "CELL_X", buy, cost);
        if (done)
        {
            FUZZ_REQUIRE(cost == price);
            FUZZ_REQUIRE(s_Money[player] == before + (buy ? -price : price));
        }
        return done;
    }
    case 8:
        return entWorldEdit::TakeLoan(player, cost);
    case 9: {
        // Up to 80 characters, any of them, so that the length limit and odd characters are tried.
        qkUniString name;
        const uint32_t length = in.Take<uint8_t>() % 81;
        std::u16string text;
        for (uint32_t i = 0; i < length; ++i)
            text.push_back(char16_t(in.Take<uint16_t>() | 1u));
        name = text.c_str();
        return entWorldEdit::RenameCity(player, name);
    }
    case 10: {
        // A helicopter's order: its building and target by identifier (the world's houses house none), any
        // order number.
        const uint32_t building = in.Take<uint32_t>();
        const int32_t order = in.Take<int8_t>();
        return entWorldEdit::OrderHelicopter(player, building, order, in.Take<uint32_t>());
    }
    case 6:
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
    s_Territory = &world.m_Territory;
    s_Money = {{0, 1000.0f}, {1, 1000.0f}};
    const uint8_t kind = data[0];
    Reader in{data + 1, size - 1};
    const uint32_t entities = world.m_Manager.GetCount();
    const uint64_t heights = world.HeightsHash();
    const size_t segments = world.m_Roads.GetSegments().size();
    const std::vector<const simTerritory*> owners = world.Owners();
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
    else if (const qkUniString name = simCity::Get() != nullptr ? simCity::Get()->cityName : qkUniString();
             !RunEdit(kind, in))
    {
        FUZZ_REQUIRE(simCity::Get() == nullptr || simCity::Get()->cityName == name);
        FUZZ_REQUIRE(world.m_Manager.GetCount() == entities);
        FUZZ_REQUIRE(world.HeightsHash() == heights);
        FUZZ_REQUIRE(world.m_Roads.GetSegments().size() == segments);
        FUZZ_REQUIRE(s_Money[0] == 1000.0f && s_Money[1] == 1000.0f);
        FUZZ_REQUIRE(world.Owners() == owners);
    }
    FUZZ_REQUIRE(simCity::Get() == nullptr || simCity::Get()->cityName.GetLength() <= entWorldEdit::MAX_CITY_NAME);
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
