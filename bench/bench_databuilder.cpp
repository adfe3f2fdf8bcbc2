// bench_databuilder: the data builder over a copy of the sample data with every category and the three qualities
// checked, its six jobs run tick by tick as the dialog's timer runs them, on the null device; its peer makes the
// same loads (recorded from one build) in a plain loop, the texture manager emptied and the banks flushed after
// each as the builder does. The counters give the items, the loads and the most textures held at once.
#include "CDataBuilderEngine.h"
#include "CDataBuilderWnd.h"
#include "cVirtualTable.h"
#include "pfRegistry.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qpPropertyManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// One load the builder made, with the quality current at the time.
struct Load
{
    enum Kind
    {
        MODEL,
        TEXTURE,
        COMPOSITE,
        BUMP,
        VARIANT,
        ALPHA,
        CUBE,
        RESET,
    };
    Kind m_Kind;
    int32_t m_Quality;
    qkString m_Name;
    qkString m_Other;
    std::vector<qkString> m_Faces;
    float m_Strength = 0.0f;
};

// The real engine calls, each load recorded when a list is given, and the most textures held after a load.
class RecordingEngine final : public CDataBuilderEngine
{
public:
    void PushTextureQuality(int32_t quality) override
    {
        m_Qualities.push_back(quality);
        CDataBuilderEngine::PushTextureQuality(quality);
    }
    void PopTextureQuality() override
    {
        m_Qualities.pop_back();
        CDataBuilderEngine::PopTextureQuality();
    }
    void BuildModel(const qkString& file) override
    {
        Record({Load::MODEL, Quality(), file, {}, {}});
        CDataBuilderEngine::BuildModel(file);
        Held();
    }
    void LoadTexture(const qkString& name) override
    {
        Record({Load::TEXTURE, Quality(), name, {}, {}});
        CDataBuilderEngine::LoadTexture(name);
        Held();
    }
    void LoadCompositeTexture(const qkString& name) override
    {
        Record({Load::COMPOSITE, Quality(), name, {}, {}});
        CDataBuilderEngine::LoadCompositeTexture(name);
        Held();
    }
    void LoadBumpMap(const qkString& name, float strength) override
    {
        Record({Load::BUMP, Quality(), name, {}, {}, strength});
        CDataBuilderEngine::LoadBumpMap(name, strength);
        Held();
    }
    void LoadTextureVariant(const qkString& name) override
    {
        Record({Load::VARIANT, Quality(), name, {}, {}});
        CDataBuilderEngine::LoadTextureVariant(name);
        Held();
    }
    void LoadTextureWithAlphaMap(const qkString& colour, const qkString& alpha) override
    {
        Record({Load::ALPHA, Quality(), colour, alpha, {}});
        CDataBuilderEngine::LoadTextureWithAlphaMap(colour, alpha);
        Held();
    }
    void LoadCubeTexture(const std::vector<qkString>& faces, int32_t quality) override
    {
        Record({Load::CUBE, quality, {}, {}, faces});
        CDataBuilderEngine::LoadCubeTexture(faces, quality);
        Held();
    }
    void ResetTextures() override
    {
        Record({Load::RESET, Quality(), {}, {}, {}});
        CDataBuilderEngine::ResetTextures();
    }

    std::vector<Load>* m_Record = nullptr;
    size_t m_MostHeld = 0;

private:
    int32_t Quality() const { return m_Qualities.empty() ? -1 : m_Qualities.back(); }
    void Record(Load load)
    {
        if (m_Record != nullptr)
            m_Record->push_back(std::move(load));
    }
    void Held()
    {
        if (qgEngineDx* engine = qgEngineDx::Get())
            m_MostHeld = std::max<size_t>(m_MostHeld, engine->GetTextureCtrl().GetCount());
    }
    std::vector<int32_t> m_Qualities;
};

