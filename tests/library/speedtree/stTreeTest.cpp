// Tests of the tree model and its placed trees on the null device: buffers built from the sample trees, levels
// of detail with the process-wide bounds and the minimum tree size, forced billboards, the bounding sphere by
// field, low-detail textures, and a model whose computation failed.
#include "stTree.h"
#include "pfRenderDevice.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "qkStringTestReports.h"
#include "qmSphere.h"
#include "stCtrl.h"
#include "stTreeInstanceData.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh engine on the null device, loads one sample tree through LoadSample,
// places the camera with LookFrom and then lets the model or a tree placed from it work out its
// level. The engine, the camera and the level bounds are reached through static calls, so a test
// that needs a given value has to set it before Advance.
class stTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qgEngineDx::Create();
        // The bounds belong to the process and not to a model, so a test that narrowed them would
        // otherwise leave its values to the next one.
        stTree::SetLodBounds(0.0f, 1.0f);
        ASSERT_TRUE(m_Folder.Make("stTree"));
    }
    void TearDown() override
    {
        // The model goes first, because its buffers were built by the engine destroyed on the next
        // line.
        m_Model.reset();
        qgEngineDx::Destroy();
    }
    // Loads a file of the data folder's Trees as model index 3, with near and far factors 5 and
    // 50. The same file, size and seed give the same tree again, which ATreeLoadsWithNoEngine
    // relies on for its exact comparisons.
    void LoadSample(const char* file, float size, int32_t seed)
    {
        const float nearFar[2] = {5.0f, 50.0f};
        m_Model = std::make_unique<stTree>();
        m_Model->Load((std::string(VH_DATA_DIR) + "/Trees/" + file).c_str(), 3, size, nearFar, seed, &m_Ctrl, false,
                      nullptr);
    }
    // The camera always looks along +y, so a tree at the origin is in front of it when y is
    // negative. The position is used at the next Advance; moving the camera alone does not change
    // a level.
    void LookFrom(float x, float y, float z)
    {
        const float eye[3] = {x, y, z}, dir[3] = {0.0f, 1.0f, 0.0f};
        pfTreeRuntime::SetCamera(eye, dir);
    }

    vhTempFolder m_Folder;
    // The model is given the address of this object. It is declared before m_Model, so it is also
    // destroyed after it.
    stCtrl m_Ctrl;
    std::unique_ptr<stTree> m_Model;
};

// Checks the buffers of a tree that has branches, fronds and leaves, then that releasing them
// leaves the render data itself in place.
TEST_F(stTreeTest, AModelBuildsItsBuffersByLevel)
{
    LoadSample("pine.spt", 1800.0f, 23);
    const auto& data = m_Model->GetRenderData();
    ASSERT_NE(data, nullptr);
    // 3 is the index LoadSample passes, and the title is the file name without folder or
    // extension.
    EXPECT_EQ(data->m_ModelIndex, 3u);
    EXPECT_EQ(data->m_ModelTitle, "pine");
    EXPECT_TRUE(data->m_HasBranches && data->m_HasFronds && data->m_HasLeaves);
    ASSERT_NE(data->m_BranchVB, nullptr);
    EXPECT_EQ(data->m_BranchVB->GetStride(), 48u);
    EXPECT_EQ(data->m_BranchVB->GetVertexCount(), data->m_BranchVertexCount);
    ASSERT_EQ(data->m_BranchStripLengths.size(), 4u);
    // The index buffer is as long as the strip of level 0. Coarser levels have their own lengths,
    // which the loop below requires to stay equal or shrink, so each of them fits in the same
    // buffer.
    EXPECT_EQ(data->m_BranchIB->GetCount(), data->m_BranchStripLengths[0]) << "one strip serves every level";
    for (size_t i = 1; i < data->m_BranchStripLengths.size(); ++i)
        EXPECT_LE(data->m_BranchStripLengths[i], data->m_BranchStripLengths[i - 1]);
    ASSERT_EQ(data->m_LeafCounts.size(), 4u);
    ASSERT_EQ(data->m_LeafVBs.size(), 4u);
    EXPECT_EQ(data->m_LeafCounts[0], 4000u);
    // A leaf is two triangles of three vertices each, with no index buffer: 4000 leaves make 24000
    // vertices.
    EXPECT_EQ(data->m_LeafVBs[0]->GetVertexCount(), 6u * 4000u);
    // A box holds its minimum corner in elements 0 to 2 and its maximum in 3 to 5, so this
    // compares the two x values.
    EXPECT_LT(data->m_FoliageBox[0], data->m_FoliageBox[3]);
    EXPECT_FLOAT_EQ(data->m_LeafMaterial.m_Diffuse[3], 1.0f);
    EXPECT_FLOAT_EQ(data->m_BranchMaterial.m_Power, 5.0f);
    // The leaves alone give 2 * 4000 = 8000 triangles at full level; branches and fronds must add
    // to that.
    EXPECT_GT(m_Model->GetTriangleCount(1.0f), 2u * 4000u);
    // After the release the vertex buffer pointer is null and the list of leaf buffers is empty,
    // so code that draws has to check both before use.
    m_Model->ReleaseBuffers();
    EXPECT_EQ(data->m_BranchVB, nullptr);
    EXPECT_TRUE(data->m_LeafVBs.empty());
}

