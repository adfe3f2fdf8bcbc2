// Tests of the low-detail trees on the null device with the sample effect: the billboard buffers of forty trees,
// the batches of forty, the quads drawn a tree, the entries of the billboard-state trees only, and the techniques
// of the scene and of the shadow map.
#include "stLowDetailShader.h"
#include "pfEffect.h"
#include "qgIBDx.h"
#include "qgShadowMapCtrl.h"
#include "qgVBDx.h"
#include "qmMatrix.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"

#include <cstring>

namespace {

class stLowDetailShaderTest : public stTreeEngineFixture
{
protected:
    // The base set-up must run first, because it starts the engine and creates the effect bank
    // before the shader loads its effect. The model comes last and is loaded against the same
    // controller.
    void SetUp() override
    {
        stTreeEngineFixture::SetUp();
        m_Ctrl->BuildLowDetailShader();
        ASSERT_NE(m_Ctrl->GetLowDetailShader(), nullptr);
        ASSERT_NE(m_Ctrl->GetLowDetailShader()->GetEffect(), nullptr) << "the sample effect loads";
        LoadModel("oak.spt", 1400.0f, 11);
    }
    stLowDetailShader& Shader() const { return *m_Ctrl->GetLowDetailShader(); }
    // The name is read from the technique left current on the effect, so a test calls this after
    // rendering to see which one the controller chose.
    const char* Technique() const
    {
        pfEffect* effect = Shader().GetEffect();
        return effect->GetTechniqueName(effect->GetCurrentTechnique());
    }
};

} // namespace

TEST_F(stLowDetailShaderTest, TheBuffersHoldFortyTreesOfThreeAndOfTwoQuads)
{
    const auto& vbs = Shader().GetVertexBuffers();
    const auto& ibs = Shader().GetIndexBuffers();
    ASSERT_EQ(vbs.size(), 2u);
    ASSERT_EQ(ibs.size(), 2u);
    // Each quad takes 4 vertices and 6 indices. Three quads a tree give 12 vertices and 18
    // indices, two quads give 8 and 12. Buffer 0 is the three-quad set and buffer 1 the two-quad
    // set.
    EXPECT_EQ(vbs[0]->GetVertexCount(), 40u * 12u);
    EXPECT_EQ(vbs[1]->GetVertexCount(), 40u * 8u);
    EXPECT_EQ(vbs[0]->GetStride(), 36u);
    EXPECT_EQ(ibs[0]->GetCount(), 40u * 18u);
    EXPECT_EQ(ibs[1]->GetCount(), 40u * 12u);
    EXPECT_EQ(Shader().GetPassMask(), 0x0FFFFFFFu);
    EXPECT_EQ(Shader().GetNbPasses(), 1u);
}

TEST_F(stLowDetailShaderTest, BillboardsDrawInBatchesOfForty)
{
    // m_LastTriangles is the size of the final batch alone. With 41 trees of three quads, the
    // draws hold 40 and 1 trees, so the total is 246 triangles and the last batch has 6.
    struct Case
    {
        uint32_t m_Billboards, m_FullDetail;
        bool m_ThreeQuads;
        uint32_t m_Draws, m_Triangles, m_LastTriangles;
    } const cases[] = {
        {0, 5, true, 0, 0, 0},       // only full-detail trees: no batch
        {41, 0, true, 2, 41 * 6, 6}, // 40 and 1
        {80, 0, true, 2, 80 * 6, 240},
        {3, 2, false, 1, 3 * 4, 12}, // two quads: 4 triangles a tree
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Billboards) + " billboards, " + std::to_string(c.m_FullDetail) + " full");
        // The list holds raw pointers into the trees owned by m_Trees, so both are emptied
        // together before the next case places its own.
        m_Trees.clear();
        m_List.clear();
        // The full-detail trees go in first, so the renderer has to skip past them to reach the
        // billboards. In the last case two are skipped and three entries remain.
        Place(c.m_FullDetail, false);
        Place(c.m_Billboards, true);
        m_Ctrl->SetThreeQuads(c.m_ThreeQuads);
        // The device counters keep running across cases, so each case compares differences.
        const uint32_t draws = Draws(), triangles = Primitives();
        m_Ctrl->RenderLowDetail(m_List, false);
        EXPECT_EQ(Shader().m_Positions.size(), c.m_Billboards);
        EXPECT_EQ(Draws() - draws, c.m_Draws);
        EXPECT_EQ(Primitives() - triangles, c.m_Triangles);
        if (c.m_Draws != 0)
        {
            // After rendering, m_BatchCount still holds the tree count of the last batch: 1 for 41
            // trees, 40 for 80. With no draw there is no batch to check, hence the condition.
            EXPECT_EQ(Shader().m_BatchCount * (c.m_ThreeQuads ? 6u : 4u), c.m_LastTriangles);
        }
        // This holds for the case without draws too.
        EXPECT_STREQ(Technique(), "t0");
    }
}

