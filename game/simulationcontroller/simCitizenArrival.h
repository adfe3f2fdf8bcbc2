// simCitizenArrival: the game command of a citizen's arrival (command 11) and its executor.
#pragma once

#include <cstdint>

class qkStreamIO;

// The arrival of a citizen of a culture in a housing, issued by the culture manager so that every machine of a
// network game runs it at the same frame. On the wire it carries the housing's identifier, the culture and two
// fields that are 0; the field of an existing citizen is never sent (always none). The executor refuses, alike on
// every machine, a culture outside 0 to 5 and an identifier that resolves to no housing with room for the culture.
struct simCitizenArrival
{
    static constexpr uint32_t COMMAND = 11;
    // The bytes on the wire: u32 command, u32 housing, s32 culture, u32 0, u32 0.
    static constexpr uint32_t WIRE_SIZE = 20;

    uint32_t m_Housing = 0;
    int32_t m_Culture = -1;

    bool Write(qkStreamIO& stream) const;
    // False for another command, a short record or fields that are not 0.
    bool Read(qkStreamIO& stream);

    // Issues the command: executed at once, the command stream of a network game being the host's own.
    static bool Issue(uint32_t housing, int32_t culture);
    // Creates the citizen, adds it to its revaluation group and moves it into the housing; false, changing
    // nothing, when the command is refused.
    static bool Execute(uint32_t housing, int32_t culture);
};