// Goes through the level from both ends: near the tree it would be 1, far away 0, and the bounds
// or the billboard flag then change the result.
TEST_F(stTreeTest, AdvanceClampsIntoTheBoundsAndForcedBillboardsAreZero)
{
    LoadSample("oak.spt", 1400.0f, 11);
    auto instance = m_Model->MakeInstance();
    ASSERT_NE(instance, nullptr);
    // A placed tree shares the render data of its model, so the buffers exist once however many
    // trees are placed.
    EXPECT_EQ(instance->GetRenderData(), m_Model->GetRenderData());
    instance->SetTreePosition(0.0f, 0.0f, 0.0f);
    LookFrom(0.0f, -10.0f, 0.0f);
    // Changing the bounds does not touch a level already computed; the Advance that follows
    // applies them.
    stTree::SetLodBounds(0.0f, 0.8f);
    instance->Advance(false);
    EXPECT_FLOAT_EQ(instance->GetLodLevel(), 0.8f) << "a level above the upper bound is lowered to it";
    stTree::SetLodBounds(0.0f, 1.0f);
    instance->Advance(false);
    EXPECT_FLOAT_EQ(instance->GetLodLevel(), 1.0f);
    EXPECT_FALSE(instance->IsBillboard());
    // Ten million units is past the far distance, so the level would be 0 and the lower bound of
    // 0.3 decides.
    LookFrom(0.0f, -1.0e7f, 0.0f);
    stTree::SetLodBounds(0.3f, 1.0f);
    instance->Advance(false);
    EXPECT_FLOAT_EQ(instance->GetLodLevel(), 0.3f) << "a level below the lower bound is raised to it";
    stTree::SetLodBounds(0.0f, 1.0f);
    // With the lower bound back at 0 the same camera gives level 0, which is what makes the tree a
    // billboard.
    instance->Advance(false);
    EXPECT_TRUE(instance->IsBillboard());
    // The camera returns to where the level was 1, so the zero below can come from the forced flag
    // and not from distance.
    LookFrom(0.0f, -10.0f, 0.0f);
    instance->Advance(true);
    EXPECT_EQ(instance->GetLodLevel(), 0.0f);
    EXPECT_TRUE(instance->IsBillboard());
    EXPECT_EQ(instance->GetBillboardAlpha(), 0.0f);
}

// Near and far distances are factors times a unit: the height of the tree, or the minimum tree
// size when that is larger.
TEST_F(stTreeTest, TheMinimumTreeSizeSetsTheDistancesOfSmallTrees)
{
    LoadSample("Birch.spt", 1400.0f, 23);
    float box[6];
    m_Model->GetBoundingBox(box);
    // z is the up axis here, so this is the height of the box.
    const float h = box[5] - box[2];
    const float factors[2] = {1.0f, 2.0f};
    struct Case
    {
        float m_MinTreeSize;
        float m_Unit;
    };
    // The first case has no minimum, so the unit is h. In the second the minimum is four times the
    // height: near is 4h, far is 8h and the camera stands at 6h. Had the height still been used,
    // far would be 2h and the level 0.
    for (const Case c : {Case{0.0f, h}, Case{4.0f * h, 4.0f * h}})
    {
        SCOPED_TRACE(c.m_MinTreeSize);
        m_Ctrl.SetMinTreeSize(c.m_MinTreeSize);
        // The limits are given again in each pass, after the minimum size, so that the distances
        // are worked out with the new minimum.
        m_Model->SetLodLimits(factors);
        // Halfway between near (1 unit) and far (2 units): level 0.5.
        LookFrom(0.0f, -1.5f * c.m_Unit, 0.0f);
        // The level falls linearly from near to far: (2 - 1.5) / (2 - 1) = 0.5.
        m_Model->Advance(false);
        EXPECT_NEAR(m_Model->GetLodLevel(), 0.5f, 1e-3f);
    }
}

