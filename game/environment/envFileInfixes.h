// envFileInfixes: the infixes that name the four day-phase effects' and the four weather presets' files of a set.
#pragma once

#include "qkString.h"

#include <cstdint>

// Index = day phase (0 dawn .. 3 night): "_AUBE." .. "_NUIT.".
extern const char* const envDayPhaseFileInfixes[4];
// Index = weather type (0 winter .. 3 autumn): "_HIVER." .. "_AUTOMNE.".
extern const char* const envSeasonFileInfixes[4];

// A set member's file: the base name, the member's infix and the extension (without its dot).
void envMakeSetFileName(qkString& out, const qkString& base, const char* const infixes[4], int32_t index,
                        const char* extension);
// The base name of a chosen member's file: cut where the first infix of the table (in index order) found in it
// begins; without any, the name loses its last five characters (a dot and a four-letter extension). A name
// of fewer than five characters without an infix stays whole.
void envGetSetBaseName(qkString& out, const qkString& fileName, const char* const infixes[4]);
