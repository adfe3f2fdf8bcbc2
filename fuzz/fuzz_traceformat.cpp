// Fuzz target of the trace lines' formatter: the first byte says how many numbers (0 to 5) the trace gives, the
// next twenty bytes are five floats of any bits, the rest is the format. The formatter must never use more
// numbers than given, keep its result within 1024 characters, show a refused format as written, and give the
// same result twice.
#include "FuzzHarness.h"
#include "genTraceFormat.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 + 20)
        return 0;
    const int32_t count = int32_t(data[0] % 6);
    float numbers[5];
    std::memcpy(numbers, data + 1, sizeof numbers);
    // Only the numbers given are readable: the others lie past the end of a buffer of their own.
    std::string given(reinterpret_cast<const char*>(numbers), size_t(count) * sizeof(float));
    const std::string format(reinterpret_cast<const char*>(data + 21),
                             strnlen(reinterpret_cast<const char*>(data + 21), size - 21));
    std::string out;
    const bool formatted = genFormatTrace(format.c_str(), reinterpret_cast<const float*>(given.data()), count, out);
    FUZZ_REQUIRE(out.size() <= genTRACE_MAX_LENGTH);
    if (!formatted)
        FUZZ_REQUIRE(out == format.substr(0, genTRACE_MAX_LENGTH));
    if (format.find('%') == std::string::npos)
        FUZZ_REQUIRE(formatted == (count == 0));
    std::string again;
    FUZZ_REQUIRE(genFormatTrace(format.c_str(), reinterpret_cast<const float*>(given.data()), count, again) ==
                 formatted);
    FUZZ_REQUIRE(again == out);
    return 0;
}