// The sphere is centred in the bounding box and reaches its corners.
TEST_F(stTreeTest, TheBoundingSphereIsWrittenByField)
{
    LoadSample("Mangrove.spt", 900.0f, 41);
    float box[6];
    m_Model->GetBoundingBox(box);
    // It starts with negative values that the checked results do not expect, so a field left
    // unwritten shows up.
    qmSphere sphere(P3f(-1.0f, -2.0f, -3.0f), -4.0f);
    m_Model->GetBoundingSphere(sphere);
    EXPECT_FLOAT_EQ(sphere.m_Center.x, 0.5f * (box[0] + box[3]));
    EXPECT_FLOAT_EQ(sphere.m_Center.z, 0.5f * (box[2] + box[5]));
    const float dx = 0.5f * (box[3] - box[0]), dy = 0.5f * (box[4] - box[1]), dz = 0.5f * (box[5] - box[2]);
    // The radius is half the diagonal of the box. A box of 2 by 4 by 4 has half sides 1, 2 and 2,
    // which gives sqrt(9) = 3.
    EXPECT_NEAR(sphere.m_Radius, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-2f);
}

// The set name picks the folder the low-detail texture is read from, and the first argument picks
// the slot it goes to.
TEST_F(stTreeTest, LowDetailTexturesComeFromTheirSetFolders)
{
    LoadSample("oak.spt", 1400.0f, 11);
    const std::string trees = std::string(VH_DATA_DIR) + "/Trees";
    m_Model->LoadLowDetailTexture(0, trees.c_str(), "Night");
    // Copied by value, so it can still be compared after the next load has had its chance to
    // replace the slot.
    const auto night = m_Model->GetRenderData()->m_LowDetailTextures[0];
    EXPECT_NE(night, nullptr);
    // A set without its file keeps the texture before; an empty name does nothing.
    m_Model->LoadLowDetailTexture(0, trees.c_str(), "Noon");
    EXPECT_EQ(m_Model->GetRenderData()->m_LowDetailTextures[0], night);
    m_Model->LoadLowDetailTexture(1, trees.c_str(), "");
    EXPECT_EQ(m_Model->GetRenderData()->m_LowDetailTextures[1], nullptr);
}

// A failed computation is reported once and leaves a model that can still be placed, advanced and
// asked for its triangles, with zero as the answer.
TEST_F(stTreeTest, AModelWhoseComputationFailedDrawsNothing)
{
    const std::string path = (m_Folder.Path() / "broken.spt").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it. The bad value is on the third line, which the message names as
    // broken.spt:3.
    std::ofstream(path) << "VHTREE 1\n[level]\nsides 2\n";
    // Has to exist before Load, since it collects the reports made while it lives.
    qkStringTestReports reports(0x80000100u);
    stTree model;
    const float nearFar[2] = {5.0f, 50.0f};
    model.Load(path.c_str(), 0, 100.0f, nearFar, 1, &m_Ctrl, false, nullptr);
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "SpeedCompute has failed : <broken.spt:3: sides 2 is outside 3 to 32>");
    EXPECT_EQ(model.GetTriangleCount(1.0f), 0u);
    auto instance = model.MakeInstance();
    ASSERT_NE(instance, nullptr);
    instance->Advance(false);
    EXPECT_EQ(instance->GetTriangleCount(1.0f), 0u);
    EXPECT_EQ(model.GetRenderData()->m_BranchVB, nullptr);
}

