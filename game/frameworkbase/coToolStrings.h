// coToolStrings: the program's pool of scratch strings that functions borrow for temporary text.
#pragma once

#include <cstdint>

class qkString;
class qkUniString;

// Ten wide and ten 8-bit strings, each with room for 128 characters reserved at creation, indexed 0 to 9.
// Any code may use one between two calls that do not themselves use the same index.
enum : uint32_t
{
    coTOOL_STRING_COUNT = 10,
    coTOOL_STRING_RESERVE = 128
};

// Creates the twenty strings (the program's start-up, after the data files are mounted); again does nothing.
void coCreateToolStrings();
// Frees them (each string's buffer, then the string).
void coFreeToolStrings();
// The scratch string of the index; null before creation, after freeing and for an index above 9.
qkString* coGetToolString(uint32_t index);
qkUniString* coGetToolUniString(uint32_t index);
