// envFileInfixes: the day-phase and season infix tables, and the names of a set's members.
#include "envFileInfixes.h"

#include <cstring>

// Builds and takes apart the file names of a four-member set, with the table passed in choosing
// phases or seasons.
const char* const envDayPhaseFileInfixes[4] = {"_AUBE.", "_JOUR.", "_CREPUSCULE.", "_NUIT."};
const char* const envSeasonFileInfixes[4] = {"_HIVER.", "_PRINTEMPS.", "_ETE.", "_AUTOMNE."};

void envMakeSetFileName(qkString& out, const qkString& base, const char* const infixes[4], int32_t index,
                        const char* extension)
{
    // The mask wraps the index, so 5 gives member 1.
    out.Sprintf("%s%s%s", base.c_str(), infixes[index & 3], extension);
}

void envGetSetBaseName(qkString& out, const qkString& fileName, const char* const infixes[4])
{
    const char* text = fileName.c_str();
    // The search is case-sensitive: "ville_JOUR.ndfx" gives "ville", while "ville_jour.ndfx" falls
    // through and gives "ville_jour".
    for (int32_t i = 0; i < 4; ++i)
        if (const char* at = std::strstr(text, infixes[i]))
        {
            out.AssignRange(fileName, 0, uint32_t(at - text));
            return;
        }
    const uint32_t length = fileName.GetLength();
    if (length < 5)
    {
        out = fileName;
        return;
    }
    out.AssignRange(fileName, 0, length - 5);
}
