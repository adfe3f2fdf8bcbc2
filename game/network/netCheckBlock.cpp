// netCheckBlock: the desynchronisation check block a client sends each frame: named CRC-32 values of the main
// parts of the simulation and the city's state hash.
#include "netCheckBlock.h"

#include "appGameCommandsManager.h"
#include "entManager.h"
#include "qkStreamBin.h"
#include "qkStreamHelpers.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simPlayerManager.h"

#include <cstring>

namespace {
const char* const s_Parts[netCheckBlock::PART_COUNT] = {
    "MODULE/STANDING", "MODULE/ENTITY",  "MODULE/PLAYER",     "MODULE/SIMULATION",
    "MODULE/LAYERMAP", "MODULE/CITOYEN", "MODULE/APPMANAGER", "MODULE/STATEHASH",
};

// What part i writes into the stream.
void WritePart(uint32_t part, qkStreamIO& out)
{
    entManager* entities = entManager::Get();
    simCity* city = simCity::Get();
    switch (part)
    {
    case 0:
        if (entities != nullptr)
            entities->WriteHousingCheck(out);
        break;
    case 1:
        if (entities != nullptr)
            entities->WriteEntityCountCheck(out);
        break;
    case 2:
        if (simPlayerManager* players = simPlayerManager::Get())
            players->WriteCheckState(out);
        break;
    case 3:
        // The city's own clock, random stream and scheduler; its citizens have their own record.
        if (city != nullptr)
        {
            int64_t clock = city->GetStepClock();
            uint32_t frame = city->m_FrameCounter;
            uint32_t random = city->GetRandom().GetState();
            out.Write(&clock, 8, 1);
            out.Write(&frame, 4, 1);
            out.Write(&random, 4, 1);
            city->WriteFunctionsCheckState(out);
        }
        break;
    case 4:
        // The simulation maps write no check data.
        break;
    case 5:
        if (city != nullptr && city->GetCitizens() != nullptr)
            city->GetCitizens()->WriteCheckState(out);
        break;
    case 6:
        if (appGameCommandsManager* commands = appGameCommandsManager::Get())
            commands->SerializeFrameCounter(out);
        break;
    default:
        break;
    }
}

// The state-hash parts each record covers, by id (the city's own, then those the modules register: tourism 60
// to 62, the media reports 63, the fires 70, the helicopters 71, the roads' job reach 72); a part no record
// lists is covered by the whole state hash alone.
struct RecordParts
{
    uint32_t m_Ids[10];
};
const RecordParts s_RecordParts[netCheckBlock::STATE_HASH_PART] = {
    // "MODULE/STANDING": the houses and the workplaces.
    {{simCity::HASH_HOUSES, simCity::HASH_WORKERS}},
    // "MODULE/ENTITY": the entities, the fires, the helicopters and the roads' job reach.
    {{entManager::HASH_PART, 70, 71, 72}},
    // "MODULE/PLAYER": the players' money and loans.
    {{simCity::HASH_MONEY, simCity::HASH_LOANS}},
    // "MODULE/SIMULATION": the step clock, the random stream, the scheduler, the events, the cultures, tourism
    // and the media reports.
    {{simCity::HASH_STEP_CLOCK, simCity::HASH_RANDOM, simCity::HASH_SCHEDULER, simCity::HASH_EVENTS,
      simCity::HASH_CULTURES, 60, 61, 62, 63}},
    // "MODULE/LAYERMAP": the layers' cells.
    {{simCity::HASH_LAYERS}},
    // "MODULE/CITOYEN": the citizens and their groups.
    {{simCity::HASH_CITIZENS, simCity::HASH_GROUPS}},
    // "MODULE/APPMANAGER": the command manager keeps no part of the state hash.
    {{}},
};

// After what the part writes, the CRC of each state-hash part it covers, in the record's order.
void WriteStateHashParts(uint32_t record, qkStreamIO& out)
{
    const simCity* city = simCity::Get();
    if (city == nullptr || record >= netCheckBlock::STATE_HASH_PART)
        return;
    const simStateHashParts& parts = city->GetStateHashParts();
    for (uint32_t id : s_RecordParts[record].m_Ids)
        for (uint32_t index = 0; id != 0 && index < parts.GetCount(); ++index)
            if (parts.GetId(index) == id)
            {
                uint32_t crc = parts.HashPart(*city, index);
                out.Write(&id, 4, 1);
                out.Write(&crc, 4, 1);
            }
}

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

const char* netCheckBlock::GetPartName(uint32_t part)
{
    return part < PART_COUNT ? s_Parts[part] : "";
}

void netCheckBlock::BuildCheckBlock(std::vector<uint8_t>& out)
{
    for (uint32_t part = 0; part < PART_COUNT; ++part)
    {
        if (part == STATE_HASH_PART)
        {
            const simCity* city = simCity::Get();
            PutWord(out, city != nullptr ? city->ComputeStateHash() : 0);
        }
        else
        {
            qkStreamBin scratch;
            scratch.SetMode(qkSTREAM_MODE_WRITE);
            WritePart(part, scratch);
            WriteStateHashParts(part, scratch);
            uint32_t written = scratch.Tell();
            PutWord(out, written > 0 ? qkCrc32(scratch.GetBuffer(), written) : 0);
        }
        uint32_t count = uint32_t(std::strlen(s_Parts[part]) + 1);
        PutWord(out, count);
        out.insert(out.end(), s_Parts[part], s_Parts[part] + count);
    }
}
