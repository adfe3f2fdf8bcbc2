// srdRoadDraw: the road frame: the rebuild sweeps, the visibility of the cells, the three layers and the overlay.
#include "srdRoadDraw.h"

#include "dispDev.h"
#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qgStateImage.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "scaCarpetHooks.h"
#include "secGraphModule.h"
#include "shdFXRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadDynDraw.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

namespace {

constexpr int32_t s_DepthWriteState = 14;

// Has the signature that the overlay view expects of its colour callback; the second argument is
// not used. The colour is 0 if GetViewColour does not set it.
uint32_t SegmentViewColour(const srdMeshSegment& segment, void*)
{
    uint32_t colour = 0;
    segment.GetViewColour(colour);
    return colour;
}

} // namespace

// Runs sweeps 0 to 2 on the dirty cells. Without an effect there is no vertex declaration, so the
// cells keep their dirty byte and wait for a later call.
void srdRoadDraw::UpdateState()
{
    qkProbaseScope scope("srdRoadDraw::UpdateState");
    const qgVBDeclaration* declaration = m_pEffect != nullptr ? &m_pEffect->GetRoadDeclaration() : nullptr;
    if (declaration == nullptr)
        return;
    // The kind is the outer loop on purpose: all cells finish their corners before any segment is
    // meshed, and all segments finish layer 0 before any kerbs are computed or terrain is lowered.
    for (int32_t kind = 0; kind < 3; ++kind)
        for (srdRoadDrawCell* cell : m_Cells)
            cell->Update(kind, m_Scratch, *declaration);
}

void srdRoadDraw::UpdateBatches()
{
    qkProbaseScope scope("srdRoadDraw::UpdateBatches");
    if (m_pEffect == nullptr)
        return;
    // Cells still at DIRTY have not been through the sweeps and are passed over; only SWEPT cells
    // get new batches.
    for (srdRoadDrawCell* cell : m_Cells)
        if (cell->m_bDirty == srdRoadDrawCell::SWEPT)
            cell->Update(3, m_Scratch, m_pEffect->GetRoadDeclaration());
}

void srdRoadDraw::Update()
{
    UpdateState();
    UpdateBatches();
}

// Two passes are needed. SetVisible clears the needed byte, so spreading within the first loop
// would lose marks on cells that are visited later.
void srdRoadDraw::UpdateVisibility()
{
    for (int32_t r = 0; r < m_nRows; ++r)
        for (int32_t c = 0; c < m_nColumns; ++c)
        {
            // Cells are stored row by row: with 8 columns, column 3 of row 2 is cell 3 + 2 * 8 =
            // 19.
            const size_t index = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(m_nColumns);
            if (index < m_Cells.size())
                m_Cells[index]->SetVisible(scaGetCarpetHooks().m_IsTerrainPatchVisible(c, r));
        }
    for (const srdRoadDrawCell* cell : m_Cells)
        cell->SpreadVisibility(m_Cells);
}

// The tests run from strongest to weakest, and the first that applies decides. Preview state 0 and
// station kinds 0 to 2 show the overlay whatever the colour mode is. After them mode -1 hides it,
// and mode 5 shows it only while the culture view has some alpha. Example: preview state 1,
// station kind 3 and mode 5 with alpha 0 give false.
bool srdRoadDraw::ShouldDrawOverlay() const
{
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return false;
    if (roads->GetPreviewState() == 0)
        return true;
    const int32_t station = roads->GetPlacementStationKind();
    if (station >= 0 && station <= 2)
        return true;
    if (roads->m_nColourMode == -1)
        return false;
    if (roads->m_nColourMode != 5)
        return true;
    const genCameraModule* camera = genCameraModule::Get();
    return camera != nullptr && camera->GetCultureViewAlpha() != 0.0f;
}

// Visibility is settled first because both DrawLayer and AddOverlay read it. The layers are drawn
// in ascending order and the overlay comes last, over the finished roads.
void srdRoadDraw::Render()
{
    qkProbaseScope scope("srdRoadDraw::Render");
    UpdateVisibility();
    const genCameraModule* camera = genCameraModule::Get();
    // Without a camera module the frame is drawn as for the game camera, so layer 2 is not
    // skipped.
    const int32_t cameraType = camera != nullptr ? int32_t(camera->GetCurrentCameraType()) : int32_t(GCM_CAMERA_GAME);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->SetWorldMatrix(qmMatrix(), true);
    secGraphModule* graph = secGraphModule::Get();
    qgRenderContext* context = graph != nullptr ? &graph->GetRenderContext() : nullptr;
    if (m_pEffect != nullptr && m_pEffect->GetEffect() != nullptr && m_pEffect->Begin(context))
    {
        for (int32_t layer = 0; layer < srdRoadDrawCell::LAYERS; ++layer)
        {
            if (layer == 2 && cameraType == GCM_CAMERA_MAPPY)
                continue;
            m_pEffect->SetLayer(layer);
            m_pEffect->BeginPass(0);
            if (layer == 2 && engine->IsStarted())
            {
                // The decals lie on the road: they are drawn without writing depth.
                dispDev& states = engine->GetDispDev();
                // The state is set only when the mirrored value is not 0 already, which saves a
                // redundant device call for the layer.
                if (states.GetMirror().m_Render[s_DepthWriteState] != 0)
                    states.SetRenderState(s_DepthWriteState, 0);
            }
            for (const srdRoadDrawCell* cell : m_Cells)
                cell->DrawLayer(layer);
            m_pEffect->EndPass();
        }
        m_pEffect->End();
    }
    // The overlay has its own effect and is drawn even when the road effect could not begin.
    if (m_pOverlay != nullptr && ShouldDrawOverlay())
    {
        const srdRoadManager* roads = srdRoadManager::Get();
        srdCrossroadsOverlayView view;
        if (roads != nullptr)
        {
            view.m_nPreviewState = roads->GetPreviewState();
            // Brings the index into 0 to 5: preview index 8 gives 2, and a negative index gives 0.
            view.m_nCulture = roads->GetPreviewIndex() >= 0 ? roads->GetPreviewIndex() % 6 : 0;
            // False only when there is no colour mode and the station kind is 3 at the same time.
            view.m_bColourMode = roads->m_nColourMode != -1 || roads->GetPlacementStationKind() != 3;
            view.m_InfluenceColour = roads->GetInfluenceColour();
        }
        view.m_SegmentColour = SegmentViewColour;
        m_pOverlay->Begin();
        // Each cell adds its triangles between Begin and End, the only span in which the overlay
        // buffer is locked for writing.
        for (const srdRoadDrawCell* cell : m_Cells)
            cell->AddOverlay(*m_pOverlay, view, m_OverlayWork);
        m_pOverlay->End();
    }
}
