// qkStreamHelpers: the CRC-32 table and sum, the next power of two and numbers with thousands points.
#include "qkStreamHelpers.h"

#include <cstdio>

namespace {

uint32_t s_CrcTable[256];
bool s_CrcTableBuilt = false;

} // namespace

void qkBuildCrcTable(uint32_t polynomial)
{
    for (uint32_t i = 0; i < 256; ++i)
    {
        // Each entry is the byte run through eight shift steps, so the sum can take a whole byte
        // with one lookup.
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? (value >> 1) ^ polynomial : value >> 1;
        s_CrcTable[i] = value;
    }
    s_CrcTableBuilt = true;
}

uint32_t qkCrc32(const void* data, uint32_t length)
{
    if (!s_CrcTableBuilt)
        qkBuildCrcTable(0xEDB88320u);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The sum starts with all bits set, so leading zero bytes still change it; the final inversion
    // makes the sum of no bytes 0.
    uint32_t value = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; ++i)
        value = s_CrcTable[(bytes[i] ^ value) & 0xFF] ^ (value >> 8);
    return ~value;
}

uint32_t qkNextPowerOfTwo(uint32_t n)
{
    // Values above 2^31 must not reach the loop, where the shift would drop the top bit and leave
    // power at zero for good. For 5 the loop goes 1, 2, 4, 8.
    if (n >= 0x7FFFFFFFu || (n & (n - 1)) == 0)
        return n;
    uint32_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

char* qkFormatThousands(char* buffer, int32_t number)
{
    if (number < 1000)
        std::snprintf(buffer, 16, "%d", number);
    else if (number < 1000000)
        std::snprintf(buffer, 16, "%d.%03d", number / 1000, number % 1000);
    else
        std::snprintf(buffer, 16, "%d.%03d.%03d", number / 1000000, number / 1000 % 1000, number % 1000);
    return buffer;
}
