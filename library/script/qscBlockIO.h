// qscBlockIO: the little-endian fields and checked counts of the blocks of compiled-script files.
#pragma once

#include <cstdint>

class qkStreamIO;
class qkString;

// Each transfers one field in the stream's direction; false when it did not move whole.
bool qscSerializeU8(qkStreamIO& stream, uint8_t& value);
bool qscSerializeU16(qkStreamIO& stream, uint16_t& value);
bool qscSerializeU32(qkStreamIO& stream, uint32_t& value);
bool qscSerializeS32(qkStreamIO& stream, int32_t& value);
// Writes a string in the core stream's string form (the string is not changed).
bool qscWriteString(qkStreamIO& stream, const qkString& text);
// Reads a count of a block. A count whose entries, each at least bytesEach long, cannot all fit in the bytes
// left in the stream is reported under the block's name and refused, so that a damaged block never makes a
// table reserve without bound.
bool qscReadCount(qkStreamIO& stream, uint32_t& count, uint32_t bytesEach, const char* block, const char* what);
// Reports a damaged field of a block.
void qscReportBadBlock(const char* block, const char* format, ...) __attribute__((format(printf, 2, 3)));
