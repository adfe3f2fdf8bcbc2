// Fuzz target of the global settings file and its "#INCLUDE" list: the input, cut at its zero bytes, is
// DefaultGlobal.INI, DefaultPuppet.INI, a.ini and b.ini of a folder of the process, and the first is loaded
// with a path resolver as the start-up loads it, any name it includes resolving to that folder. The load ends
// (a file that includes itself, or a chain deeper than the limit, is refused), every key of every file loaded
// is found from the first file, and the puppet values read from it.
#include "FuzzHarness.h"
#include "proPuppetSettings.h"
#include "qkINI.h"
#include "qkINISection.h"
#include "qkString.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const s_Names[] = {"DefaultGlobal.INI", "DefaultPuppet.INI", "a.ini", "b.ini"};
constexpr size_t s_Files = sizeof(s_Names) / sizeof(s_Names[0]);

const std::string& Folder()
{
    static const std::string s_Folder = FuzzProcessFolder("fuzz_globalsettings") + "/";
    return s_Folder;
}

// Any name becomes a file of the folder: its separators and dots before the last one cannot leave it.
void Resolve(const qkString& name, qkString& out)
{
    std::string plain = name.c_str() != nullptr ? name.c_str() : "";
    for (char& c : plain)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    if (plain.empty() || plain[0] == '.')
        plain.insert(0, "_");
    out = (Folder() + plain).c_str();
}

// Every key of the file and of the files it included is found from the first file; the walk looks at most at
// the budget's count of files, since a file may include another many times.
void CheckReachable(qkINI& first, const qkINI& file, uint32_t depth, uint32_t& budget)
{
    FUZZ_REQUIRE(depth <= qkINI::MAX_INCLUDE_DEPTH);
    if (budget == 0)
        return;
    --budget;
    const qkINIHashTable& sections = file.GetSectionTable();
    uint32_t checked = 0;
    for (const qkINIHashTable::Node* node = sections.First(); node != nullptr && checked < 64;
         node = sections.Next(node))
    {
        const std::string section = node->m_Key;
        const qkINISection* keys = qkINI::SectionOf(node);
        for (const qkINIHashTable::Node* key = keys->GetKeys().First(); key != nullptr && checked < 64;
             key = keys->GetKeys().Next(key), ++checked)
        {
            const std::string name = key->m_Key;
            FUZZ_REQUIRE(first.HasKeyWithIncludes(section.c_str(), name.c_str()));
            FUZZ_REQUIRE(first.GetValue(section.c_str(), name.c_str(), nullptr));
        }
    }
    for (uint32_t i = 0; i < file.GetIncludeCount(); ++i)
        CheckReachable(first, *file.GetInclude(i), depth + 1, budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    FuzzSilenceDefaultHandler();
    if (size > (1u << 16))
        return 0;
    const uint8_t* part = data;
    const uint8_t* end = data + size;
    for (size_t i = 0; i < s_Files; ++i)
    {
        const uint8_t* cut =
            part < end ? static_cast<const uint8_t*>(std::memchr(part, 0, size_t(end - part))) : nullptr;
        const uint8_t* stop = cut != nullptr ? cut : end;
        FUZZ_REQUIRE(FuzzWriteFile(Folder() + s_Names[i], part, size_t(stop - part)));
        part = stop < end ? stop + 1 : end;
    }
    qkINI settings;
    settings.LoadWithResolver(qkString((Folder() + s_Names[0]).c_str()), &Resolve, false);
    uint32_t budget = 64;
    CheckReachable(settings, settings, 0, budget);
    qkVString included;
    settings.GetIncludedFiles(included, true);
    proPuppetSettings puppets;
    puppets.Read(&settings);
    return 0;
}
