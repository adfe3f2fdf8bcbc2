// Benchmark of XML parsing: a generated 10 MB document of small elements with attributes, read by the
// system's parser, by tinyxml2 and by libxml2 from the same text in memory.
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkXML.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <tinyxml2.h>

#include <cstdint>
#include <malloc.h>
#include <string>

namespace {

// Groups of small elements as settings files hold them: a few attributes each, numbers and names drawn from
// modest sets, an occasional text. The variant changes the identifiers, so that two variants share few
// values.
std::string MakeDocument(size_t bytes, uint32_t variant)
{
    static const char* const kinds[] = {"house", "road", "tree", "lamp", "bench", "shop", "park", "school"};
    std::string text = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<City>\n";
    uint32_t state = 12345u + variant * 7919u;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    uint32_t id = variant * 1000000u;
    for (uint32_t group = 0; text.size() < bytes; ++group)
    {
        text += "\t<Group name=\"district" + std::to_string(group % 64) + "\">\n";
        for (int i = 0; i < 20; ++i)
        {
            text += "\t\t<Item id=\"" + std::to_string(id++) + "\" kind=\"" + kinds[next() % 8] + "\" x=\"" +
                    std::to_string(next() % 512) + "." + std::to_string(next() % 4 * 25) + "\" y=\"" +
                    std::to_string(next() % 512) + "\" level=\"" + std::to_string(next() % 5) + "\"";
            if (next() % 4 == 0)
                text += ">note " + std::to_string(next() % 100) + "</Item>\n";
            else
                text += "/>\n";
        }
        text += "\t</Group>\n";
    }
    text += "</City>\n";
    return text;
}

const std::string& Document()
{
    static const std::string s_Text = MakeDocument(10u << 20, 0);
    return s_Text;
}

// Freed memory stays with the process, so that every iteration measures parsing and not the kernel handing
// out fresh pages again (which dominates on a busy machine and hits the three parsers unequally).
void KeepMemory()
{
    static const bool s_Done = [] {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)s_Done;
}

void Silence()
{
    KeepMemory();
    for (uint32_t code : {qkERR_CORRUPT_DATA, qkERR_WARNING_ZERO, qkERR_TRACE})
        qkErrorManager::Get()->SetHandler({code, "bench", nullptr});
}

// Reading the same text again: names and values are found in the pool.
void BM_qkXML(benchmark::State& state)
{
    Silence();
    const std::string& text = Document();
    for (auto _ : state)
    {
        qkXML document;
        if (!document.XML_Parse(text.c_str()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.GetFirstChild());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_qkXML)->Unit(benchmark::kMillisecond);

void BM_tinyxml2(benchmark::State& state)
{
    KeepMemory();
    const std::string& text = Document();
    for (auto _ : state)
    {
        tinyxml2::XMLDocument document;
        if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.FirstChild());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_tinyxml2)->Unit(benchmark::kMillisecond);

void BM_libxml2(benchmark::State& state)
{
    KeepMemory();
    const std::string& text = Document();
    for (auto _ : state)
    {
        xmlDocPtr document =
            xmlReadMemory(text.c_str(), static_cast<int>(text.size()), "bench.xml", nullptr, XML_PARSE_NONET);
        if (document == nullptr)
            state.SkipWithError("parse failed");
        xmlFreeDoc(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_libxml2)->Unit(benchmark::kMillisecond);

// The first parse of a text whose values the string pool has not seen: every value is interned anew. It
// runs last, as it leaves the pool much larger.
void BM_qkXML_FirstRead(benchmark::State& state)
{
    Silence();
    uint32_t variant = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string text = MakeDocument(10u << 20, variant++);
        state.ResumeTiming();
        qkXML document;
        if (!document.XML_Parse(text.c_str()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.GetFirstChild());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_qkXML_FirstRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
