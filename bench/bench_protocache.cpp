// bench_protocache: loading 2,000 generated designs from the design folder against loading them from the
// prototype cache, and 1,000,000 lookups by name through the prototype controller against a hash map and an
// ordered map keyed by the case-folded name.
#include "entClassRegister.h"
#include "pfFile.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proPrototypeController.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int s_Designs = 2000;
const int s_Lookups = 1000000;

bool Silent(const qkErrorInfo&)
{
    return false;
}

// A program folder bin/ beside DATA/DESIGN with the generated designs, and the cache written from them.
// Every fifth design is a tree; the others are buildings with the fields a real design sets.
class BenchData
{
public:
    BenchData()
    {
        qkErrorManager::Get()->SetLogToFile(false);
        qkErrorManager::Get()->SetDefaultHandler(Silent);
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/bench_protocache.XXXXXX";
        m_Root = mkdtemp(pattern);
        fs::create_directories(m_Root / "bin");
        fs::create_directories(m_Root / "Data");
        for (int i = 0; i < s_Designs; ++i)
        {
            // This gives 400 trees and 1,600 buildings. With i % 20 as the subfolder, the trees
            // fall into four folders (0, 5, 10, 15) and the buildings into the other sixteen, 100
            // designs in each.
            const bool tree = i % 5 == 0;
            const fs::path folder = m_Root / "DATA/DESIGN" / (tree ? "Tree" : "Building") / std::to_string(i % 20);
            fs::create_directories(folder);
            const std::string name = Name(i);
            // The stream closes at the end of each pass, so every file is complete on disk before
            // LoadDesignFolder reads it.
            std::ofstream file(folder / (name + ".xml"));
            file << "<PrototypeNameKey>" << name << "</PrototypeNameKey>\n"
                 << "<ENTITY><EntityClassName>" << (tree ? "entTree" : "entBuilding")
                 << "</EntityClassName><MeshState0>" << name << ".sg</MeshState0><MeshState1>" << name
                 << "_delabre.sg</MeshState1></ENTITY>\n"
                 << "<SIM><Level>" << i % 7 << "</Level><MaxCitoyen>" << i % 13 << "</MaxCitoyen><ConstructionCost>"
                 << 100 + i << "</ConstructionCost><FireRisk>" << i % 90 << "</FireRisk></SIM>\n"
                 << "<GRAPHIC><GabaritWidth>" << 1000 + i << "</GabaritWidth><GabaritHeight>1800</GabaritHeight>"
                 << "<SpeedTreeSeed>" << i << "</SpeedTreeSeed></GRAPHIC>\n"
                 << "<POSING><PosingType>FLATTEN</PosingType><SnapRotationAngle>4</SnapRotationAngle></POSING>\n"
                 << "<MENU><Icon>" << name << ".tga</Icon></MENU>\n"
                 << "<SOUND><EmitSoundKeyName>amb_" << i % 31 << "</EmitSoundKeyName></SOUND>\n";
            m_Names.push_back(name);
        }
        // The old working folder is kept for the destructor. The move to bin/ comes before the
        // controller is made, since LoadDesignFolder is given no path.
        m_Previous = pfGetCurrentFolder();
        pfSetCurrentFolder((m_Root / "bin").c_str());
        // The value types, the prototype's property table and the entity classes are set up before
        // the first design is loaded, because the designs name their class and fill those
        // properties.
        qpPropertyManager::Start(true)->RegisterValueTypes();
        proPrototype::GetPropertyTable();
        m_Classes.RegisterAllKinds();

        m_Controller = std::make_unique<proPrototypeController>();
        m_Controller->Ignite("");
        m_Controller->LoadDesignFolder();
        m_Controller->SaveCache();
    }
    // Teardown runs against the order of construction: the controller goes while the property
    // manager is still up, and the working folder is restored before the tree is deleted. The
    // error_code overload keeps a failed delete from throwing out of a destructor.
    ~BenchData()
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        qpPropertyManager::Stop();
        pfSetCurrentFolder(m_Previous.c_str());
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // The middle number makes the names unique: 7919 shares no factor with 100,000, so no two of
    // the 2,000 values of i give the same remainder. For i = 13 the name is "school_2947_v1". The
    // word is independent of the design's class: i = 5 is written as entTree but is called
    // "park_39595_v2".
    static std::string Name(int i)
    {
        static const char* const s_Kinds[] = {"house", "shop", "office", "factory", "tree", "park", "school"};
        return std::string(s_Kinds[i % 7]) + "_" + std::to_string(i * 7919 % 100000) + "_v" + std::to_string(i % 3);
    }

