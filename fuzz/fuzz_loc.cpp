// Fuzz target of the localisation files: the input as a main file and an included file, loaded, looked up,
// resolved, copied and reloaded.
#include "lcDataHandlerL.h"
#include "qkErrorManager.h"
#include "qkReportError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// A folder of this process for the files, removed again when the process ends.
struct ProcessFolder
{
    ProcessFolder()
    {
        m_Path = (std::filesystem::temp_directory_path() / ("fuzz_loc." + std::to_string(getpid()))).string();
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

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace

// The input up to the first four bytes FF FF FF FF is the main file "main_fz.loc"; what follows is the file
// "part.loc", which the main file may include as "part" (and which may include the main file as "main_fz").
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilenceReports();
    static const uint8_t kSplit[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    size_t split = size;
    for (size_t i = 0; i + 4 <= size; ++i)
        if (std::memcmp(data + i, kSplit, 4) == 0)
        {
            split = i;
            break;
        }
    const std::string main = Folder() + "/main_fz.loc";
    const std::string part = Folder() + "/part.loc";
    WriteFile(main, data, split);
    const size_t partStart = split + 4 <= size ? split + 4 : size;
    WriteFile(part, data + partStart, size - partStart);

    lcDataHandlerL handler;
    handler.LoadFile(main.c_str());
    handler.LoadFile(part.c_str());
    handler.LoadFile(main.c_str());
    handler.ResolveReferences(false);
    handler.ResolveReferences(true);
    size_t total = 0;
    for (int32_t i = 0; i < handler.GetFileCount(); ++i)
    {
        lcFileL copy(*handler.GetFile(i));
        copy.ForEachEntry([&](const lcTextEntry& entry) {
            total += handler.GetText(entry.m_Key.c_str()).GetLength();
            total += handler.GetSourceFile(entry.m_Key.c_str()).GetLength();
        });
        copy.ResolveReferences(false, nullptr);
    }
    handler.SetText(main.c_str(), "key", qkUniString(u"&key &key"));
    handler.ResolveReferences(true);
    handler.ReloadLanguage(qkString(Folder().c_str()), qkString("fz"));
    (void)total;
    std::remove(main.c_str());
    std::remove(part.c_str());
    return 0;
}
