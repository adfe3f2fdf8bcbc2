// Fuzz target of the script projects (.spj): the input is a project in the scripts folder of a small data
// folder that holds two scripts; the reader must list, in order, one existing file for each line that names
// one (a file, never a folder), and on a refusal name the project in its message and keep the files found
// before. The same bytes are also a scenario project of the script module, whose lines must each stay inside
// the script folder, and a compile list entry of a situation, which must name a project of that folder.
#include "FuzzHarness.h"
#include "genModuleScript.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscProjectFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <strings.h>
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

// The script module's reading of the bytes as a scenario project and as compile list entries: what it keeps
// names a path inside the script folder, and an entry a bare project name.
void CheckModuleProject(const std::string& text)
{
    const std::string project = DataFolder() + "/Sample.spj";
    FUZZ_REQUIRE(FuzzWriteFile(project, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    qkVString lines;
    FUZZ_REQUIRE(genModuleScript::ReadProjectLines(project.c_str(), lines));
    FUZZ_REQUIRE(lines.size() <= size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    const std::filesystem::path folder = std::filesystem::path("/script/folder");
    for (const qkString& line : lines)
    {
        std::string path = line.c_str();
        FUZZ_REQUIRE(path.size() > 2 && path.find('\n') == std::string::npos);
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::filesystem::path inside = (folder / path).lexically_normal();
        // Outside is a first part "..": a name that only begins with two dots ("..scp") is a file of the folder.
        const std::filesystem::path relative = inside.lexically_relative(folder);
        FUZZ_REQUIRE(!relative.empty() && *relative.begin() != "..");
        FUZZ_REQUIRE(path.find(':') == std::string::npos && path[0] != '/');
    }
    // Each line of the bytes as a compile list entry.
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.find('\0') != std::string::npos)
            continue;
        if (!genModuleScript::IsCompileListEntry(qkString(entry.c_str())))
            continue;
        FUZZ_REQUIRE(entry.size() > 4 && strcasecmp(entry.c_str() + entry.size() - 4, ".spj") == 0);
        for (size_t i = 0; i + 4 < entry.size(); ++i)
            FUZZ_REQUIRE(std::isalnum(static_cast<unsigned char>(entry[i])) || entry[i] == '_' || entry[i] == '-');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 14))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckModuleProject(text);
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
