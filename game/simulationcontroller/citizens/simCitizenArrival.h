// simCitizenArrival: the citizen-move record of game command 11 and the arrival it carries out.
#pragma once

#include <cstdint>

class qkStreamIO;

// A citizen's move, sent so that every machine of a network game runs it at the same step: the target entity
// (a workplace), the culture, the citizen (0: a new one), the mode (1: change home) and the home entity. The
// culture manager issues the arrival of a new citizen of a culture in a housing (citizen 0, mode 1). The
// executor refuses, alike on every machine, a culture outside 0 to 5 and an identifier that resolves to no
// housing with room for the culture.
struct simCitizenArrival
{
    static constexpr uint32_t COMMAND = 11;
    static constexpr uint8_t MODE_CHANGE_HOME = 1;
    // The payload's bytes: u32 target, s32 culture, u32 citizen, u8 mode, u32 home.
    static constexpr uint32_t PAYLOAD_SIZE = 17;

    simCitizenArrival() = default;
    simCitizenArrival(uint32_t target, int32_t culture, uint32_t citizen, uint32_t home, uint8_t mode)
        : m_Target(target), m_Culture(culture), m_Citizen(citizen), m_Mode(mode), m_Home(home)
    {
    }

    uint32_t m_Target = 0;
    int32_t m_Culture = -1;
    uint32_t m_Citizen = 0;
    uint8_t m_Mode = MODE_CHANGE_HOME;
    uint32_t m_Home = 0;

    // The payload in the order of its fields; a short read answers false and changes nothing.
    bool Serialize(qkStreamIO& stream);

    // Issues the arrival through the game-command manager (filled in by the entities); run at once without one.
    static bool Issue(uint32_t housing, int32_t culture);
    // Creates the citizen, adds it to its revaluation group and moves it into the housing; false, changing
    // nothing, when the command is refused.
    static bool Execute(uint32_t housing, int32_t culture);
};
