// Fuzz target of the text descriptions: a description file read from the disk, then every key looked up.
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkUniDesc.h"
#include "qkUniDescFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

void SilenceReports()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    for (uint32_t code : {qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO})
        qkErrorManager::Get()->SetHandler({code, "Fuzz", nullptr});
}

// A folder of this process for the one description file, removed again when the process ends.
struct ProcessFolder
{
    ProcessFolder()
    {
        m_Path = (std::filesystem::temp_directory_path() / ("fuzz_unidesc." + std::to_string(getpid()))).string();
        std::filesystem::create_directories(m_Path);
    }
    ~ProcessFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    std::string m_Path;
};

const std::string& Folder()
{
    static const ProcessFolder s_Folder;
    return s_Folder.m_Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilenceReports();
    const std::string path = Folder() + "/desc.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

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
