// Fuzz target of the network's command stream: the input is a stream as the network hands it over, each command
// after the u8 player that sent it, run by the network executor on a world of two players (0 the host, 1 a
// client) with a city, its citizen manager, a game clock and lived-in houses. Nothing may crash, no entity may
// belong to a player that does not exist, no house may hold more citizens than its places, a save runs only
// under a plain name, and a stream of which no command ran leaves the state hash unchanged: no entity moved,
// made or gone, no money, no height, no road.
#include "FuzzCommandWorld.h"
#include "simStateHash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int32_t HOST = 0;

struct World : FuzzCommandWorld
{
    // The state a command may change: every entity (identifier, owner, state, place), the entities' own walk,
    // the roads' ends, the ground and the money.
    uint32_t StateHash() const
    {
        simStateHash hash;
        m_Manager.AddToHash(hash);
        for (const entBase* entity : m_Manager.GetList(entLIST_ALL))
        {
            hash.AddValue(entity->GetGuid());
            hash.AddValue(entity->GetPlayerID());
            hash.AddValue(entity->IsRemoving());
            hash.AddValue(entity->IsOpened());
            const P3f p = entity->GetPosition();
            hash.AddValue(p.x);
            hash.AddValue(p.y);
            hash.AddValue(p.z);
        }
        for (const srdMeshSegment* segment : m_Roads.GetSegments())
        {
            hash.AddValue(segment->GetStart()->GetPosition());
            hash.AddValue(segment->GetEnd()->GetPosition());
        }
        const qmArray2<uint16_t>& heights = m_Field.GetHeights();
        hash.Add(heights.GetData(), sizeof(uint16_t) * heights.GetWidth() * heights.GetHeight());
        for (const auto& [who, money] : s_Money)
        {
            hash.AddValue(who);
            hash.AddValue(money);
        }
        return hash.GetValue();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{0x10000002u, "Info", FuzzSilentHandler}, {0x10000003u, "Error", FuzzSilentHandler}});
    if (size == 0 || size > 4096)
        return 0;
    static World* s_World = new World;
    World& world = *s_World;
    s_Money = {{0, 1000.0f}, {1, 1000.0f}};
    const uint32_t before = world.StateHash();
    qkStreamBin stream;
    stream.CreateCopy(data, uint32_t(size));
    const uint32_t ran = world.m_Commands.ExecDispatch(stream, HOST);
    FUZZ_REQUIRE(!world.m_Commands.IsRecording());
    if (ran == 0)
        FUZZ_REQUIRE(world.StateHash() == before);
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
