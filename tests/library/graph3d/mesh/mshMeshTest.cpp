// Tests of mesh loading from mesh folders on the engine's null device: the shaders the bank gives each sub-mesh,
// which deformers stay on the processor, the mesh bank's sharing, drawing by pass, settings and the ray test.
#include "mshMesh.h"
#include "mshBank.h"
#include "mshMorph.h"
#include "mshSkinMdl.h"
#include "mshTriMesh.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgReportCatch.h"
#include "qgTriMeshdata.h"
#include "qkFile.h"
#include "qmRay.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdLoader.h"
#include "shdPerfViewDrawCount.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A shader that counts its draw calls and answers the deformer query as told.
class CountingShader : public shdShader
{
public:
    // Returns the pass count the mesh draws with; a test sets m_Passes to 0 to make a shader that
    // has nothing to draw.
    uint32_t Begin(qgRenderContext* context) override
    {
        ++m_Begins;
        // Overwritten by each Begin, so it tells only what the latest draw asked for. A null
        // context counts as no refill.
        m_Refill = context != nullptr && context->m_RefillVertexData;
        return m_Passes;
    }
    bool RenderPass(uint32_t) const override
    {
        ++m_RenderPasses;
        return true;
    }
    void End() override { ++m_Ends; }
    void OnSetting(const shdSettings& settings) override { m_Settings.push_back(settings.m_Kind); }
    // Kind 0 asks about the skin; every other kind gets the morph's answer.
    bool HandlesDeformer(uint32_t kind) const override { return kind == 0 ? m_TakesSkin : m_TakesMorph; }

    // Two passes let a test tell RenderPass calls from Begin and End calls: one draw gives 1, 2
    // and 1.
    uint32_t m_Passes = 2;
    bool m_TakesSkin = false;
    bool m_TakesMorph = false;
    uint32_t m_Begins = 0;
    // Mutable because RenderPass is const but still has to count.
    mutable uint32_t m_RenderPasses = 0;
    uint32_t m_Ends = 0;
    bool m_Refill = false;
    // Only the kinds are kept, in order of arrival, so a test can compare the whole sequence at
    // once.
    std::vector<uint32_t> m_Settings;
};

// The loader of the tests' shaders: a counting shader for every sub-mesh, with the mask and deformer answers of
// the shader's file name ("Masked*" draws in pass 2 only, "Skinning*" takes the skin and the morph).
class CountingLoader : public shdLoader
{
public:
    CountingLoader() : shdLoader(nullptr) {}
    // A request with a non-zero additional value leaves the result empty and records nothing, so
    // m_Names and m_Contexts hold plain requests only.
    void Load(Ref& result, const qkString& name, uint32_t additional, const shdContext* instance) override
    {
        result.reset();
        if (additional != 0)
            return;
        boost::shared_ptr<CountingShader> shader(new CountingShader);
        const std::string text = name.c_str();
        // The search text is in capitals because names arrive here upper-cased: a test's
        // "Masked.shd" has to match "MASKED".
        if (text.find("MASKED") != std::string::npos)
            shader->SetPassMask(2);
        if (text.find("SKINNING") != std::string::npos)
            shader->m_TakesSkin = shader->m_TakesMorph = true;
        // The context is copied, but the pointers in it still refer to the mesh's data, so a test
        // may follow them only while that mesh lives.
        if (instance != nullptr)
            m_Contexts.push_back(*instance);
        m_Names.push_back(text);
        result = shader;
    }
    bool Accepts(const qkString&) override { return false; }
    std::vector<shdContext> m_Contexts;
    std::vector<std::string> m_Names;
};

std::string MeshSample(const char* name)
{
    return std::string(VH_FIXTURES_DIR) + "/mesh/" + name;
}

