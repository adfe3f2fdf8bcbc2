// Benchmark of the localisation: a generated file of 20,000 keys loaded and resolved, its UTF-16 decoded
// beside iconv, and 1,000,000 text lookups beside a std::unordered_map.
#include "lcDataHandlerL.h"
#include "qkReadUnicodeFile.h"
#include "qkUniString.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int s_Keys = 20000;
constexpr int s_Lookups = 1000000;

// Keys as the interface names its texts: three words of its vocabulary, unique for each number.
std::string KeyName(int k)
{
    static const char* const s_Words[28] = {"CITY",   "BUDGET",  "POPULATION", "HINT",  "PANEL",  "BUTTON", "TEXT",
                                            "DETAIL", "CULTURE", "ROAD",       "HOUSE", "TREE",   "SCHOOL", "POLICE",
                                            "FIRE",   "LOAN",    "TAX",        "MAP",   "REGION", "SAVE",   "LOAD",
                                            "MENU",   "OPTION",  "SOUND",      "VIDEO", "TITLE",  "DESC",   "NAME"};
    return std::string(s_Words[k % 28]) + "_" + s_Words[(k / 28) % 28] + "_" + s_Words[(k / 784) % 28];
}

// The text of a key: a sentence with non-ASCII letters, every tenth one naming the key before it.
std::u16string TextOf(int k)
{
    std::u16string text = u"Caf\u00e9 num\u00e9ro " + std::u16string(u"\u4e16\u754c") + u" of line ";
    const std::string number = std::to_string(k);
    text += std::u16string(number.begin(), number.end());
    if (k % 10 == 9)
    {
        const std::string previous = " &" + KeyName(k - 1);
        text += std::u16string(previous.begin(), previous.end());
    }
    return text;
}

// The file, written once per run into a fresh temporary folder (UTF-16LE with its mark).
const std::string& TestFile()
{
    static std::string s_Path;
    if (!s_Path.empty())
        return s_Path;
    std::string folder = (std::filesystem::temp_directory_path() / "bench_loc.XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    s_Path = folder + "/big_uk.loc";
    std::u16string text = u"\uFEFF#FILE_VERSION 3\r\n#= generated\r\n";
    for (int k = 0; k < s_Keys; ++k)
    {
        const std::string key = KeyName(k);
        text += u"#FIELD_ID " + std::u16string(key.begin(), key.end()) + u"\r\n" + TextOf(k) + u"\r\n";
    }
    std::ofstream(s_Path, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(s_Path).parent_path()); });
    return s_Path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void BM_LoadAndResolve(benchmark::State& state)
{
    const std::string& path = TestFile();
    for (auto _ : state)
    {
        lcDataHandlerL handler;
        if (!handler.LoadFile(path.c_str()))
            state.SkipWithError("load failed");
        handler.ResolveReferences(true);
        benchmark::DoNotOptimize(handler.GetText("budget_city_city").GetLength());
    }
    state.SetItemsProcessed(state.iterations() * s_Keys);
}
BENCHMARK(BM_LoadAndResolve)->Unit(benchmark::kMillisecond);

void BM_DecodeQk(benchmark::State& state)
{
    const std::string& path = TestFile();
    for (auto _ : state)
    {
        qkUniString text;
        qkReadUnicodeFile(text, path.c_str());
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_DecodeQk)->Unit(benchmark::kMillisecond);

// The peer: the file read whole and decoded by iconv from UTF-16 (its mark decides the order) to UTF-16LE.
void BM_DecodeIconv(benchmark::State& state)
{
    const std::string& path = TestFile();
    iconv_t converter = iconv_open("UTF-16LE", "UTF-16");
    for (auto _ : state)
    {
        std::string bytes = ReadBytes(path);
        std::u16string text(bytes.size() / 2, u'\0');
        char* in = bytes.data();
        size_t inLeft = bytes.size() & ~size_t(1);
        char* out = reinterpret_cast<char*>(text.data());
        size_t outLeft = text.size() * 2;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
            state.SkipWithError("iconv failed");
        text.resize(text.size() - outLeft / 2);
        benchmark::DoNotOptimize(text.size());
    }
    iconv_close(converter);
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_DecodeIconv)->Unit(benchmark::kMillisecond);

// Keys as callers write them, in mixed case, so that both tables fold the case at every lookup.
std::vector<std::string> LookupKeys()
{
    std::vector<std::string> keys;
    for (int k = 0; k < s_Keys; ++k)
    {
        std::string key = KeyName((k * 7919) % s_Keys);
        if (k % 2 == 1)
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keys.push_back(key);
    }
    return keys;
}

void BM_LookupHandler(benchmark::State& state)
{
    lcDataHandlerL handler;
    handler.LoadFile(TestFile().c_str());
    const std::vector<std::string> keys = LookupKeys();
    for (auto _ : state)
    {
        size_t total = 0;
        for (int i = 0; i < s_Lookups; ++i)
            total += handler.GetText(keys[i % s_Keys].c_str()).GetLength();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * s_Lookups);
}
BENCHMARK(BM_LookupHandler)->Unit(benchmark::kMillisecond);

// The peer: lower-cased keys in a std::unordered_map of std::u16string texts, each lookup lower-casing its key.
void BM_LookupUnorderedMap(benchmark::State& state)
{
    std::unordered_map<std::string, std::u16string> table;
    for (int k = 0; k < s_Keys; ++k)
    {
        std::string key = KeyName(k);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        table[key] = TextOf(k);
    }
    const std::vector<std::string> keys = LookupKeys();
    static const std::u16string s_Empty;
    std::string lower;
    for (auto _ : state)
    {
        size_t total = 0;
        for (int i = 0; i < s_Lookups; ++i)
        {
            lower = keys[i % s_Keys];
            for (char& c : lower)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            const auto found = table.find(lower);
            total += (found != table.end() ? found->second : s_Empty).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * s_Lookups);
}
BENCHMARK(BM_LookupUnorderedMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
