// Tests of the traffic's car mesh hooks on the null device: the sample car loads once through the engine's mesh
// bank as an instanced mesh, a batch of cars draws with as many copies a call as the load option gives, and a
// pointer the hook did not give, or one the bank has dropped since, draws nothing; a car's bare mesh names are
// found through the virtual file table from any working folder.
#include "TrafficMeshHooks.h"

#include "cVirtualTable.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkBoost.h"
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "qpPropertyManager.h"
#include "shdBank.h"
#include "shdQKLoader.h"
#include "simTrafficCarBatchList.h"
#include "simTrafficHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class TrafficMeshHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Loader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdQKLoader);
        shdBank::GetEngineBank()->AddLoader(m_Loader);
        FillTrafficMeshHooks();
        m_Car = (std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples" / "game_qkcar2.tmsh").string();
    }
    void TearDown() override
    {
        simTrafficHooks& traffic = simGetTrafficHooks();
        traffic.m_LoadCarMesh = nullptr;
        traffic.m_DrawCarMesh = nullptr;
        if (m_Engine != nullptr && m_Engine->IsStarted())
            m_Engine->End3D();
        m_Loader.reset();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }
    // The draw calls of one flush of the list's cars through the draw hook.
    uint32_t DrawCalls(simTrafficCarBatchList& list)
    {
        const uint32_t before = m_Engine->GetDeviceCounters().m_DrawCalls;
        list.Flush([](const simTrafficCarBatchList::Batch& batch, qgRenderContext& context) {
            simGetTrafficHooks().m_DrawCarMesh(batch.m_Mesh, context);
        });
        return m_Engine->GetDeviceCounters().m_DrawCalls - before;
    }
    static void AddCars(simTrafficCarBatchList& list, const void* mesh, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            qmMatrix place;
            place.SetTranslationMatrix(P3f(float(i) * 600.0f, 0.0f, 0.0f));
            list.Add(qkString("game_qkcar2.tmsh"), mesh, place, 1.0f);
        }
    }

    qgEngineDx* m_Engine = nullptr;
    boost::shared_ptr<shdQKLoader> m_Loader;
    std::string m_Car;
};