class mshMeshTest : public ::testing::Test
{
protected:
    // The null machine has to be in place before InitDirect3D, and the loader has to be registered
    // before a test builds its first mesh. A failed assertion here skips the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // Pixel shader version 2.0, high enough for shaders to take the skin; the deformer test
        // changes it for each case.
        m_Engine->SetPixelShaderVersion(0xFFFF0200u);
        m_Loader.reset(new CountingLoader);
        // The fixture keeps its own reference, so tests can read the recorded names and contexts
        // after a load.
        shdBank::GetEngineBank()->AddLoader(m_Loader);
        ASSERT_TRUE(m_Folder.Make("mshMeshTest"));
    }
    // The fixture's members are destroyed after this, so m_Loader still holds the loader while the
    // engine goes down.
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // A mesh folder under the scratch folder: the samples' mesh data (and skin and morph when named), and a
    // tri-mesh of the two quads whose sub-meshes use the shader names given.
    std::string WriteMesh(const char* folder, const char* file, const char* left, const char* right, const char* skin,
                          const char* morph)
    {
        const std::filesystem::path dir = m_Folder.Path() / folder;
        std::filesystem::create_directories(dir);
        // All three samples are copied whether named or not; a skin or morph counts only once
        // SetFileNames puts it in the tri-mesh.
        for (const char* name : {"two.trdt", "two.skin", "two.mrph"})
            std::filesystem::copy_file(MeshSample(name), dir / name, std::filesystem::copy_options::overwrite_existing);
        mshTriMesh mesh;
        // Ranges are first index and end index, the end not included: each quad is two triangles,
        // so 0 to 6 and 6 to 12.
        mesh.AddSubMesh(left, 0, 6);
        mesh.AddSubMesh(right, 6, 12);
        mesh.SetFileNames("two.trdt", skin, morph);
        // The quads fill a 3 by 1 box. Its half diagonal is the root of 1.5 * 1.5 + 0.5 * 0.5 =
        // 2.5, about 1.58, so a radius of 1.6 encloses it.
        mesh.SetBounds(qmSphere(P3f(1.5f, 0.5f, 0), 1.6f), qmBox3f(P3f(0, 0, 0), P3f(3, 1, 0)));
        const std::string path = (dir / file).string();
        qkFile stream(path.c_str(), "wb");
        stream.SetMode(qkSTREAM_MODE_WRITE);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns a string. The stream closes on return, before the caller loads the
        // path.
        EXPECT_TRUE(mesh.Serialize(stream));
        return path;
    }
    // The cast holds only for shaders made by CountingLoader, and i must be below the sub-mesh
    // count. The mesh has to outlive the use of the reference.
    static CountingShader& Shader(const mshMesh& mesh, uint32_t i)
    {
        return static_cast<CountingShader&>(*mesh.GetShaders()[i]);
    }

    qgEngineDx* m_Engine = nullptr;
    boost::shared_ptr<CountingLoader> m_Loader;
    vhTempFolder m_Folder;
};

} // namespace

