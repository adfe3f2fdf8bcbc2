// qkMemReport: the dotted number format of the memory tables and the writer of both whole tables.
#pragma once

#include <cstddef>
#include <cstdint>

class qkMem;

enum : uint32_t
{
    qkMEM_NUMBER_TEXT_SIZE = 32,
};

// Writes a number in decimal with a dot before each group of three digits (999, 1.000, 12.345.678) into a
// text of at least qkMEM_NUMBER_TEXT_SIZE characters and returns the text.
char* qkMemFormatNumber(char* text, uint64_t value);

// Writes the allocator table and then the node table, as the statistics display draws them, into text (cut to
// capacity and always terminated when capacity is not 0). Returns the length of the whole tables, so a
// result not below capacity means the text was cut.
size_t qkMemWriteTables(qkMem& mem, char* text, size_t capacity);
