// qoDefinitionKeys: reading and writing the controls' own definition keys, with refused values reported.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkINI;

// A warning naming the file, the section and the key, with the reason.
void qoWarnKey(qkINI& ini, const char* section, const char* key, const char* why);
// The integer of a present key within low to high; false (reported, value left) for one outside or absent.
bool qoReadIntKey(qkINI& ini, const char* section, const char* key, int32_t low, int32_t high, int32_t& out);
// A finite float of a present key above low (or at it, when equal is allowed); false (reported) otherwise.
bool qoReadFloatKey(qkINI& ini, const char* section, const char* key, float low, bool equal, float& out);
// Four integers red, green, blue, alpha of a present key (each kept within 0 to 255) as 0xAARRGGBB; false
// (reported) when it does not hold four.
bool qoReadColorKey(qkINI& ini, const char* section, const char* key, uint32_t& out);
// The colour 0xAARRGGBB as "r g b a".
qkString qoColorKeyText(uint32_t color);