TEST_F(mshMeshTest, DeformersStayOnTheProcessorOnlyWhereAShaderNeedsThem)
{
    struct Case
    {
        const char* m_What;
        const char* m_Left;
        const char* m_Right;
        const char* m_Skin;
        const char* m_Morph;
        uint32_t m_PixelShader;
        // Whether the mesh builds a skin model for the processor. m_SkinInstance is wider: it is
        // also true when the shaders do the skinning.
        bool m_SkinModel;
        bool m_SkinInstance;
        bool m_Morphs;
        bool m_OnCPU;
    };
    // Rows two to four change one thing at a time: one shader refusing the skin, or a version
    // below 1.1, is enough to move the whole mesh to the processor. Shader names are not repeated
    // between rows, so the checks do not depend on the sharing of shaders by name.
    const Case cases[] = {
        {"no deformer", "A.shd", "B.shd", "", "", 0xFFFF0200u, false, false, false, false},
        {"a skin every shader takes", "SkinningA.shd", "SkinningB.shd", "two.skin", "", 0xFFFF0200u, false, true, false,
         false},
        {"a skin one shader leaves", "SkinningC.shd", "D.shd", "two.skin", "", 0xFFFF0200u, true, true, false, true},
        {"a skin on a card below 1.1", "SkinningE.shd", "SkinningF.shd", "two.skin", "", 0xFFFF0100u, true, true, false,
         true},
        {"a morph and a skin", "G.shd", "H.shd", "two.skin", "two.mrph", 0xFFFF0200u, true, true, true, true},
        {"a morph every shader takes", "SkinningI.shd", "SkinningJ.shd", "", "two.mrph", 0xFFFF0200u, false, false,
         false, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // Has to come before the mesh is built, because the place of the deformers is decided
        // while loading.
        m_Engine->SetPixelShaderVersion(c.m_PixelShader);
        const std::string folder = "case" + std::to_string(n++);
        const std::string path = WriteMesh(folder.c_str(), "two.tmsh", c.m_Left, c.m_Right, c.m_Skin, c.m_Morph);
        mshLoadParams params;
        params.m_Name = "two";
        params.m_Path = path.c_str();
        params.m_Flags = 7;
        // Cleared so that the count of 2 below covers this case's mesh alone.
        m_Loader->m_Contexts.clear();
        const mshMesh mesh(path.c_str(), params);
        ASSERT_EQ(mesh.GetShaders().size(), 2u);
        EXPECT_EQ(mesh.GetSkinModel() != nullptr, c.m_SkinModel);
        EXPECT_EQ(mesh.HasSkin(), c.m_SkinInstance);
        EXPECT_EQ(mesh.HasMorph(), c.m_Morphs);
        EXPECT_EQ(mesh.IsDeformedOnCPU(), c.m_OnCPU);
        EXPECT_STREQ(mesh.GetMeshDataName().c_str(), "QKPeople");
        ASSERT_TRUE(mesh.GetTriMesh());
        const qgTriMeshdata* data = mesh.GetTriMesh()->GetMeshData().get();
        // The shaders draw the tri-mesh's data unless a deformer's output stands for it.
        const qgTriMeshdata* drawn = Shader(mesh, 0).GetVertexData();
        // Null means no replacement data was set, so the shader uses the tri-mesh's own.
        if (!c.m_OnCPU)
        {
            EXPECT_EQ(drawn, nullptr);
        }
        else if (c.m_SkinModel)
        {
            // With both a morph and a skin this still holds, so the skin's output is the one
            // drawn.
            EXPECT_EQ(drawn, mesh.GetSkinModel()->GetOutput().get());
        }
        ASSERT_EQ(m_Loader->m_Contexts.size(), 2u);
        // The second context belongs to the right quad, as shaders are requested in sub-mesh
        // order.
        const shdContext& right = m_Loader->m_Contexts[1];
        EXPECT_EQ(right.m_MeshData, data);
        EXPECT_EQ(right.m_FirstIndex, 6u);
        EXPECT_EQ(right.m_EndIndex, 12u);
        // Four vertices a quad puts the right one at 4 to 7. Unlike m_EndIndex, m_LastVertex is
        // included in the range.
        EXPECT_EQ(right.m_FirstVertex, 4u);
        EXPECT_EQ(right.m_LastVertex, 7u);
        EXPECT_EQ(right.m_SubMeshCount, 2u);
        EXPECT_EQ(right.m_Flags, 7u);
        // The box is stored as minimum then maximum, so element 3 is the maximum x, the 3 given to
        // SetBounds.
        EXPECT_FLOAT_EQ(right.m_Box[3], 3.0f);
        EXPECT_STREQ(right.m_MeshDataFileName->c_str(), "two.trdt");
        // The matrices follow the skin, not the processor's skin model: shaders that skin for
        // themselves need them too.
        EXPECT_EQ(right.m_BoneMatrices != nullptr, c.m_SkinInstance);
    }
}

TEST_F(mshMeshTest, TheBankSharesByTitleAndKeepsInstancedMeshesApart)
{
    const std::string path = WriteMesh("a", "Two.tmsh", "A.shd", "B.shd", "", "");
    // Separate folders keep the two files apart even on a file system that ignores case.
    const std::string other = WriteMesh("b", "TWO.TMSH", "A.shd", "B.shd", "", "");
    mshBank* bank = mshBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    // The key drops folders with either slash and the extension, and is lower-cased; an instance
    // count above 1 appends "inst".
    EXPECT_EQ(mshBank::MakeMeshKey("Data\\Meshes/House_01.TMSH", 1), "house_01");
    EXPECT_EQ(mshBank::MakeMeshKey("House_01.tmsh", 3), "house_01inst");

    mshLoadParams params;
    const mshBank::Ref first = bank->GetMesh(path.c_str(), params);
    ASSERT_TRUE(first);
    EXPECT_EQ(bank->GetMesh(path.c_str(), params), first) << "one path twice, one mesh";
    params.m_InstanceCount = 2;
    const mshBank::Ref instanced = bank->GetMesh(path.c_str(), params);
    EXPECT_NE(instanced, first);
    params.m_InstanceCount = 5;
    EXPECT_EQ(bank->GetMesh(path.c_str(), params), instanced) << "every count above 1 shares one entry";
    // Back to 1, so that the requests below look up the plain key and can be compared with the
    // first mesh.
    params.m_InstanceCount = 1;
    {
        qgReportCatch reports;
        EXPECT_EQ(bank->GetMesh(other.c_str(), params), first) << "titles differing in case share";
        EXPECT_EQ(bank->GetMesh(other.c_str(), params), first);
        EXPECT_EQ(reports.Reports().size(), 1u) << "the second folder's file is reported once";
        EXPECT_TRUE(reports.Has("shares the mesh of"));
    }
    EXPECT_EQ(bank->GetCount(), 2u);
    // The references held in first and instanced keep both entries in use, so nothing may be
    // removed.
    bank->RemoveUnused();
    EXPECT_EQ(bank->GetCount(), 2u) << "both are still held here";
}

TEST_F(mshMeshTest, AFileThatFailedToLoadIsReadAgainOnceItIsThere)
{
    mshBank* bank = mshBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    // The folder does not exist yet; WriteMesh creates it further down at exactly this path.
    const std::string path = (m_Folder.Path() / "late" / "late.tmsh").string();
    mshLoadParams params;
    // Later counts are compared with this one, so the test does not rely on an empty bank.
    const uint32_t before = bank->GetCount();
    {
        qgReportCatch reports;
        const mshBank::Ref missing = bank->GetMesh(path.c_str(), params);
        ASSERT_TRUE(missing) << "a mesh comes back also when its file cannot be read";
        EXPECT_TRUE(missing->GetShaders().empty());
        EXPECT_TRUE(reports.Has("failed to open file"));
    }
    EXPECT_EQ(bank->GetCount(), before) << "the failed load is not kept under its title";

    EXPECT_EQ(WriteMesh("late", "late.tmsh", "A.shd", "B.shd", "", ""), path);
    const mshBank::Ref loaded = bank->GetMesh(path.c_str(), params);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetShaders().size(), 2u) << "the file written since is read";
    EXPECT_EQ(bank->GetMesh(path.c_str(), params), loaded) << "and kept from then on";
    EXPECT_EQ(bank->GetCount(), before + 1);
    // Loaded without the bank, to show that Load reports failure by its result and that the same
    // object can load again afterwards.
    mshMesh alone;
    {
        qgReportCatch reports;
        EXPECT_FALSE(alone.Load((m_Folder.Path() / "none.tmsh").string().c_str(), params));
    }
    EXPECT_TRUE(alone.Load(path.c_str(), params));
}

