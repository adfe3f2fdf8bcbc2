// Fuzz target of the script projects (.spj): the input is a project in the scripts folder of a small data
// folder that holds two scripts; the reader must list, in order, one existing file for each line that names
// one (a file, never a folder), and on a refusal name the project in its message and keep the files found
// before.
#include "FuzzHarness.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscProjectFiles.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The data folder of the process: scripts/game.spj is the input, scripts/a.scp and b.scp exist.
const std::string& DataFolder()
{
    static const std::string s_Folder = [] {
        const std::string folder = FuzzProcessFolder("fuzz_scriptproject") + "/data";
        std::filesystem::create_directories(folder + "/scripts");
        for (const char* name : {"/scripts/a.scp", "/scripts/b.scp"})
        {
            const std::string text = "function Main() {}\n";
            FUZZ_REQUIRE(FuzzWriteFile(folder + name, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        }
        return folder;
    }();
    return s_Folder;
}

// The lines of the project that the reader takes: without '\r', blanks and tabs at their end, not empty.
uint32_t ListedLines(const std::string& text)
{
    uint32_t lines = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines += line.empty() ? 0 : 1;
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 14))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The names stay inside the data folder of the process: a line that names a path of the machine (or a
    // file that never ends, such as a device) is not this reader's concern.
    for (size_t at = text.find_first_of("/\\."); at != std::string::npos; at = text.find_first_of("/\\.", at + 1))
    {
        if (text[at] == '.' && at + 1 < size && text[at + 1] == '.')
            return 0;
        if (text[at] != '.' && (at == 0 || text[at - 1] == '\n'))
            return 0;
    }
    const std::string project = DataFolder() + "/scripts/game.spj";
    FUZZ_REQUIRE(FuzzWriteFile(project, data, size));
    qkVString files;
    qkString error;
    const bool read = qscProjectFiles::Read(project.c_str(), files, error);
    const uint32_t lines = ListedLines(text);
    if (read)
    {
        FUZZ_REQUIRE(error.IsEmpty());
        FUZZ_REQUIRE(files.size() <= lines);
    }
    else
    {
        FUZZ_REQUIRE(files.size() < lines || lines == 0);
        FUZZ_REQUIRE(std::string(error.c_str()).find(project) != std::string::npos);
    }
    // Every file listed is a file that opens, never a folder.
    for (const qkString& file : files)
    {
        std::error_code ignored;
        FUZZ_REQUIRE(std::filesystem::is_regular_file(file.c_str(), ignored));
        std::FILE* opened = std::fopen(file.c_str(), "rb");
        FUZZ_REQUIRE(opened != nullptr);
        std::fclose(opened);
    }
    FUZZ_REQUIRE(qscProjectFiles::GetDataFolder(project.c_str()) == DataFolder());
    return 0;
}
