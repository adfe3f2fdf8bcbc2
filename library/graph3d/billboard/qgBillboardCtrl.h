// qgBillboardCtrl: the process-wide control that draws the frame's billboards batched by shader and texture.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <memory>
#include <vector>

class pfRenderDevice;
class qgRenderContext;
class qgTextureDx;
class qgVBDx;
class sgBillboard;
class shdShader;

// Billboards are grouped in batches by (shader kind, texture). Each visible billboard adds itself to its
// batch's frame list; for each render pass whose kind one of the batch's shader accepts, the batch's quads
// are written into one dynamic vertex buffer and drawn with one call. Batches are never removed; a batch's
// buffer made on a device that has gone since is forgotten (the device freed it) and made again on the next.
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
        // The billboards the batch's first buffer holds at least (Reserve), so that a scene whose billboards
        // come into view a few at a time makes its buffer once.
        uint32_t m_Reserved = 0;
        // The device the buffer was made on, and whether it still lives.
        const pfRenderDevice* m_Device = nullptr;
        std::weak_ptr<const void> m_DeviceLifetime;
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
    // The scene's loader tells how many billboards of the shader kind and texture it holds: the batch (appended
    // when new) makes its buffer for at least that many at its first growth, so that billboards coming into
    // view later find room. A later call with fewer keeps the larger count.
    void Reserve(uint32_t shaderKind, const boost::shared_ptr<qgTextureDx>& texture, uint32_t billboards);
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
    // The index of the batch of the kind (0 to 2) and texture, appended when new.
    uint32_t FindBatch(uint32_t kind, const boost::shared_ptr<qgTextureDx>& texture);
    // Forgets the buffers made on a device that has gone (or is not the current one).
    void ForgetGoneBuffers(const pfRenderDevice* current);

    std::vector<Batch> m_Batches;
    boost::shared_ptr<shdShader> m_Shaders[SHADER_SLOTS];
    bool m_Enabled = true;
    static qgBillboardCtrl* s_Instance;
};