TEST_F(mshMeshTest, RenderDrawsThePassesOfTheContextsKindAndCountsTheSubMeshes)
{
    const std::string path = WriteMesh("render", "two.tmsh", "Plain.shd", "Masked.shd", "", "");
    const mshMesh mesh(path.c_str(), mshLoadParams());
    // Masked.shd contributes 2, so the bit of value 1 has to come from Plain.shd: 1 | 2 = 3.
    EXPECT_EQ(mesh.GetPassMask(), 3u);
    EXPECT_TRUE(mesh.IsFixedFunction());

    qgRenderContext context;
    // The attribute slots are made first; SetAttribute then has a place for the counter.
    context.SetNbAttributes(qgRenderContext::AttributeKinds);
    boost::shared_ptr<shdPerfViewDrawCount> count(new shdPerfViewDrawCount(1));
    ASSERT_TRUE(context.SetAttribute(count));
    qmMatrix world;
    world.SetTranslationMatrix(P3f(4, 5, 6));

    // 8 & 3 is 0, so the mesh is skipped whole and the counter keeps its starting value of 1.
    context.m_PassKind = 8;
    const_cast<mshMesh&>(mesh).Render(context, world);
    EXPECT_EQ(Shader(mesh, 0).m_Begins + Shader(mesh, 1).m_Begins, 0u) << "a pass outside the mask draws nothing";
    EXPECT_EQ(count->m_Count, 1);

    context.m_PassKind = 1;
    const_cast<mshMesh&>(mesh).Render(context, world);
    EXPECT_EQ(Shader(mesh, 0).m_Begins, 1u);
    EXPECT_EQ(Shader(mesh, 0).m_RenderPasses, 2u);
    EXPECT_EQ(Shader(mesh, 0).m_Ends, 1u);
    EXPECT_EQ(Shader(mesh, 1).m_Begins, 0u) << "the pass-2 shader sits out pass 1";
    EXPECT_EQ(count->m_Count, 2) << "the kind-9 attribute gets the sub-mesh count";
    EXPECT_FALSE(Shader(mesh, 0).m_Refill);
    // The translation sits in elements 12 to 14, so 13 is the y of (4, 5, 6).
    EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix().GetElements()[13], 5.0f);

    // Begin now answers 0 passes. Begin and End pair up only when there is something to draw.
    Shader(mesh, 1).m_Passes = 0;
    context.m_PassKind = 2;
    const_cast<mshMesh&>(mesh).Render(context, world);
    EXPECT_EQ(Shader(mesh, 1).m_Begins, 1u);
    EXPECT_EQ(Shader(mesh, 1).m_Ends, 0u) << "no End after no pass";
}