TEST_F(TrafficMeshHooksTest, ACarLoadsOnceAsAnInstancedMeshAndWhatCannotDrawIsNull)
{
    simTrafficHooks& traffic = simGetTrafficHooks();
    ASSERT_TRUE(traffic.m_LoadCarMesh.IsFilled());
    ASSERT_TRUE(traffic.m_DrawCarMesh.IsFilled());
    const void* detailed = traffic.m_LoadCarMesh(m_Car.c_str(), 10);
    ASSERT_NE(detailed, nullptr);
    // Every count above 1 shares the bank's one instanced entry of the file.
    EXPECT_EQ(traffic.m_LoadCarMesh(m_Car.c_str(), 5), detailed);
    mshBank* bank = mshBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->Find(mshBank::MakeMeshKey(m_Car.c_str(), 10)).get(), detailed);
    const mshMesh* mesh = static_cast<const mshMesh*>(detailed);
    EXPECT_EQ(mesh->GetPassMask() & 2u, 2u) << "the car shader draws in the blended pass";

    const std::string missing = (std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples" / "nocar_L1.mesh").string();
    for (const char* file : {missing.c_str(), "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(traffic.m_LoadCarMesh(file, 10), nullptr) << (file != nullptr ? file : "null");
}

TEST_F(TrafficMeshHooksTest, SevenCarsDrawAsManyCopiesACallAsTheLoadOptionGives)
{
    // The sample car has two parts (the body and its additive lamps), each drawn once a batch of copies.
    struct Case
    {
        int32_t m_Option;
        uint32_t m_Calls;
    };
    for (const Case& c : {Case{10, 2}, Case{5, 4}, Case{2, 8}})
    {
        const void* mesh = simGetTrafficHooks().m_LoadCarMesh(m_Car.c_str(), c.m_Option);
        ASSERT_NE(mesh, nullptr) << c.m_Option;
        simTrafficCarBatchList list;
        AddCars(list, mesh, 7);
        EXPECT_EQ(DrawCalls(list), c.m_Calls) << "option " << c.m_Option;
        EXPECT_EQ(list.GetContext().m_PassKind, 1u) << "the context's pass kind is given back";
        EXPECT_EQ(list.GetPendingCount(), 0u);
        // The bank drops the mesh nobody else holds, so the next option loads afresh; the pointer the traffic
        // kept draws nothing from then on.
        m_Engine->FlushAllBank();
        AddCars(list, mesh, 7);
        EXPECT_EQ(DrawCalls(list), 0u) << "a mesh the bank has dropped, option " << c.m_Option;
    }
}

TEST_F(TrafficMeshHooksTest, APointerTheHookDidNotGiveDrawsNothing)
{
    const void* mesh = simGetTrafficHooks().m_LoadCarMesh(m_Car.c_str(), 10);
    ASSERT_NE(mesh, nullptr);
    int stranger = 0;
    simTrafficCarBatchList strangers;
    AddCars(strangers, &stranger, 3);
    EXPECT_EQ(DrawCalls(strangers), 0u);
    simTrafficCarBatchList cars;
    AddCars(cars, mesh, 3);
    EXPECT_EQ(DrawCalls(cars), 2u);
}

std::vector<std::string> s_Reports;

bool KeepReport(const qkErrorInfo& info)
{
    s_Reports.push_back(info.m_Message);
    return false;
}

// The car shop names a van's scene graph bare ("Veh_Hea_Van01.sg") and the traffic asks for its level meshes
// by the same bare names: a data folder of its own holds them (their tri-mesh data and shaders beside them),
// listed in the virtual file table, and the program runs from another folder.
TEST_F(TrafficMeshHooksTest, AVansBareLevelMeshesAreFoundThroughTheVirtualFileTable)
{
    namespace fs = std::filesystem;
    vhTempFolder data;
    vhTempFolder elsewhere;
    ASSERT_TRUE(data.Make("trafficvans") && elsewhere.Make("trafficvanscwd"));
    const fs::path samples = fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
    const fs::path vans = data.Path() / "Mesh" / "Vans";
    fs::create_directories(vans);
    for (const char* file : {"Veh_Hea_Van01_L1.mesh", "Veh_Hea_Van01_L2.mesh", "box_200x450x150.trdt"})
        fs::copy_file(samples / file, vans / file);
    fs::copy(samples / "Shaders", vans / "Shaders", fs::copy_options::recursive);
    fs::create_directories(vans / "Textures");
    fs::copy_file(samples / "Textures" / "plaster.tga", vans / "Textures" / "plaster.tga");

    // The working folder, the report handler and the table are given back however the test ends.
    struct Restore
    {
        fs::path m_Folder = fs::current_path();
        qkErrorHandler m_Handler = qkErrorManager::Get()->SetDefaultHandler(KeepReport);
        ~Restore()
        {
            cVirtualTable::Destroy();
            qkErrorManager::Get()->SetDefaultHandler(m_Handler);
            fs::current_path(m_Folder);
        }
    } restore;
    fs::current_path(elsewhere.Path());
    s_Reports.clear();
    simTrafficHooks& traffic = simGetTrafficHooks();
    // Without a table the bare name is all there is, and it is not in the working folder.
    EXPECT_EQ(traffic.m_LoadCarMesh("Veh_Hea_Van01_L3.mesh", 10), nullptr);
    EXPECT_FALSE(s_Reports.empty()) << "the file that cannot be opened is told";

    s_Reports.clear();
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(data.Path().string().c_str()));
    const void* detailed = traffic.m_LoadCarMesh("Veh_Hea_Van01_L1.mesh", 10);
    const void* simple = traffic.m_LoadCarMesh("veh_hea_van01_l2.mesh", 10);
    EXPECT_NE(detailed, nullptr);
    EXPECT_NE(simple, nullptr);
    EXPECT_NE(detailed, simple);
    const qkString* path = table->Find("Veh_Hea_Van01_L1.mesh");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(traffic.m_LoadCarMesh(path->c_str(), 10), detailed) << "the bank keeps the mesh under the path found";
    EXPECT_EQ(s_Reports, std::vector<std::string>()) << "every level opened";
}

} // namespace
