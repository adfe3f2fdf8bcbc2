// qgBillboardCtrl: the process-wide control that draws the frame's billboards batched by shader and texture.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <vector>

class qgRenderContext;
class qgTextureDx;
class qgVBDx;
class sgBillboard;
class shdShader;

// Billboards are grouped in batches by (shader kind, texture). Each visible billboard adds itself to its
// batch's frame list; for each render pass whose kind one of the batch's shader accepts, the batch's quads
// are written into one dynamic vertex buffer and drawn with one call. Batches are never removed.
class qgBillboardCtrl
{
public:
    static constexpr uint32_t SHADER_SLOTS = 3;
    // Billboards a growing buffer gains at least.
    static constexpr uint32_t GROWTH = 50;
    static constexpr uint32_t VB_USAGE = 0x208; // dynamic, write-only
    static constexpr uint32_t LOCK_DISCARD_NOSYSLOCK = 0x2800;

    struct Batch
    {
        uint32_t m_ShaderKind = 0;
        boost::shared_ptr<qgTextureDx> m_Texture;
        std::vector<sgBillboard*> m_FrameList; // not owned
        boost::shared_ptr<qgVBDx> m_Buffer;
        bool m_Locked = false;
    };

    // The control, made on the first call and destroyed with the core's singletons at program end.
    static qgBillboardCtrl* GetInstance();
    // The control when one was made, else null (nothing to draw).
    static qgBillboardCtrl* Find() { return s_Instance; }
    // The scene graph's steps of every pass (sgGraphEngine::AddPassSteps): before the pass's drawables the
    // frame lists of its batches are emptied; after them, when they have submitted themselves, the batches are
    // filled and drawn.
    static void OpenPass(qgRenderContext& context);
    static void ClosePass(qgRenderContext& context);
    virtual ~qgBillboardCtrl();
    qgBillboardCtrl(const qgBillboardCtrl&) = delete;
    qgBillboardCtrl& operator=(const qgBillboardCtrl&) = delete;

    // Gives the node the index of the batch of its shader kind and texture, appending the batch when new.
    void Register(sgBillboard& node);
    void AddToFrame(sgBillboard& node);
    void ClearFrameLists(const qgRenderContext& context);
    void Fill(const qgRenderContext& context);
    void Draw(const qgRenderContext& context);

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    const boost::shared_ptr<shdShader>& GetShaderSlot(uint32_t slot) const;
    uint32_t GetBatchCount() const { return uint32_t(m_Batches.size()); }
    const Batch& GetBatch(uint32_t index) const { return m_Batches[index]; }
    // Capacity of a batch's buffer in billboards (0 without one).
    static uint32_t GetCapacity(const Batch& batch);

    // Made by GetInstance only (public for the memory manager's allocation).
    qgBillboardCtrl();

private:
    bool Accepts(const Batch& batch, const qgRenderContext& context) const;
    void FillBatch(Batch& batch);

    std::vector<Batch> m_Batches;
    boost::shared_ptr<shdShader> m_Shaders[SHADER_SLOTS];
    bool m_Enabled = true;
    static qgBillboardCtrl* s_Instance;
};