// With no engine there are no banks to build buffers in: the tree keeps its boxes, levels and triangle counts
// (the statistics and the culling read them) and draws nothing, where it once crashed building its buffers.
TEST_F(stTreeTest, ATreeLoadsWithNoEngine)
{
    LoadSample("pine.spt", 1800.0f, 23);
    // What the tree holds with an engine, copied, and the tree released while its buffers' engine lives.
    struct Held
    {
        // Plain copies of the values, because the render data they come from is released before
        // the second load.
        std::vector<uint32_t> m_BranchStripLengths, m_FrondStripLengths, m_LeafCounts;
        size_t m_LeafLevels = 0;
        float m_BoundingBox[6] = {}, m_FoliageBox[6] = {};
    } held;
    {
        // The block ends the reference's life before the model is reset.
        const auto& data = *m_Model->GetRenderData();
        held.m_BranchStripLengths = data.m_BranchStripLengths;
        held.m_FrondStripLengths = data.m_FrondStripLengths;
        held.m_LeafCounts = data.m_LeafCounts;
        held.m_LeafLevels = data.m_LeafVBs.size();
        std::copy(std::begin(data.m_BoundingBox), std::end(data.m_BoundingBox), held.m_BoundingBox);
        std::copy(std::begin(data.m_FoliageBox), std::end(data.m_FoliageBox), held.m_FoliageBox);
    }
    const Held* withEngine = &held;
    const uint32_t triangles = m_Model->GetTriangleCount(1.0f);
    // Same order as in TearDown: first the tree, then the engine. TearDown repeats both calls
    // later, when there is nothing left to release.
    m_Model.reset();
    qgEngineDx::Destroy();
    ASSERT_EQ(qgEngineDx::Get(), nullptr);
    LoadSample("pine.spt", 1800.0f, 23);
    const auto& data = m_Model->GetRenderData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_HasBranches && data->m_HasFronds && data->m_HasLeaves);
    EXPECT_EQ(data->m_BranchVB, nullptr);
    EXPECT_EQ(data->m_BranchIB, nullptr);
    EXPECT_EQ(data->m_FrondVB, nullptr);
    EXPECT_EQ(data->m_BranchStripLengths, withEngine->m_BranchStripLengths);
    EXPECT_EQ(data->m_FrondStripLengths, withEngine->m_FrondStripLengths);
    EXPECT_EQ(data->m_LeafCounts, withEngine->m_LeafCounts);
    ASSERT_EQ(data->m_LeafVBs.size(), withEngine->m_LeafLevels) << "the buffers stay indexed by level";
    for (const auto& vb : data->m_LeafVBs)
        EXPECT_EQ(vb, nullptr);
    for (int i = 0; i < 6; ++i)
    {
        // Compared exactly and without tolerance, since both loads use the same file, size and
        // seed.
        EXPECT_EQ(data->m_BoundingBox[i], withEngine->m_BoundingBox[i]) << "bounding box " << i;
        EXPECT_EQ(data->m_FoliageBox[i], withEngine->m_FoliageBox[i]) << "foliage box " << i;
    }
    EXPECT_EQ(m_Model->GetTriangleCount(1.0f), triangles);
    // A placed tree of it advances and asks to be drawn without touching a device.
    auto instance = m_Model->MakeInstance();
    ASSERT_NE(instance, nullptr);
    LookFrom(0.0f, -10.0f, 0.0f);
    instance->Advance(false);
    instance->RenderBranch();
    instance->RenderFronds();
    instance->RenderLeaves();
    m_Model->LoadLowDetailTexture(0, (std::string(VH_DATA_DIR) + "/Trees").c_str(), "Night");
    EXPECT_EQ(data->m_LowDetailTextures[0], nullptr);
}

// Draws of the parts on the null device: a model without fronds draws branches and leaves, the position goes to
// c52, fronds clamp their alpha reference at 255, and a leaf set at 254 or more is faded out.
class stTreeDrawTest : public stTreeTest, public testing::WithParamInterface<uint32_t>
{
protected:
    // The device keeps counting through a test, so callers note the value just before a draw and
    // compare the difference.
    uint32_t Draws() const { return qgEngineDx::Get()->GetDeviceCounters().m_DrawCalls; }
};

