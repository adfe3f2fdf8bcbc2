// entKindBlock: the tagged block a small entity kind adds after its base record.
#pragma once

#include <cstdint>

class qkStreamIO;

// Writing: a tagged section of the version holding the data when the version is the data's. Reading: the
// section when the stream holds one at its position (a record saved before the kind had its block holds none,
// and the stream is left where it was); the data is read only from a section of the data's version, so that
// a section of another version is read without it. `found` tells whether the data was read. False for a
// damaged section.
bool entSerializeKindBlock(qkStreamIO& stream, uint32_t version, uint32_t dataVersion, void* data, uint32_t bytes,
                           bool& found);
