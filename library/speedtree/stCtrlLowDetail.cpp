// stCtrl: the far trees through the low-detail shader, and the leaf shadow sprites of the FAST technique.
#include "stCtrl.h"

#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkProbaseScope.h"
#include "stLowDetailShader.h"
#include "stShadowSpriteCtrl.h"
#include "stTree.h"
#include "stTreeInstanceData.h"

// Draws the trees of one model that are far away or shadowed cheaply. RenderLowDetail turns each
// billboard tree into a position and a size for the low-detail shader, which then draws them in
// batches; RenderLeafSprites queues one shadow sprite per tree. Both take what the model's trees
// share from the front of the list. BuildLowDetailShader has to run first, otherwise
// RenderLowDetail returns without drawing.
void stCtrl::BuildLowDetailShader()
{
    m_LowDetailShader = std::make_unique<stLowDetailShader>();
    m_LowDetailShader->Load();
}

void stCtrl::RenderLowDetail(const qkVector<stTree*>& list, bool shadowPass)
{
    qkPROBASE_SCOPE("RenderLowDetail");
    stLowDetailShader* shader = m_LowDetailShader.get();
    if (shader == nullptr)
        return;
    shader->m_Positions.clear();
    shader->m_Sizes.clear();
    shader->m_BlendFactor = m_LowDetailBlend;
    shader->m_HasShadowTextureMatrix = m_HasShadowTextureMatrix;
    std::copy(m_ShadowTextureMatrix, m_ShadowTextureMatrix + 16, shader->m_ShadowTextureMatrix);
    shader->m_ThreeQuads = m_ThreeQuads;
    {
        qkPROBASE_SCOPE("Filling Matrices");
        float s = m_GlobalScale;
        bool first = true;
        for (stTree* tree : list)
        {
            const stTreeInstanceData* data = tree != nullptr ? tree->GetRenderData().get() : nullptr;
            if (data == nullptr)
                continue;
            // The first tree with render data supplies the textures and the scale for the whole
            // list. This stands before the billboard test, so that tree counts even when it is not
            // a billboard itself.
            if (first)
            {
                shader->m_LowDetailTextures[0] = data->m_LowDetailTextures[0];
                shader->m_LowDetailTextures[1] = data->m_LowDetailTextures[1];
                s = data->m_FollowsGlobalScale ? m_GlobalScale : 1.0f;
                first = false;
            }
            if (!tree->IsBillboard())
                continue;
            qkPROBASE_SCOPE("Filling Pos/Size vector");
            const float* p = tree->GetPosition();
            const float* box = data->m_BoundingBox;
            // The fourth component carries the alpha, brought from 0..255 to 0..1: 51 becomes 0.2.
            shader->m_Positions.push_back({p[0], p[1], p[2], tree->GetBillboardAlpha() / 255.0f});
            // The first two extents get a quarter more than the box: from -4 to 4 with s = 2 gives
            // 1.25 * 2 * 8 = 20, while the third stays at 2 * 8 = 16.
            shader->m_Sizes.push_back(
                {1.25f * s * (box[3] - box[0]), 1.25f * s * (box[4] - box[1]), s * (box[5] - box[2]), 1.0f});
        }
    }
    qkPROBASE_SCOPE("LowDetail Shader");
    if (list.empty())
        return;
    const uint32_t batches = shader->BeginBatches(shadowPass);
    for (uint32_t i = 0; i < batches; ++i)
        shader->RenderNextBatch(0);
    shader->End();
}

void stCtrl::RenderLeafSprites(const qkVector<stTree*>& list)
{
    if (m_ShadowSprites == nullptr || list.empty() || list[0] == nullptr || !list[0]->GetRenderData())
        return;
    const stTreeInstanceData& model = *list[0]->GetRenderData();
    // A model without a silhouette casts no leaf shadow.
    if (!model.m_SilhouetteTexture)
        return;
    model.m_SilhouetteTexture->Activate(0);
    m_ShadowSprites->SetTime(m_Time);
    m_ShadowSprites->Begin();
    for (stTree* tree : list)
        if (tree != nullptr)
            m_ShadowSprites->AddSprite(tree->GetPosition(), model.m_FoliageBox);
    m_ShadowSprites->Unlock();
    m_ShadowSprites->Flush();
}
