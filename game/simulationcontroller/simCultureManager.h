// simCultureManager: the six cultures of the city and their immigration, as far as the controller needs it so far.
#pragma once

#include <cstdint>

class qkStreamIO;

// The culture index runs from 0 to 5 in this order.
enum simCultureIndex : int32_t
{
    simCULTURE_SUITS,
    simCULTURE_PREPPY,
    simCULTURE_ALLAM,
    simCULTURE_LOWLIFE,
    simCULTURE_FRINGE,
    simCULTURE_BOBOS,
    simCULTURE_COUNT,
};

// Created by the simulation controller before its modules, it reads cultures.ini, creates the culture states and
// carries their immigration streams in the situation entry "simCultureManager.situation.auto". So far it knows
// whether the cultures were read and the states made, and its block is the empty tagged section of version 0;
// the culture records and immigration come with the culture manager itself.
class simCultureManager
{
public:
    simCultureManager();
    ~simCultureManager();
    simCultureManager(const simCultureManager&) = delete;
    simCultureManager& operator=(const simCultureManager&) = delete;

    // The published instance, or null.
    static simCultureManager* Get();

    // The names "eCulture_SUITS" to "eCulture_BOBOS" of the culture index; null outside 0 to 5.
    static const char* GetCultureName(int32_t culture);

    // The colour of a culture (packed ARGB) that the road views and markers paint with; white outside 0 to 5.
    // The culture records set it when they are read.
    static uint32_t GetCultureColour(int32_t culture);
    static void SetCultureColour(int32_t culture, uint32_t colour);

    // Reads cultures.ini; true when the file was read.
    bool LoadCultures();
    void CreateStates();
    // The immigration streams at their start, as for a situation without the culture block.
    void ResetStreams();
    // The culture block: a tagged section of version 0.
    bool Serialize(qkStreamIO& stream);

    bool AreCulturesLoaded() const { return m_CulturesLoaded; }
    bool AreStatesCreated() const { return m_StatesCreated; }
    // How often the streams were reset, and whether the last situation carried the block.
    uint32_t GetStreamResets() const { return m_StreamResets; }

    // The debug display of the departures ("ShowCulture Debug").
    bool m_ShowDepartures = false;

private:
    bool m_CulturesLoaded = false;
    bool m_StatesCreated = false;
    uint32_t m_StreamResets = 0;
};