TEST_P(stTreeDrawTest, PartsDrawAtTheirLevel)
{
    // The version is set before the tree loads, so both building and drawing run under the
    // parameter of the case.
    qgEngineDx::Get()->SetPixelShaderVersion(GetParam());
    LoadSample("oak.spt", 1400.0f, 11);
    auto tree = m_Model->MakeInstance();
    tree->SetTreePosition(10.0f, 20.0f, 30.0f);
    // The tree stands at y = 20 and the camera at y = 0 on the same x and z, 20 units away and
    // looking at it, which keeps it from being a billboard.
    LookFrom(10.0f, 0.0f, 30.0f);
    tree->Advance(false);
    ASSERT_FALSE(tree->IsBillboard());
    uint32_t before = Draws();
    tree->BeginBranch();
    tree->SetupVertexShaderWindConstant();
    tree->RenderBranch();
    EXPECT_EQ(Draws(), before + 1);
    // The constants are read back from the device after the draw: elements 0 and 2 hold the x and
    // z given to SetTreePosition.
    const float* c52 = qgEngineDx::Get()->GetDevice().GetShaderConstantF(false, 52);
    ASSERT_NE(c52, nullptr);
    EXPECT_EQ(c52[0], 10.0f);
    EXPECT_EQ(c52[2], 30.0f);
    EXPECT_EQ(qgEngineDx::Get()->GetDevice().GetShaderConstantF(false, 86)[3], 1.0f);
    before = Draws();
    tree->BeginFronds();
    tree->RenderFronds();
    EXPECT_EQ(Draws(), before) << "the oak has no fronds";
    tree->BeginLeaves();
    tree->RenderLeaves();
    EXPECT_EQ(Draws(), before + 1);
    // Forced to a billboard: branches are skipped.
    tree->Advance(true);
    before = Draws();
    tree->RenderBranch();
    tree->RenderLeaves();
    EXPECT_EQ(Draws(), before);
}

TEST_P(stTreeDrawTest, AlphaReferencesOfFrondsAndLeaves)
{
    qgEngineDx::Get()->SetPixelShaderVersion(GetParam());
    LoadSample("pine.spt", 1800.0f, 23);
    // This test calls the render data directly with the model's own runtime, so it can choose the
    // alpha values that a placed tree would work out for itself.
    pfTreeRuntime& runtime = *m_Model->GetRuntime();
    stTreeInstanceData& data = *m_Model->GetRenderData();
    runtime.SetLodLevel(1.0f);
    const float position[3] = {0.0f, 0.0f, 0.0f};
    data.BeginFronds(runtime);
    uint32_t before = Draws();
    data.RenderFronds(runtime, 250.0f, 0, position);
    // State 24 holds the alpha reference. Fronds given 250 end at the limit of 255 and are still
    // drawn, whereas leaves are skipped once they reach 254.
    EXPECT_EQ(qgEngineDx::Get()->GetRenderState(24), 255u);
    EXPECT_EQ(Draws(), before + 1);
    pfTreeRuntime::SGeometry g;
    runtime.GetGeometry(g, pfTreeRuntime::LeafGeometry);
    // With one active leaf set at full level, one call to RenderLeaves makes at most one draw,
    // which the counts below depend on.
    ASSERT_TRUE(g.m_Leaves0.m_IsActive);
    ASSERT_FALSE(g.m_Leaves1.m_IsActive);
    const float alpha = g.m_Leaves0.m_AlphaTestValue;
    data.BeginLeaves(runtime);
    before = Draws();
    // The set's own value is added to the argument, so subtracting it first lands exactly on the
    // limit: with a value of 84, 170 + 84 = 254.
    data.RenderLeaves(runtime, 254.0f - alpha, position);
    EXPECT_EQ(Draws(), before) << "a set at 254 is faded out";
    data.RenderLeaves(runtime, 253.9f - alpha, position);
    EXPECT_EQ(Draws(), before + 1) << "a set at 253.9 is drawn";
    // The fraction is cut off and not rounded: 253.9 becomes 253.
    EXPECT_EQ(qgEngineDx::Get()->GetRenderState(24), 253u);
}

// With pixel shaders 1.1, and without (the processor writes the leaf corners).
INSTANTIATE_TEST_SUITE_P(Devices, stTreeDrawTest, testing::Values(0xFFFF0101u, 0u));

} // namespace