    fs::path m_Root;
    std::string m_Previous;
    std::vector<std::string> m_Names;
    entClassRegister m_Classes;
    std::unique_ptr<proPrototypeController> m_Controller;
};

// The fixture is built on the first call. Each benchmark reaches it before its timed loop, so the
// cost of writing the files is in no result.
BenchData& Data()
{
    static BenchData s_Data;
    return s_Data;
}

// The queries: every name in turn, one in three in upper case, one in seven not present at all.
const std::vector<std::string>& Queries()
{
    static std::vector<std::string> s_Queries;
    if (s_Queries.empty())
    {
        const std::vector<std::string>& names = Data().m_Names;
        // 4,096 is a power of two, so that the benchmarks can wrap round the list with i & 4095.
        for (size_t i = 0; i < 4096; ++i)
        {
            // With a 64-bit size_t the product does not wrap, and the multiplier leaves 1761
            // modulo 2,000, which shares no factor with 2,000. Any 2,000 queries in a row
            // therefore name each design once, in a scattered order.
            std::string query = names[(i * 2654435761u) % names.size()];
            if (i % 3 == 0)
                for (char& c : query)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // No generated name ends this way, so these 586 queries find nothing. When i is a
            // multiple of 21 the query is an upper-case name with a lower-case suffix.
            if (i % 7 == 0)
                query += "_missing";
            s_Queries.push_back(query);
        }
    }
    return s_Queries;
}

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF. Map keys and queries must both go through here, or upper-case queries would miss.
std::string Folded(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void BM_LoadDesignFolder(benchmark::State& state)
{
    // Called for its effects: the design files and the working folder must be in place before a
    // controller loads.
    Data();
    for (auto _ : state)
    {
        // Each pass needs an empty controller, so making it and taking it down are kept off the
        // clock.
        state.PauseTiming();
        auto controller = std::make_unique<proPrototypeController>();
        controller->Ignite("");
        state.ResumeTiming();
        controller->LoadDesignFolder();
        state.PauseTiming();
        // A load that came up short would look fast, so it is reported as an error. SkipWithError
        // does not leave the body, and the shutdown below still runs.
        if (controller->GetPrototypeCount() != static_cast<uint32_t>(s_Designs))
            state.SkipWithError("the design folder did not give every design");
        controller->Shutdown();
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["designs"] = s_Designs;
}
BENCHMARK(BM_LoadDesignFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadCache(benchmark::State& state)
{
    // The constructor behind this call also wrote the cache, with SaveCache, that ReadCache loads
    // below.
    Data();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto controller = std::make_unique<proPrototypeController>();
        controller->Ignite("");
        state.ResumeTiming();
        controller->ReadCache(proPrototypeCache::CACHE_FILE);
        state.PauseTiming();
        if (controller->GetPrototypeCount() != static_cast<uint32_t>(s_Designs))
            state.SkipWithError("the cache did not give every design");
        controller->Shutdown();
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["designs"] = s_Designs;
}
BENCHMARK(BM_LoadCache)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FindPrototype(benchmark::State& state)
{
    const proPrototypeController& controller = *Data().m_Controller;
    const std::vector<std::string>& queries = Queries();
    for (auto _ : state)
    {
        size_t found = 0;
        // One pass makes a million lookups, so the milliseconds reported read directly as
        // nanoseconds per lookup. The list of queries is gone through 244 times, plus 576 more.
        for (int i = 0; i < s_Lookups; ++i)
            found += controller.FindPrototype(queries[i & 4095].c_str()) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = s_Lookups;
}
BENCHMARK(BM_FindPrototype)->Unit(benchmark::kMillisecond)->Iterations(3);

// The managers' linear scans, which the controller's lookup gave before its index (the reference answer).
void BM_FindByScan(benchmark::State& state)
{
    const proPrototypeController& controller = *Data().m_Controller;
    const proPrototypeList& trees = controller.GetModuleTree()->GetManager();
    const proPrototypeList& buildings = controller.GetModuleBuilding()->GetManager();
    const std::vector<std::string>& queries = Queries();
    for (auto _ : state)
    {
        size_t found = 0;
        for (int i = 0; i < s_Lookups; ++i)
        {
            const char* query = queries[i & 4095].c_str();
            // The buildings are scanned only when the trees give nothing, so a missing name costs
            // a full pass over both lists.
            proPrototype* prototype = trees.FindByName(query);
            found += (prototype != nullptr ? prototype : buildings.FindByName(query)) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = s_Lookups;
}
BENCHMARK(BM_FindByScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The index's worst case: a name written before every lookup, so that each lookup builds the index again.
void BM_FindAfterEachRename(benchmark::State& state)
{
    const proPrototypeController& controller = *Data().m_Controller;
    proPrototype* renamed = controller.GetPrototype(0);
    // A copy, so that SetName is not handed a reference to the very field it writes.
    const qkString name = renamed->m_Name;
    const std::vector<std::string>& queries = Queries();
    // Far fewer than s_Lookups because of the rebuilds; here one millisecond per pass means 100 ns
    // per lookup.
    const int lookups = 10000;
    for (auto _ : state)
    {
        size_t found = 0;
        for (int i = 0; i < lookups; ++i)
        {
            // The same name is written back, so the answers do not change and only the index is
            // made stale.
            renamed->SetName(name);
            found += controller.FindPrototype(queries[i & 4095].c_str()) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = lookups;
}
BENCHMARK(BM_FindAfterEachRename)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: a hash map from the case-folded name; each query is folded first, as the lookup must.
void BM_FindUnorderedMap(benchmark::State& state)
{
    const proPrototypeController& controller = *Data().m_Controller;
    std::unordered_map<std::string, proPrototype*> map;
    for (proPrototype* p : controller.GetPrototypes())
        map.emplace(Folded(p->m_Name.c_str()), p);
    const std::vector<std::string>& queries = Queries();
    for (auto _ : state)
    {
        size_t found = 0;
        for (int i = 0; i < s_Lookups; ++i)
            found += map.count(Folded(queries[i & 4095]));
        // Folding, with its string copy, is inside the timed loop here, unlike the key conversion
        // in BM_FindMap.
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = s_Lookups;
}
BENCHMARK(BM_FindUnorderedMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// The second peer: an ordered map compared without regard to case, as the project's string-keyed maps are.
void BM_FindMap(benchmark::State& state)
{
    const proPrototypeController& controller = *Data().m_Controller;
    std::map<qkString, proPrototype*, qkStringLess> map;
    for (proPrototype* p : controller.GetPrototypes())
        map.emplace(p->m_Name, p);
    const std::vector<std::string>& queries = Queries();
    // The queries are converted before the clock starts, so the loop times the tree search and its
    // comparisons without building strings.
    std::vector<qkString> keys;
    for (const std::string& query : queries)
        keys.emplace_back(query.c_str());
    for (auto _ : state)
    {
        size_t found = 0;
        for (int i = 0; i < s_Lookups; ++i)
            found += map.count(keys[i & 4095]);
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = s_Lookups;
}
BENCHMARK(BM_FindMap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
