// The prototype editor's selection of a folder of 500 prototypes (collecting them, merging their properties and
// filling the grid) against the peer: the same 500 iterators added to the property merger alone.
#include "CPrototypeEditor.h"
#include "fwkGlobalSettings.h"
#include "pfDesktopApp.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "proTestEntityClasses.h"
#include "qkINI.h"
#include "qpIntersector.h"
#include "qpPropertyManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int s_Count = 500;

// A program folder bin/ beside a data folder of 500 building designs in one design folder, the controller that
// read them and a headless desktop.
struct Designs
{
    fs::path m_Root;
    fs::path m_OldFolder;
    qkINI m_Settings;
    std::unique_ptr<proPrototypeController> m_Controller;

    Designs()
    {
        // mkdtemp fills in the X's in place, hence the writable std::string and its data().
        std::string pattern = (fs::temp_directory_path() / "bench_prototypeeditor.XXXXXX").string();
        // Without the folder, everything below would be created under a path that does not exist.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        fs::create_directories(m_Root / "bin");
        fs::create_directories(m_Root / "DATA/DESIGN/Houses");
        fs::create_directories(m_Root / "DATA/Prototype");
        // The temporary stream leaves an empty file behind. The ones in the loop below likewise
        // close at the end of their statement, before anything is loaded.
        std::ofstream(m_Root / "DATA/Prototype/PuppetModels.ini");
        // Level runs through 0 to 3, 125 designs each, so the merge meets a property whose values
        // differ as well as ones that are equal throughout.
        for (int i = 0; i < s_Count; ++i)
            std::ofstream(m_Root / ("DATA/DESIGN/Houses/house" + std::to_string(i) + ".xml"))
                << "<ENTITY><EntityClassName>entBuilding</EntityClassName><MeshState0>house.sg</MeshState0>"
                   "</ENTITY><SIM><Level>"
                << (i % 4) << "</Level></SIM>";
        m_OldFolder = fs::current_path();
        fs::current_path(m_Root / "bin");
        // Set before Start(), so that the choice is in place when the desktop comes up.
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Start();
        qpPropertyManager::Start(true);
        qpPropertyManager::Get()->RegisterValueTypes();
        proTestEntityClasses::Register("entBuilding", 3);
        m_Settings.Parse(qkString("[PROTOTYPE_DAT]\nUse = 0\n"), false);
        // The global settings are given the address of m_Settings, so the destructor sets them
        // back to null before that member dies.
        fwkSetGlobalSettings(&m_Settings);
        m_Controller = std::make_unique<proPrototypeController>();
        m_Controller->Ignite("");
        m_Controller->LoadDesignFolder();
    }
    // The controller goes first, while the settings, classes and property manager it was loaded
    // with still exist. The working folder is moved out of the tree before the tree is deleted,
    // and neither call throws.
    ~Designs()
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        fwkSetGlobalSettings(nullptr);
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
        pfDesktopApp::Shutdown();
        std::error_code ignored;
        fs::current_path(m_OldFolder, ignored);
        fs::remove_all(m_Root, ignored);
    }
};

Designs& GetDesigns()
{
    static Designs s_Designs;
    return s_Designs;
}

void BM_EditorSelectsAFolderOf500(benchmark::State& state)
{
    // The designs and the desktop must exist before the editor is constructed.
    GetDesigns();
    CPrototypeEditor editor;
    editor.OnActivate();
    pfDesktopTreeCtrl& tree = editor.GetTree();
    // Looked up once, outside the timed loop; the label has the folder's name in lower case.
    const pfDesktopTreeCtrl::Item folder = tree.FindItem("DIR houses", pfDesktopTreeCtrl::ROOT);
    size_t merged = 0;
    for (auto _ : state)
    {
        tree.Choose({folder});
        merged = editor.CollectSelection().size();
        benchmark::DoNotOptimize(editor.GetGrid().GetRowCount());
        // Clearing the selection makes the next Choose a real change again. It is timed together
        // with the selection itself.
        tree.Choose({});
    }
    // Shows how many prototypes the last pass collected; 500 means that the whole folder was
    // measured.
    state.counters["prototypes"] = double(merged);
}

void BM_MergerAlone500(benchmark::State& state)
{
    Designs& designs = GetDesigns();
    qpIntersector merger;
    for (auto _ : state)
    {
        for (proPrototype* prototype : designs.m_Controller->GetPrototypes())
            merger.AddIterator(prototype->GetPropertySet());
        qpIterator merged;
        merger.GetUnionIterator(merged);
        benchmark::DoNotOptimize(merged);
        // Without this the iterators would pile up, and the second pass would merge 1,000 of them.
        // Its cost is part of the figure.
        merger.Clear();
    }
    state.counters["prototypes"] = double(designs.m_Controller->GetPrototypes().size());
}

} // namespace

BENCHMARK(BM_EditorSelectsAFolderOf500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergerAlone500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
