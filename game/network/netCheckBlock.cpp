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
            uint32_t written = scratch.Tell();
            PutWord(out, written > 0 ? qkCrc32(scratch.GetBuffer(), written) : 0);
        }
        uint32_t count = uint32_t(std::strlen(s_Parts[part]) + 1);
        PutWord(out, count);
        out.insert(out.end(), s_Parts[part], s_Parts[part] + count);
    }
}