// The engine on the null device, the virtual file table over a copy of the sample data beside the working
// folder "bin", and a profile of the benchmark's own.
struct Builder
{
    Builder()
    {
        namespace fs = std::filesystem;
        m_Root = fs::temp_directory_path() / ("bench_databuilder." + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "bin");
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        m_OldFolder = fs::current_path();
        fs::current_path(m_Root / "bin");
        setenv(pfREGISTRY_SETTING, (m_Root / "registry.ini").c_str(), 1);
        setenv("VH_RENDER", "null", 1);
        qpPropertyManager::Start(false);
        qpPropertyManager::Get()->RegisterValueTypes();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        m_Ready = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
        cVirtualTable::Create()->AddFolder(qkString("../DATA"));
    }
    ~Builder()
    {
        cVirtualTable::Destroy();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        std::filesystem::remove_all(m_Root, ignored);
    }

    // One whole build as the dialog's timer runs it; the number of ticks.
    uint32_t Build(RecordingEngine& engine, uint32_t& items)
    {
        CDataBuilderWnd wnd(&engine);
        for (const CDataBuilderWnd::CheckBox& box : CDataBuilderWnd::GetCheckBoxes())
            wnd.SetChecked(box.m_Id, true);
        wnd.OnStart();
        items = wnd.GetTotal();
        uint32_t ticks = 0;
        while (!wnd.IsEnded())
        {
            wnd.OnTimer(CDataBuilderWnd::kTimerId);
            ++ticks;
        }
        return ticks;
    }

    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
    qgEngineDx* m_Engine = nullptr;
    bool m_Ready = false;
};

Builder& GetBuilder()
{
    static Builder s_Builder;
    return s_Builder;
}

void BM_DataBuilderTicks(benchmark::State& state)
{
    Builder& builder = GetBuilder();
    if (!builder.m_Ready)
    {
        state.SkipWithError("the null device did not start");
        return;
    }
    RecordingEngine engine;
    uint32_t items = 0;
    uint32_t ticks = 0;
    // The caches are written by a first build; every timed build then finds the same caches as the peer.
    builder.Build(engine, items);
    for (auto _ : state)
        ticks = builder.Build(engine, items);
    state.counters["items"] = items;
    state.counters["ticks"] = ticks;
    state.counters["most_textures_held"] = double(engine.m_MostHeld);
}
BENCHMARK(BM_DataBuilderTicks)->Unit(benchmark::kMillisecond);

void BM_DataBuilderPlainLoop(benchmark::State& state)
{
    Builder& builder = GetBuilder();
    if (!builder.m_Ready)
    {
        state.SkipWithError("the null device did not start");
        return;
    }
    std::vector<Load> loads;
    RecordingEngine recorder;
    recorder.m_Record = &loads;
    uint32_t items = 0;
    builder.Build(recorder, items);
    CDataBuilderEngine engine;
    size_t made = 0;
    for (auto _ : state)
    {
        made = 0;
        int32_t quality = -2;
        for (const Load& load : loads)
        {
            if (load.m_Quality != quality && load.m_Kind != Load::RESET)
            {
                if (quality != -2)
                    engine.PopTextureQuality();
                engine.PushTextureQuality(load.m_Quality);
                quality = load.m_Quality;
            }
            switch (load.m_Kind)
            {
            case Load::MODEL:
                engine.BuildModel(load.m_Name);
                break;
            case Load::TEXTURE:
                engine.LoadTexture(load.m_Name);
                break;
            case Load::COMPOSITE:
                engine.LoadCompositeTexture(load.m_Name);
                break;
            case Load::BUMP:
                engine.LoadBumpMap(load.m_Name, load.m_Strength);
                break;
            case Load::VARIANT:
                engine.LoadTextureVariant(load.m_Name);
                break;
            case Load::ALPHA:
                engine.LoadTextureWithAlphaMap(load.m_Name, load.m_Other);
                break;
            case Load::CUBE:
                engine.LoadCubeTexture(load.m_Faces, load.m_Quality);
                break;
            case Load::RESET:
                engine.ResetTextures();
                engine.FlushBanks();
                continue;
            }
            ++made;
        }
        if (quality != -2)
            engine.PopTextureQuality();
    }
    state.counters["items"] = items;
    state.counters["loads"] = double(made);
}
BENCHMARK(BM_DataBuilderPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
