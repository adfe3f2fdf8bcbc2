// Fuzz target of the key-file reader: loads the input as a key file and checks the table it leaves.
#include "FuzzHarness.h"
#include "qiKeyTranslator.h"
#include "qkErrorManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        // Bad lines are reported on most inputs; the reports are not what is being tested here.
        for (uint32_t code : {0u, 0xFFFFFFFFu})
        {
            qkErrorEntry entry;
            qkErrorManager::Get()->GetError(code, entry);
            entry.m_Handler = nullptr;
            qkErrorManager::Get()->SetHandler(entry);
        }
        s_Path = FuzzProcessFolder("fuzz_keyfile") + "/input.key";
    }
    FILE* file = std::fopen(s_Path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    qiKeyTranslator translator;
    // A file that exists is always read, and the space bar always types a space.
    if (!translator.LoadKeyFile(s_Path.c_str()))
        std::abort();
    for (uint32_t i = 0; i < 3; ++i)
        if (translator.GetCharacter(qiKeyTranslator::SpaceScanCode, i) != ' ')
            std::abort();
    for (uint32_t code = 0; code < qiKeyTranslator::KeyCount; ++code)
        if (translator.GetFlag(static_cast<uint8_t>(code)) > 1)
            std::abort();
    std::remove(s_Path.c_str());
    return 0;
}
