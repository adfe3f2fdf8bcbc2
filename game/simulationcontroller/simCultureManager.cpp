// simCultureManager: the six cultures of the city and their immigration, as far as the controller needs it so far.
#include "simCultureManager.h"

#include "cVirtualTable.h"
#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"

namespace {

simCultureManager* s_Instance = nullptr;

const char* const s_CultureNames[simCULTURE_COUNT] = {"eCulture_SUITS",   "eCulture_PREPPY", "eCulture_ALLAM",
                                                      "eCulture_LOWLIFE", "eCulture_FRINGE", "eCulture_BOBOS"};

} // namespace

simCultureManager::simCultureManager()
{
    s_Instance = this;
}

simCultureManager::~simCultureManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCultureManager* simCultureManager::Get()
{
    return s_Instance;
}

const char* simCultureManager::GetCultureName(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT ? s_CultureNames[culture] : nullptr;
}

bool simCultureManager::LoadCultures()
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find("cultures.ini") : nullptr;
    qkINI ini;
    m_CulturesLoaded = path != nullptr && ini.Load(*path, false, true);
    return m_CulturesLoaded;
}

void simCultureManager::CreateStates()
{
    m_StatesCreated = true;
}

void simCultureManager::ResetStreams()
{
    ++m_StreamResets;
}

bool simCultureManager::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    // A block cut short or with a wrong tag marks the stream; such a block is refused as a whole.
    return tag.CheckSectionTag() && !stream.HasDataError();
}

namespace {

uint32_t s_CultureColours[simCULTURE_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

} // namespace

uint32_t simCultureManager::GetCultureColour(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT ? s_CultureColours[culture] : 0xFFFFFFFFu;
}

void simCultureManager::SetCultureColour(int32_t culture, uint32_t colour)
{
    if (culture >= 0 && culture < simCULTURE_COUNT)
        s_CultureColours[culture] = colour;
}
