// Fuzz target of the simulation maps and what shapes them: the first byte picks the reader, the rest is its input:
// RUDSimMap.ini (its maps made over a small terrain, then painted with discs and capped raises taken from the
// input's bytes, offset, smoothed and drawn), a territory quad entity list record (read, linked, written and read
// back to the same bytes), or an event file (its effects read, then a prototype's event list naming it, written
// and read back to the same indices).
#include "FuzzHarness.h"

#include "cLinkTable.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simEvent.h"
#include "simEventEffect.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simLayerSmoother.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryEntityList.h"
#include "simTerritoryHooks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A terrain of 32 x 32 cells of 10 units: a map of cell size 1 has 320 x 320 cells at most.
void SmallTerrain()
{
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 32;
        y = 32;
        size = 10.0f;
        return true;
    };
}

// The input's bytes, read round and round as the painting parameters.
struct Bytes
{
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    uint8_t Next() { return m_Size == 0 ? 0 : m_Data[m_At++ % m_Size]; }
    float Signed() { return (float(Next()) - 128.0f) / 64.0f; }
};

void MapFile(const uint8_t* data, size_t size)
{
    SmallTerrain();
    const std::string path = FuzzProcessFolder("fuzz_simmap") + "/RUDSimMap.ini";
    qkINI ini;
    if (!FuzzWriteFile(path, data, size) || !ini.Load(qkString(path.c_str()), true, true))
        return;
    simMapManagerModule maps(nullptr);
    maps.LoadMaps(ini, "RUDSimMap.ini");
    Bytes bytes{data, size};
    for (int32_t id = 0; id < simMapManagerModule::LAYER_SLOTS; ++id)
    {
        simRawSimulationMap* map = maps.GetLayer(id);
        if (map == nullptr)
            continue;
        FUZZ_REQUIRE(map->GetWidth() <= simRawSimulationMap::MAX_SIDE &&
                     map->GetHeight() <= simRawSimulationMap::MAX_SIDE);
        FUZZ_REQUIRE(map->GetCells().size() == size_t(map->GetWidth()) * map->GetHeight());
        const float extent = 320.0f;
        map->SetRange(bytes.Signed() * 10.0f, bytes.Signed() * 10.0f);
        FUZZ_REQUIRE(map->GetMax() > map->GetMin());
        map->Fill(bytes.Signed());
        for (int disc = 0; disc < 4; ++disc)
        {
            const float x = float(bytes.Next()) / 255.0f * extent * 1.2f - 20.0f;
            const float y = float(bytes.Next()) / 255.0f * extent * 1.2f - 20.0f;
            const float inner = float(bytes.Next());
            const float outer = inner + float(bytes.Next());
            map->AddDisc(x, y, bytes.Signed(), inner, outer);
            map->ClearMarks(x, y, outer);
            map->RaiseDisc(x, y, bytes.Signed(), bytes.Signed(), inner, disc % 2 == 0 ? inner : outer);
        }
        simLayerSmoother::AddToMap(*map, bytes.Signed());
        maps.GetSmoother().SmoothLayer(id, 1.0f);
        for (int16_t cell : map->GetCells())
            FUZZ_REQUIRE(cell >= -simRawSimulationMap::CELL_MAX && cell <= simRawSimulationMap::CELL_MAX);
        qkVector<uint32_t> pixels;
        const bool drawn = map->Draw(pixels);
        FUZZ_REQUIRE(drawn == (id <= 20 || id == 21 || id == 22));
        FUZZ_REQUIRE(pixels.size() == map->GetCells().size());
        // Inside the grid a value lies in the range; outside it reads 0.
        const float value = map->GetValueAt(float(bytes.Next()), float(bytes.Next()));
        const float slack = 1.0e-3f * (map->GetMax() - map->GetMin());
        FUZZ_REQUIRE(value == 0.0f || (value >= map->GetMin() - slack && value <= map->GetMax() + slack));
        maps.ShowMapById(id);
        maps.RefreshDisplay();
    }
    maps.ResizeAllMaps();
}

std::vector<uint8_t> Written(simTerritoryEntityList& list)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(list.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

void EntityList(const uint8_t* data, size_t size)
{
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 1u << 16))
        return;
    cLinkTable links;
    cLinkTable::Publish(&links);
    links.Reset();
    simTerritoryEntityList list;
    const bool read = list.Serialize(stream);
    FUZZ_REQUIRE(list.GetSavedIdentifiers().size() <= size / 4);
    FUZZ_REQUIRE(list.Link());
    for (entBase* entity : list.m_Entities)
        FUZZ_REQUIRE(entity == nullptr);
    if (read)
    {
        // Written again (no entity is left, so every identifier is 0) and read back to the same bytes.
        links.BeginSave();
        const std::vector<uint8_t> first = Written(list);
        links.EndSave();
        qkStreamBin again;
        FuzzAttachInput(again, first.data(), first.size(), first.size());
        simTerritoryEntityList back;
        FUZZ_REQUIRE(back.Serialize(again));
        FUZZ_REQUIRE(back.m_Name == list.m_Name && back.GetSavedIdentifiers().size() == list.m_Entities.size());
        FUZZ_REQUIRE(back.Link());
        links.BeginSave();
        FUZZ_REQUIRE(Written(back) == first);
        links.EndSave();
    }
    cLinkTable::Publish(nullptr);
}

void EventFile(const uint8_t* data, size_t size)
{
    simEventTable table;
    const std::string text(reinterpret_cast<const char*>(data), size);
    simEvent* event = table.AddEvent(qkString("Fuzzed"), qkString(text.c_str()));
    FUZZ_REQUIRE(event != nullptr && event->m_Index == 0);
    for (uint32_t i = 0; i < event->GetEffectCount(); ++i)
    {
        const simEventEffect* effect = event->GetEffect(i);
        FUZZ_REQUIRE(effect != nullptr);
        FUZZ_REQUIRE((effect->m_HasLayer == 1) == (effect->m_Layer >= 0 && effect->m_Layer <= 6));
        FUZZ_REQUIRE((effect->m_HasDemography == 1) == (effect->m_Demography >= 7 && effect->m_Demography <= 12));
        if (effect->m_HasLayer == 1)
            FUZZ_REQUIRE(event->FindLayerEffect(effect->m_Layer) != nullptr);
    }
    qkINI design;
    design.Parse(qkString("[EVENT]\nevent0=fuzzed\nevent1=missing\nevent2=FUZZED\n"), false);
    simEvents list;
    FUZZ_REQUIRE(list.LoadIni(design));
    FUZZ_REQUIRE(list.GetEventCount() == 2 && list.GetEvent(0) == event && list.GetEvent(1) == event);
    simEvents back;
    FUZZ_REQUIRE(FuzzRoundTrip(list, back, true));
    FUZZ_REQUIRE(back.GetEventCount() == 2 && back.GetEvent(1) == event);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        MapFile(data + 1, size - 1);
        break;
    case 1:
        EntityList(data + 1, size - 1);
        break;
    default:
        EventFile(data + 1, size - 1);
        break;
    }
    return 0;
}
