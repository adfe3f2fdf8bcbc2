// Tests of the people shader over the null device with the sample effect: skins cut into pieces of at most 20
// bones (45 bones in three pieces, each drawn with its own bones in "SkinMatrixArray"), a mesh without skin drawn
// whole with no "_SKINNING", a skin whose cut would drop a triangle left to the processor and drawn whole; then
// the effect on GL.
#include "shdQKPeople.h"

#include "mshSkinMdl.h"
#include "mshSkinSplitter.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgReportCatch.h"
#include "qgTriMeshdata.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdLocalShaderSettings.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only the names are compared, and as whole strings, so a define counts as present whatever its
// value is. An effect without defines gives false.
bool PeopleHasDefine(shdFXShader& shader, const char* name)
{
    const shdFXDefines& defines = shader.GetDefines();
    for (uint32_t i = 0; i < defines.GetCount(); ++i)
        if (std::strcmp(defines.GetDefines()[i].first, name) == 0)
            return true;
    return false;
}

// A person of one triangle a bone: triangle t's three vertices hang on bone t alone. With wide set, the last
// triangle's vertices hang on seven bones each (21 in all), more than any piece may hold.
struct Person
{
    // m_Part points at the three members before it, so a Person must stay where it was built and
    // outlive the shader's use of the part. A copy's m_Part would still point into the original.
    qgTriMeshdata m_Data;
    mshSkinMdl m_Skin;
    qkVector<qmMatrix> m_Palette;
    shdContext m_Part;

    // The arrays are filled in step, one position, normal, texture coordinate, index and influence
    // list a corner, so entry i of each belongs to vertex i. At least one bone is needed, since
    // m_LastVertex is the vertex count less one and would wrap at zero. The 16-bit indices hold at
    // most 21845 bones.
    Person(uint32_t bones, bool wide)
    {
        m_Skin.GetBones().resize(bones);
        for (uint32_t t = 0; t < bones; ++t)
            for (uint32_t corner = 0; corner < 3; ++corner)
            {
                // Triangle t stands between x = 2t and 2t + 1, apart from its neighbours: triangle
                // 2 has its corners at x 4, 5 and 4, the third lifted to z = 1.
                const float x = float(t) * 2.0f + (corner == 1 ? 1.0f : 0.0f);
                m_Data.m_Positions.push_back(P3f(x, 0, corner == 2 ? 1.0f : 0.0f));
                m_Data.m_Normals.push_back(P3f(0, -1, 0));
                m_Data.m_TexCoords[0].push_back(P2f(0, 0));
                // No vertex is shared between triangles, so index and vertex number are equal and
                // a cut never has to put one vertex in two pieces.
                m_Data.m_Indices.push_back(uint16_t(t * 3 + corner));
                mshInfluenceList list;
                // Corner 0 takes bones 0 to 6, corner 1 bones 7 to 13 and corner 2 bones 14 to 20,
                // each at weight 1/7. The bones are distinct only while the person has 21 or more;
                // below that the remainder wraps and the triangle needs fewer.
                if (wide && t + 1 == bones)
                    for (uint32_t k = 0; k < 7; ++k)
                        list.push_back({1.0f / 7.0f, (corner * 7 + k) % bones, nullptr, P3f()});
                else
                    list.push_back({1.0f, t, nullptr, P3f()});
                m_Skin.GetInfluences().push_back(list);
            }
        m_Palette.resize(bones);
        for (uint32_t b = 0; b < bones; ++b)
        {
            m_Palette[b].SetIdentity();
            // Element 12, the x translation, carries the bone's own number. A matrix read back
            // from a piece or from the effect thus tells which bone it came from.
            m_Palette[b].GetElements()[12] = float(b);
        }
        m_Part.m_MeshData = m_Part.m_MeshData2 = &m_Data;
        // The end index is one past the last, the last vertex is inclusive: 45 bones give 135 and
        // 134.
        m_Part.m_EndIndex = uint32_t(m_Data.m_Indices.size());
        m_Part.m_LastVertex = uint32_t(m_Data.m_Positions.size()) - 1;
        m_Part.m_SkinMdl = &m_Skin;
        m_Part.m_BoneMatrices = &m_Palette;
        m_Part.m_SkinSplitter = &mshSkinSplitter::Get();
    }
};

