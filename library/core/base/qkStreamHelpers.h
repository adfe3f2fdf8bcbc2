// qkStreamHelpers: the CRC-32 of the stream family and two small numeric helpers.
#pragma once

#include <cstdint>

// Builds the CRC table for the reflected polynomial (0xEDB88320 for the standard CRC-32). The library's
// start-up builds it before any other thread runs; qkCrc32 builds the standard table itself when it is
// called before that.
void qkBuildCrcTable(uint32_t polynomial);
// The standard CRC-32 of the bytes (as zlib's crc32 of the whole buffer).
uint32_t qkCrc32(const void* data, uint32_t length);
// n itself when it is a power of two or at least 2^31 - 1, otherwise the next power of two above n (for n
// of at least 1).
uint32_t qkNextPowerOfTwo(uint32_t n);
// Writes the number with points between groups of three digits ("999", "1.000", "1.234.567") into the
// buffer, which holds at least 16 characters, and returns the buffer.
char* qkFormatThousands(char* buffer, int32_t number);