TEST_F(mshMeshTest, SettingsGoToTheMorphOrTheShadersByKind)
{
    // Neither shader takes the morph, so it stays on the processor and mesh.HasMorph() is true.
    const std::string path = WriteMesh("settings", "two.tmsh", "S1.shd", "S2.shd", "", "two.mrph");
    mshMesh mesh(path.c_str(), mshLoadParams());
    ASSERT_TRUE(mesh.HasMorph());
    ASSERT_EQ(mesh.GetMorphTargetCount(), 2u);
    EXPECT_FALSE(mesh.GetMorphTargetName(0).IsEmpty());
    // An index past the last target gives an empty name rather than an error.
    EXPECT_TRUE(mesh.GetMorphTargetName(9).IsEmpty());

    const qkVector<float> weights = {50.0f, 25.0f};
    shdSettings record;
    record.m_Kind = 4;
    // Kind 4 carries morph weights. It goes to the morph alone, which is why the shaders' list
    // below starts at 5.
    record.m_Weights = &weights;
    mesh.ApplySetting(record);
    EXPECT_FLOAT_EQ(mesh.GetMorph()->GetWeight(0), 0.5f) << "weights come in percent";
    EXPECT_FLOAT_EQ(mesh.GetMorph()->GetWeight(1), 0.25f);
    // Of these eight kinds, 3, 19 and 27 must not reach the shaders; the exact list below also
    // checks the order.
    for (uint32_t kind : {3u, 5u, 9u, 18u, 19u, 20u, 26u, 27u})
    {
        record.m_Kind = kind;
        mesh.ApplySetting(record);
    }
    EXPECT_EQ(Shader(mesh, 0).m_Settings, (std::vector<uint32_t>{5, 9, 18, 20, 26}));

    qgRenderContext context;
    mesh.Render(context, qmMatrix());
    EXPECT_TRUE(Shader(mesh, 0).m_Refill) << "a mesh deformed on the processor asks for a refill";
}