// Each test builds its own Person and passes its part to Make, so the shader is not loaded in
// SetUp. Draws go through the one m_Context, whose local settings are m_Local, and a test changes
// those two to steer a draw.
class shdQKPeopleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests name their files from "Data/" on, so the folder to search is the parent of the
        // data folder.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        // The shader classes are registered once the property manager runs and knows its value
        // types, and before the loader is made.
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        // The null machine has to be chosen before InitDirect3D, which sets up the device from it.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The bank is given the device, so it can be made only after Begin3D has succeeded.
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.m_LocalSettings = &m_Local;
        m_Context.m_PassKind = 2;
    }
    void TearDown() override
    {
        // Release runs against the order of creation: the shader, the loader and the bank go while
        // the engine and its device still exist, then the engine, and the property manager after
        // it.
        m_People.reset();
        m_Loader.reset();
        m_Bank.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        qkGetSearchFolders().pop_back();
    }
    // Replaces the shader of an earlier call, so a loop can load one person after another. A
    // failed load leaves only this helper, not the calling test.
    void Make(const shdContext& part)
    {
        m_People = std::make_unique<shdQKPeople>();
        shdStdmat material;
        ASSERT_TRUE(m_People->Load(&material, &part, "Data/Shader/QKPeople.fx", qkString("Data/Texture/")));
    }
    // Reads from the effect itself, so a test sees what was last sent to it and not what the
    // shader holds. The values are those of the latest draw or ActivateParameters call, with zeros
    // as the starting content.
    std::vector<float> Values(const char* name, uint32_t count)
    {
        std::vector<float> values(count, 0.0f);
        pfEffect* effect = m_People->GetEffect();
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), values.data(), count);
        return values;
    }
    // Draws the person once as a mesh would; the draw calls it took.
    uint32_t DrawCalls()
    {
        // The device's counter runs on over all draws, so only the difference across this draw is
        // of use.
        const uint32_t before = m_Engine->GetDeviceCounters().m_DrawCalls;
        const uint32_t passes = m_People->Begin(&m_Context);
        for (uint32_t i = 0; i < passes; ++i)
            m_People->RenderPass(i);
        // Begin and End are paired only when there is a pass to draw; a Begin that returns 0 is
        // not followed by End.
        if (passes > 0)
            m_People->End();
        return m_Engine->GetDeviceCounters().m_DrawCalls - before;
    }

    // A plain pointer, because the engine is made and released through qgEngineDx's static Create
    // and Destroy.
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    qgRenderContext m_Context;
    shdLocalShaderSettings m_Local;
    std::unique_ptr<shdQKPeople> m_People;
};

} // namespace

