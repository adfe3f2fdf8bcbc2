// Fuzz target of the game program's command line: the input split at NUL bytes into arguments, each in a buffer
// of its own exact size, tokenized (no token over the buffer's 511 characters, no read past an argument) and
// then read through the option loop, whose screen size stays in its range.
#include "FuzzHarness.h"
#include "fvCmdLine.h"
#include "fvGameOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{0x10000004u, "Warning", FuzzSilentHandler}});
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<const char*> argv;
    size_t start = 0;
    for (size_t i = 0; i <= size && argv.size() < 256; ++i)
    {
        if (i < size && data[i] != 0)
            continue;
        const size_t length = i - start;
        buffers.push_back(std::make_unique<char[]>(length + 1));
        std::memcpy(buffers.back().get(), data + start, length);
        buffers.back()[length] = 0;
        argv.push_back(buffers.back().get());
        start = i + 1;
    }
    const char* const longOptions[] = {"width:", "height:", "situation:", "fullscreen", "ingame",
                                       "editor", "novit",   "load",       "autodesign", ""};
    fvCmdLineInit(int(argv.size()), argv.data(), nullptr, "w:h", longOptions);
    int8_t code = 0;
    const char* text = nullptr;
    // Every call consumes at least one character or ends, so the input bounds the tokens.
    for (size_t calls = 0; calls <= size + 2; ++calls)
    {
        const int result = fvCmdLineGetToken(code, text, calls != 0);
        FUZZ_REQUIRE(result >= fvCMDLINE_TOKEN && result <= fvCMDLINE_UNKNOWN);
        FUZZ_REQUIRE(text == nullptr || std::strlen(text) <= fvCMDLINE_TOKEN_MAX);
        FUZZ_REQUIRE(code == 0 || code == 'w' || code == 'h' || (code >= -9 && code <= -1));
        if (result == fvCMDLINE_END)
            break;
        FUZZ_REQUIRE(calls < size + 2);
    }
    fvGameOptions options;
    fvReadGameOptions(int(argv.size()), argv.data(), options);
    FUZZ_REQUIRE(options.m_Width == 1024 || (options.m_Width >= 320 && options.m_Width <= 16384));
    FUZZ_REQUIRE(options.m_Height == 768 || (options.m_Height >= 320 && options.m_Height <= 16384));
    FUZZ_REQUIRE(options.m_Situation.GetLength() <= fvCMDLINE_TOKEN_MAX);
    return 0;
}