TEST_F(mshMeshTest, KeepTriMeshFalseKeepsEverythingButTheTriMeshAndTheRayHitsTheHull)
{
    const std::string path = WriteMesh("drop", "two.tmsh", "K1.shd", "K2.shd", "two.skin", "");
    mshLoadParams params;
    // The hull, skin and bounds must not depend on the tri-mesh after loading, since it is
    // released here.
    params.m_KeepTriMesh = false;
    const mshMesh mesh(path.c_str(), params);
    EXPECT_FALSE(mesh.GetTriMesh());
    EXPECT_EQ(mesh.GetShaders().size(), 2u);
    EXPECT_TRUE(mesh.GetPickingHull());
    EXPECT_TRUE(mesh.HasSkin());
    EXPECT_GT(mesh.GetBoneCount(), 0u);
    EXPECT_FLOAT_EQ(mesh.GetBoundingSphere().m_Radius, 1.6f);
    EXPECT_FLOAT_EQ(mesh.GetBoundingBox().m_Max.x, 3.0f);
    P3f hit, normal;
    // The ray starts above the right quad and goes down to z = 0, so it hits at x = 2.5. The one
    // at (9, 9) misses the 3 by 1 area.
    EXPECT_TRUE(mesh.IntersectRay(hit, normal, qmRay(P3f(2.5f, 0.5f, 3), P3f(0, 0, -1)), true, false));
    EXPECT_NEAR(hit.x, 2.5f, 1e-4f);
    EXPECT_FALSE(mesh.IntersectRay(hit, normal, qmRay(P3f(9, 9, 3), P3f(0, 0, -1)), true, false));
}

TEST_F(mshMeshTest, MissingFilesAndNamesLeavingTheFolder)
{
    // Catches the reports of both loads in this test, so it has to be made before the first mesh.
    qgReportCatch reports;
    const mshMesh missing((m_Folder.Path() / "none.tmsh").string().c_str(), mshLoadParams());
    EXPECT_TRUE(missing.GetShaders().empty()) << "a missing tri-mesh gives no sub-meshes";
    P3f hit, normal;
    EXPECT_FALSE(missing.IntersectRay(hit, normal, qmRay(), true, true));

    const std::string path = WriteMesh("names", "two.tmsh", "..\\..\\outside.shd", "N.shd", "gone.skin", "");
    std::filesystem::remove(m_Folder.Path() / "names" / "gone.skin");
    const mshMesh mesh(path.c_str(), mshLoadParams());
    // A refused shader name does not shorten the list: sub-mesh and shader indices stay in step.
    ASSERT_EQ(mesh.GetShaders().size(), 2u);
    EXPECT_TRUE(reports.Has("leaves the mesh's folder"));
    EXPECT_TRUE(reports.Has("gone.skin"));
    EXPECT_TRUE(mesh.HasSkin()) << "a missing skin file still makes an empty skin";
    EXPECT_EQ(mesh.GetBoneCount(), 0u);
    // The refused name must never have got as far as the loader. Names are recorded in capitals,
    // hence the spelling.
    for (const std::string& name : m_Loader->m_Names)
        EXPECT_EQ(name.find("OUTSIDE"), std::string::npos);
}