TEST_F(shdQKPeopleTest, ASkinIsCutIntoPiecesOfAtMostTwentyBonesEachDrawnWithItsOwnBones)
{
    struct Case
    {
        uint32_t m_Bones;
        uint32_t m_Pieces;
    };
    // The expected pieces are the bones divided by 20, rounded up: 45 gives 3, 20 still fits in
    // one and 21 is the first count that needs a second.
    for (const Case c : {Case{45, 3}, Case{10, 1}, Case{20, 1}, Case{21, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.m_Bones << " bones");
        Person person(c.m_Bones, false);
        Make(person.m_Part);
        ASSERT_NE(m_People->GetEffect(), nullptr) << "the sample effect loads with _SKINNING";
        EXPECT_TRUE(PeopleHasDefine(*m_People, "_SKINNING"));
        const shdQKSkinning& skinning = m_People->GetSkinning();
        ASSERT_EQ(skinning.GetPieceCount(), c.m_Pieces);
        uint32_t bones = 0;
        for (uint32_t i = 0; i < skinning.GetPieceCount(); ++i)
        {
            EXPECT_LE(skinning.GetPieceBones(i).size(), 20u);
            bones += uint32_t(skinning.GetPieceBones(i).size());
        }
        // The sum equals the person's bones only because no two triangles share one. A bone used
        // by triangles in two pieces would be counted twice.
        EXPECT_EQ(bones, c.m_Bones) << "every bone in one piece: one triangle a bone";
        EXPECT_EQ(m_People->GetVertexBuffers().size(), c.m_Pieces) << "a geometry buffer a piece";
        EXPECT_EQ(m_People->GetIndexBuffers().size(), c.m_Pieces);
        EXPECT_EQ(person.m_Skin.GetSplitCount(), 0u) << "the skin's split list is cleared";
        EXPECT_FALSE(person.m_Skin.IsActive()) << "no more skinning on the processor";
        // Deformer 0 is the skin, which the shader now takes over; deformer 1 is not its concern
        // and stays with the mesh.
        EXPECT_TRUE(m_People->HandlesDeformer(0));
        EXPECT_FALSE(m_People->HandlesDeformer(1));
        // This draw also fills the array read below, so it has to come before the loop over the
        // last piece's bones.
        EXPECT_EQ(DrawCalls(), c.m_Pieces) << "one draw call a piece";
        // The last piece drawn left its bones in the array: the palette's matrices of its bones, in order.
        const qkVector<uint32_t>& last = skinning.GetPieceBones(c.m_Pieces - 1);
        // If entry 3 of the list is bone 43, then "SkinMatrixArray[3]" must hold 43 in element 12,
        // the number Person stored there.
        for (uint32_t j = 0; j < last.size(); ++j)
        {
            const std::string element = "SkinMatrixArray[" + std::to_string(j) + "]";
            EXPECT_FLOAT_EQ(Values(element.c_str(), 16)[12], float(last[j])) << "bone " << j << " of the last piece";
        }
    }
}

TEST_F(shdQKPeopleTest, GatherTakesThePiecesBonesFromTheSkinInstancesPalette)
{
    Person person(45, false);
    Make(person.m_Part);
    // Gather changes the skinning's bone list, while GetSkinning gives only const access, hence
    // the cast.
    shdQKSkinning& skinning = const_cast<shdQKSkinning&>(m_People->GetSkinning());
    for (uint32_t i = 0; i < skinning.GetPieceCount(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        // The palette moves after the load: the pieces read it at every draw.
        person.m_Palette[skinning.GetPieceBones(i)[0]].GetElements()[13] = 100.0f + float(i);
        skinning.Gather(i);
        ASSERT_EQ(skinning.GetBones().size(), skinning.GetPieceBones(i).size());
        // Position j must hold the matrix of the piece's bone j, since the vertices of a piece
        // address the array by position and not by the skin's bone number.
        for (uint32_t j = 0; j < skinning.GetBones().size(); ++j)
            EXPECT_FLOAT_EQ(skinning.GetBones()[j].GetElements()[12], float(skinning.GetPieceBones(i)[j]));
        EXPECT_FLOAT_EQ(skinning.GetBones()[0].GetElements()[13], 100.0f + float(i));
    }
}

TEST_F(shdQKPeopleTest, WithoutSkinOrWithATriangleNoPieceHoldsThePersonDrawsWhole)
{
    struct Case
    {
        const char* m_Name;
        bool m_Skin;
        bool m_Wide;
    };
    // Both cases have 24 bones, enough for two pieces if the cut went through, so a single whole
    // copy shows that none was made.
    for (const Case c : {Case{"no skin", false, false}, Case{"a triangle of 21 bones", true, true}})
    {
        SCOPED_TRACE(c.m_Name);
        Person person(24, c.m_Wide);
        if (!c.m_Skin)
        {
            person.m_Part.m_SkinMdl = nullptr;
            person.m_Part.m_BoneMatrices = nullptr;
        }
        // The catch has to exist before Make, as the message about the 20 bones comes during the
        // load.
        qgReportCatch reports;
        Make(person.m_Part);
        EXPECT_EQ(reports.Has("needs more than 20 bones"), c.m_Wide);
        EXPECT_FALSE(PeopleHasDefine(*m_People, "_SKINNING"));
        EXPECT_EQ(m_People->GetSkinning().GetPieceCount(), 0u);
        ASSERT_EQ(m_People->GetVertexBuffers().size(), 1u) << "one copy of the whole part";
        // 24 triangles of three corners make 72. Leaving out the wide triangle would give 69.
        EXPECT_EQ(m_People->GetVertexBuffers()[0]->GetVertexCount(), 72u);
        EXPECT_EQ(m_People->GetIndexBuffers()[0]->GetCount(), 72u) << "no triangle left out";
        if (c.m_Skin)
        {
            EXPECT_TRUE(person.m_Skin.IsActive()) << "the processor keeps skinning";
            EXPECT_TRUE(person.m_Skin.IsKeptOnProcessor());
            EXPECT_EQ(person.m_Skin.GetSplitCount(), 0u);
            EXPECT_FALSE(m_People->HandlesDeformer(0)) << "the mesh keeps the skin on the processor";
        }
        EXPECT_EQ(DrawCalls(), 1u);
    }
}

TEST_F(shdQKPeopleTest, AnotherPartsCutDoesNotTakeTheSkinFromAPartKeptOnTheProcessor)
{
    Person person(24, true);
    Make(person.m_Part);
    // The last triangle needs 21 bones, so this load marks the skin as kept, and the second load
    // below must respect that mark.
    ASSERT_TRUE(person.m_Skin.IsKeptOnProcessor());
    // A second sub-mesh of the same skin over the first 20 triangles cuts well.
    shdContext second = person.m_Part;
    // 60 indices are 20 triangles on bones 0 to 19, which fit one piece and stop short of the wide
    // triangle. The copied part still points at the same skin, so both shaders act on one object.
    second.m_EndIndex = 60;
    shdQKPeople other;
    shdStdmat material;
    ASSERT_TRUE(other.Load(&material, &second, "Data/Shader/QKPeople.fx", qkString("Data/Texture/")));
    EXPECT_EQ(other.GetSkinning().GetPieceCount(), 1u);
    EXPECT_TRUE(person.m_Skin.IsActive()) << "the first part still draws the processor's output";
}

TEST_F(shdQKPeopleTest, EveryPassSendsTheOpacityTheMatricesAndTheSun)
{
    Person person(10, false);
    Make(person.m_Part);
    m_Local.m_Opacity = 0.25f;
    qmMatrix world;
    world.SetIdentity();
    world.GetElements()[12] = 3.0f;
    // The world matrix is set on the engine before Begin, and the pass must pick it up from there.
    m_Engine->SetWorldMatrix(world, true);
    ASSERT_EQ(m_People->Begin(&m_Context), 1u);
    EXPECT_FLOAT_EQ(m_People->GetOpacityCoeff(), 0.25f);
    // Sends the parameters without drawing, so the values can be read between Begin and End.
    m_People->ActivateParameters(0);
    EXPECT_FLOAT_EQ(Values("OpaCoef", 1)[0], 0.25f);
    EXPECT_FLOAT_EQ(Values("World", 16)[12], 3.0f);
    EXPECT_FLOAT_EQ(Values("SunDir", 4)[3], 1.0f);
    EXPECT_FLOAT_EQ(Values("SunColor", 4)[0], 1.0f) << "white without a light";
    m_People->End();
    m_Local.m_Opacity = 1.0f;
    m_Context.m_LocalSettings = nullptr;
    // The opacity is taken anew at each Begin, so the 0.25 of the first one must not survive once
    // the settings are gone.
    m_People->Begin(&m_Context);
    EXPECT_FLOAT_EQ(m_People->GetOpacityCoeff(), 1.0f) << "1 without local settings";
    m_People->End();
}

TEST_F(shdQKPeopleTest, APersonStillDeformedOnTheProcessorNeverRefillsItsPieces)
{
    Person person(45, false);
    Make(person.m_Part);
    // A mesh that keeps a deformer on the processor points every shader at its output and asks for a refill.
    m_People->SetVertexData(&person.m_Data);
    m_Context.m_RefillVertexData = true;
    EXPECT_EQ(DrawCalls(), 3u);
    EXPECT_TRUE(m_Context.m_RefillVertexData) << "the context is given back as it came";
}

// The sample effect compiles on the GL device (headless through EGL) with and without the skinning, and a
// skinned person draws its pieces.
TEST(shdQKPeopleGLTest, TheSampleEffectCompilesAndDrawsOnGL)
{
    // These two take the names of the variables overwritten just below, so they have to be made
    // first; they live until the test returns.
    const vhKeptSetting render("VH_RENDER"), window("VH_WINDOW");
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
    qgEngineDx* engine = qgEngineDx::Create();
    // The checks run left to right, so the render system is asked for its name only once a device
    // has begun. A device of another kind counts as no GL and skips the test.
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        qgEngineDx::Destroy();
        qkGetSearchFolders().pop_back();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    {
        // The inner block ends before End3D, so the shaders, the loader and the bank are gone
        // while the device still exists.
        shdFXBank bank(&engine->GetDevice());
        shdQKLoader loader;
        for (const bool skinned : {false, true})
        {
            SCOPED_TRACE(skinned ? "skinned" : "whole");
            Person person(45, false);
            // The palette pointer stays set here: a missing skin model alone is enough for the
            // part to be drawn whole.
            if (!skinned)
                person.m_Part.m_SkinMdl = nullptr;
            shdQKPeople people;
            shdStdmat material;
            ASSERT_TRUE(people.Load(&material, &person.m_Part, "Data/Shader/QKPeople.fx", qkString("Data/Texture/")));
            qgRenderContext context;
            context.m_PassKind = 2;
            const uint32_t before = engine->GetDeviceCounters().m_DrawCalls;
            const uint32_t passes = people.Begin(&context);
            ASSERT_EQ(passes, 1u) << "t0 compiles";
            EXPECT_TRUE(people.RenderPass(0));
            people.End();
            EXPECT_EQ(engine->GetDeviceCounters().m_DrawCalls - before, skinned ? 3u : 1u);
        }
    }
    engine->End3D();
    qgEngineDx::Destroy();
    qkGetSearchFolders().pop_back();
}
