// Fuzz target of the text descriptions: a description file read from the disk, then every key looked up.
#include "FuzzHarness.h"
#include "qkUniDesc.h"
#include "qkUniDescFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The folder of this process for the one description file.
const std::string& Folder()
{
    return FuzzProcessFolder("fuzz_unidesc");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports();
    const std::string path = Folder() + "/desc.txt";
    if (!FuzzWriteFile(path, data, size))
        return 0;

    qkUniDesc descriptions;
    descriptions.SetLanguageFolder(qkString(Folder().c_str()));
    qkUniDescFile* description = descriptions.LoadDesc(qkString("desc.txt"), qkString("fuzz"));
    if (description != nullptr)
    {
        size_t total = 0;
        for (const auto& node : description->GetTexts())
        {
            const qkUniString* text = description->GetText(node.m_Key.c_str());
            total += text != nullptr ? text->GetLength() : 0;
        }
        (void)total;
        descriptions.AddDesc(description);
        descriptions.ReloadAll();
    }
    std::remove(path.c_str());
    return 0;
}