TEST_F(stLowDetailShaderTest, EntriesCarryPositionFadeAndSize)
{
    m_Ctrl->SetGlobalScale(2.0f);
    m_Ctrl->SetLowDetailBlend(0.25f);
    Place(2, true);
    // The second tree gets three distinct coordinates, so a swapped axis or an entry taken from
    // the first tree, which stays at the origin, would show.
    m_Trees[1]->SetTreePosition(7.0f, 8.0f, 9.0f);
    m_Ctrl->RenderLowDetail(m_List, false);
    ASSERT_EQ(Shader().m_Positions.size(), 2u);
    // The box holds the minimum corner in elements 0 to 2 and the maximum in 3 to 5, so [3] - [0]
    // is the x extent and [5] - [2] the height.
    const float* box = m_Model->GetRenderData()->m_BoundingBox;
    const stLowDetailShader::Vector4 position = Shader().m_Positions[1], size = Shader().m_Sizes[1];
    EXPECT_EQ(position[0], 7.0f);
    EXPECT_EQ(position[2], 9.0f);
    EXPECT_EQ(position[3], 0.0f) << "a tree forced into billboard state is not faded";
    // The width carries an extra factor of 1.25 that the height does not. At global scale 2, a box
    // 4 wide and 6 high would give 10 and 12.
    EXPECT_FLOAT_EQ(size[0], 1.25f * 2.0f * (box[3] - box[0]));
    EXPECT_FLOAT_EQ(size[2], 2.0f * (box[5] - box[2]));
    EXPECT_EQ(size[3], 1.0f);
    EXPECT_EQ(Shader().m_BlendFactor, 0.25f);
    // The batch's entries went to the effect's arrays.
    pfEffect* effect = Shader().GetEffect();
    // Reading element 1 back through the effect checks the upload itself, not just the shader's
    // own vectors checked above.
    float sent[4] = {};
    ASSERT_EQ(effect->GetFloatArray(effect->GetParameterByName(nullptr, "PosArray[1]"), sent, 4), pfD3D_OK);
    EXPECT_EQ(sent[1], 8.0f);
    ASSERT_EQ(effect->GetFloatArray(effect->GetParameterByName(nullptr, "SizeArray[1]"), sent, 4), pfD3D_OK);
    EXPECT_FLOAT_EQ(sent[2], size[2]);
    // A model that does not follow the global scale keeps its own size.
    m_Model->GetRenderData()->m_FollowsGlobalScale = false;
    m_Ctrl->RenderLowDetail(m_List, false);
    // The same height as before without the factor 2, although the controller's global scale is
    // still 2.
    EXPECT_FLOAT_EQ(Shader().m_Sizes[1][2], box[5] - box[2]);
}

TEST_F(stLowDetailShaderTest, TheShadowPassTakesThePathsTechnique)
{
    Place(1, true);
    struct Case
    {
        qgEShadowMapRenderingPath m_Path;
        const char* m_Technique;
    } const cases[] = {{qgEShadowMapRenderingPath_FLOAT_SURFACE, "ATIShadow"},
                       {qgEShadowMapRenderingPath_DEPTH_BUFFER, "NVShadow"}};
    for (const Case& c : cases)
    {
        // The path changes between renders with no rebuild of the shader, so the technique has to
        // be picked at each shadow render.
        m_Engine->GetShadowMapCtrl().SetRenderingPath(c.m_Path);
        const uint32_t draws = Draws();
        m_Ctrl->RenderLowDetail(m_List, true);
        EXPECT_STREQ(Technique(), c.m_Technique);
        EXPECT_EQ(Draws(), draws + 1);
    }
    // Elements 12 to 14 are 1 while 3, 7 and 11 are 0, so a transposed upload would fail the byte
    // comparison below.
    const float tsm[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    m_Ctrl->SetShadowTextureMatrix(tsm);
    m_Ctrl->RenderLowDetail(m_List, true);
    pfEffect* effect = Shader().GetEffect();
    float sent[16] = {};
    ASSERT_EQ(effect->GetFloatArray(effect->GetParameterByName(nullptr, "Tsm"), sent, 16), pfD3D_OK);
    EXPECT_EQ(std::memcmp(sent, tsm, sizeof(tsm)), 0);
}

// The effect's "WorldViewProj" is the view × projection of the transforms set just before, not an older product.
TEST_F(stLowDetailShaderTest, TheBatchesTakeTheCurrentViewProjection)
{
    Place(1, true);
    // With an identity view the product equals the projection, so its two marked elements must
    // arrive unchanged. Element 14 lies off the diagonal and would land in 11 if the matrix were
    // transposed.
    qmMatrix view, projection;
    view.SetIdentity();
    projection.SetIdentity();
    projection.GetElements()[0] = 0.5f;
    projection.GetElements()[14] = 0.25f;
    m_Engine->SetViewMatrix(view, true);
    m_Engine->SetProjectionMatrix(projection, true);
    m_Ctrl->RenderLowDetail(m_List, false);
    pfEffect* effect = Shader().GetEffect();
    float sent[16] = {};
    ASSERT_EQ(effect->GetFloatArray(effect->GetParameterByName(nullptr, "WorldViewProj"), sent, 16), pfD3D_OK);
    EXPECT_EQ(sent[0], 0.5f);
    EXPECT_EQ(sent[14], 0.25f);
}
