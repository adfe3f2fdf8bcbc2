// qgBillboardCtrl: the process-wide control that draws the frame's billboards batched by shader and texture.
#include "qgBillboardCtrl.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkSingletonList.h"
#include "sgBillboard.h"
#include "shdPass.h"
#include "shdShader.h"

#include <algorithm>

namespace {

// The device states the billboard shaders set (Direct3D 9 numbering).
enum : uint32_t
{
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_CULLMODE = 22,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_STENCILENABLE = 52,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_COLORVERTEX = 141,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_CLIPPLANEENABLE = 152,
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    ADDRESS_CLAMP = 3,
    BLEND_ONE = 2,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    TOP_MODULATE = 4,
    TA_DIFFUSE = 0,
    TA_TEXTURE = 2,
    PRIMITIVE_TRIANGLELIST = 4,
};

// Builds a shader of one pass. The mask decides in which render pass Accepts lets the shader's
// batches through, and the flag picks the blending; the states before the branch are common to
// both kinds.
boost::shared_ptr<shdShader> MakeShader(uint32_t passMask, bool blended)
{
    boost::shared_ptr<shdShader> shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    shader->SetPassMask(passMask);
    pass->SetRenderState(RS_FILLMODE, 3);
    pass->SetRenderState(RS_ALPHABLENDENABLE, 1);
    pass->SetRenderState(RS_LIGHTING, 0);
    pass->SetRenderState(RS_COLORVERTEX, 1);
    pass->SetRenderState(RS_ZENABLE, 1);
    // Quads are tested against the depth of the scene but leave none of their own, so a near quad
    // does not cut a hole into one drawn after it.
    pass->SetRenderState(RS_ZWRITEENABLE, 0);
    pass->SetSamplerState(0, SAMP_ADDRESSU, ADDRESS_CLAMP);
    pass->SetSamplerState(0, SAMP_ADDRESSV, ADDRESS_CLAMP);
    pass->SetRenderState(RS_ALPHAFUNC, 7);
    // Culling is off, so a quad shows whichever way its two axes wind it.
    pass->SetRenderState(RS_CULLMODE, 1);
    if (blended)
    {
        // Blended, fogged billboards.
        pass->SetRenderState(RS_ALPHATESTENABLE, 0);
        pass->SetRenderState(RS_FOGENABLE, 1);
        pass->SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
        pass->SetRenderState(RS_SPECULARMATERIALSOURCE, 2);
        pass->SetRenderState(RS_EMISSIVEMATERIALSOURCE, 0);
        pass->SetRenderState(RS_AMBIENTMATERIALSOURCE, 2);
        pass->SetRenderState(RS_STENCILENABLE, 0);
        pass->SetRenderState(RS_CLIPPING, 1);
        pass->SetRenderState(RS_CLIPPLANEENABLE, 0);
        // The source weighs by its alpha, the target by the rest. The alpha is the texture's times
        // the vertex colour's, so a texel of alpha 0.5 at a fade of 0.5 weighs 0.25 and the target
        // 0.75.
        pass->SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        pass->SetTextureStageState(0, 4, TOP_MODULATE); // ALPHAOP
        pass->SetTextureStageState(0, 5, TA_TEXTURE);   // ALPHAARG1
        pass->SetTextureStageState(0, 6, TA_DIFFUSE);   // ALPHAARG2
    }
    else
    {
        // Additive billboards.
        pass->SetRenderState(RS_ALPHATESTENABLE, 1);
        pass->SetRenderState(RS_ALPHAREF, 0);
        // Fog would mix its own colour into the source, and the additive blend would then add that
        // colour to the picture.
        pass->SetRenderState(RS_FOGENABLE, 0);
        // The target keeps its full weight, so the quad can only brighten. A fade of 0 makes the
        // vertex colour black, and black adds nothing.
        pass->SetBlend(BLEND_SRCALPHA, BLEND_ONE);
        pass->SetTextureStageState(0, 1, TOP_MODULATE); // COLOROP
        pass->SetTextureStageState(0, 2, TA_TEXTURE);   // COLORARG1
        pass->SetTextureStageState(0, 3, TA_DIFFUSE);   // COLORARG2
    }
    shader->AddPass(pass);
    return shader;
}

} // namespace

qgBillboardCtrl* qgBillboardCtrl::s_Instance = nullptr;

qgBillboardCtrl* qgBillboardCtrl::GetInstance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = qkNEW(qkMEM_CAT_DEFAULT, qgBillboardCtrl);
        qkGlobals::GetSingletonList().Add(s_Instance);
    }
    return s_Instance;
}

// Asks for the instance without making one, so a program that submits no billboards pays nothing
// here.
void qgBillboardCtrl::OpenPass(qgRenderContext& context)
{
    if (s_Instance != nullptr)
        s_Instance->ClearFrameLists(context);
}

void qgBillboardCtrl::ClosePass(qgRenderContext& context)
{
    if (s_Instance == nullptr)
        return;
    // Fill comes first: Draw takes the vertices that it wrote and unlocked, and both count the
    // same frame lists.
    s_Instance->Fill(context);
    s_Instance->Draw(context);
}

qgBillboardCtrl::qgBillboardCtrl()
{
    // The masks 2 and 4 must agree with sgBillboard::GetPassMask. A node that submitted itself in
    // another pass than its batch's would land in a list that this pass neither clears nor draws.
    // Kinds 0 and 1 share one shader object but still get separate batches, because FindBatch
    // compares the kind.
    m_Shaders[2] = MakeShader(2, true);
    m_Shaders[0] = MakeShader(4, false);
    m_Shaders[1] = m_Shaders[0];
}

qgBillboardCtrl::~qgBillboardCtrl()
{
    // A buffer of an engine that has ended is not released again into another's device.
    qgEngineDx* engine = qgEngineDx::Get();
    // A null device matches no buffer's device, so without an engine every buffer is forgotten.
    // With the device still alive its buffers stay and go with their shared pointers.
    ForgetGoneBuffers(engine != nullptr ? &engine->GetDevice() : nullptr);
    if (s_Instance == this)
        s_Instance = nullptr;
}

void qgBillboardCtrl::ForgetGoneBuffers(const pfRenderDevice* current)
{
    for (Batch& batch : m_Batches)
    {
        // The address alone does not prove that it is the same device, since a new one may be
        // allocated where the old one stood; the expired lifetime tells them apart.
        if (!batch.m_Buffer || (batch.m_Device == current && !batch.m_DeviceLifetime.expired()))
            continue;
        // Forget has to come before the reset, which may destroy the buffer.
        batch.m_Buffer->Forget();
        batch.m_Buffer.reset();
        batch.m_Locked = false;
        batch.m_Device = nullptr;
    }
}

const boost::shared_ptr<shdShader>& qgBillboardCtrl::GetShaderSlot(uint32_t slot) const
{
    return m_Shaders[slot < SHADER_SLOTS ? slot : 0];
}

// Searches linearly and compares textures by object, not by content; a null texture is a key like
// any other. A kind of 3 or more counts as 0. Appending may move the vector, so a Batch reference
// taken before this call must not be used after it, while indices stay good because batches are
// only appended.
uint32_t qgBillboardCtrl::FindBatch(uint32_t kind, const boost::shared_ptr<qgTextureDx>& texture)
{
    kind = kind < SHADER_SLOTS ? kind : 0;
    for (size_t i = 0; i < m_Batches.size(); ++i)
        if (m_Batches[i].m_ShaderKind == kind && m_Batches[i].m_Texture == texture)
            return uint32_t(i);
    Batch batch;
    batch.m_ShaderKind = kind;
    batch.m_Texture = texture;
    m_Batches.push_back(std::move(batch));
    return uint32_t(m_Batches.size() - 1);
}

void qgBillboardCtrl::Register(sgBillboard& node)
{
    // The node keeps this index until someone sets it back to -1; changing its kind or texture
    // alone does not move it to another batch.
    node.m_BatchIndex = int32_t(FindBatch(node.m_ShaderKind, node.m_Texture));
}

void qgBillboardCtrl::Reserve(uint32_t shaderKind, const boost::shared_ptr<qgTextureDx>& texture, uint32_t billboards)
{
    // This only raises the count. A buffer that already exists is not enlarged here; FillBatch
    // uses the number when it next has to grow.
    Batch& batch = m_Batches[FindBatch(shaderKind, texture)];
    batch.m_Reserved = std::max(batch.m_Reserved, billboards);
    // The frame list takes as many without growing in a frame.
    batch.m_FrameList.reserve(batch.m_Reserved);
}

// Stores the bare pointer, so the node must outlive the pass's Fill. A node not yet registered is
// passed over, and one added twice is drawn twice.
void qgBillboardCtrl::AddToFrame(sgBillboard& node)
{
    if (node.m_BatchIndex < 0 || size_t(node.m_BatchIndex) >= m_Batches.size())
        return;
    m_Batches[size_t(node.m_BatchIndex)].m_FrameList.push_back(&node);
}

bool qgBillboardCtrl::Accepts(const Batch& batch, const qgRenderContext& context) const
{
    // The kind needs no range check here, because FindBatch stored it below SHADER_SLOTS.
    const boost::shared_ptr<shdShader>& shader = m_Shaders[batch.m_ShaderKind];
    return shader && shader->AcceptsPass(context.m_PassKind);
}

// Empties only the lists of this pass's batches; those of other passes keep their nodes. Clearing
// keeps the vector's storage, so the room made by Reserve lasts from frame to frame.
void qgBillboardCtrl::ClearFrameLists(const qgRenderContext& context)
{
    for (Batch& batch : m_Batches)
        if (Accepts(batch, context))
            batch.m_FrameList.clear();
}

void qgBillboardCtrl::Fill(const qgRenderContext& context)
{
    for (Batch& batch : m_Batches)
        if (Accepts(batch, context))
            FillBatch(batch);
}

uint32_t qgBillboardCtrl::GetCapacity(const Batch& batch)
{
    // Six vertices make one billboard: a buffer of 300 vertices holds 50.
    return batch.m_Buffer ? batch.m_Buffer->GetVertexCount() / sgBillboard::VERTICES : 0;
}

void qgBillboardCtrl::FillBatch(Batch& batch)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // A buffer of a device that has gone is that device's: it is forgotten, and made again on this one.
    if (batch.m_Buffer && (batch.m_Device != &engine->GetDevice() || batch.m_DeviceLifetime.expired()))
    {
        batch.m_Buffer->Forget();
        batch.m_Buffer.reset();
        batch.m_Locked = false;
    }
    const uint32_t n = uint32_t(batch.m_FrameList.size());
    const uint32_t capacity = GetCapacity(batch);
    // An empty list never makes a buffer, since no capacity is below 0. Growing copies nothing
    // over, because all quads are written anew below.
    if (capacity < n)
    {
        if (batch.m_Buffer)
            engine->GetVBCtrl().Destroy(batch.m_Buffer);
        batch.m_Buffer.reset();
        batch.m_Locked = false;
        // The three elements are what sgBillboard::WriteVertices fills in: 12 bytes of position, 4
        // of colour and 8 of texture coordinates. Change them together.
        qgVBDeclaration declaration;
        declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
        declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
        declaration.Add(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD);
        // max(n, c + 50), and at least what the scene reserved.
        const uint32_t billboards = std::max({n, capacity + GROWTH, batch.m_Reserved});
        batch.m_Buffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(billboards * sgBillboard::VERTICES, VB_USAGE,
                                                                           declaration, 0, PRIMITIVE_TRIANGLELIST);
        // A new buffer may arrive already locked, and then the lock below is skipped.
        batch.m_Locked = batch.m_Buffer && batch.m_Buffer->IsLocked();
        batch.m_Device = &engine->GetDevice();
        batch.m_DeviceLifetime = engine->GetDevice().GetLifetime();
    }
    if (!batch.m_Buffer)
        return;
    // Discarding gives fresh memory while the device may still read the last contents. That is
    // allowed only because every quad drawn is rewritten.
    if (!batch.m_Locked && n != 0)
        batch.m_Locked = batch.m_Buffer->Lock(0, n * sgBillboard::VERTICES, LOCK_DISCARD_NOSYSLOCK) != nullptr;
    if (!batch.m_Locked)
        return;
    // Quad i takes the vertices 6i to 6i + 5, in the order in which the nodes submitted
    // themselves.
    for (uint32_t i = 0; i < n; ++i)
        batch.m_FrameList[i]->WriteVertices(*batch.m_Buffer, i * sgBillboard::VERTICES);
    batch.m_Buffer->Unlock();
    batch.m_Locked = false;
}

void qgBillboardCtrl::Draw(const qgRenderContext& context)
{
    // Switching the control off stops only the drawing; nodes still submit themselves and Fill
    // still writes.
    if (!m_Enabled)
        return;
    for (Batch& batch : m_Batches)
    {
        if (!batch.m_Buffer || batch.m_FrameList.empty() || !Accepts(batch, context))
            continue;
        // The blend shaders keep no vertex data of their own: their Begin only counts the pass.
        shdShader& shader = *m_Shaders[batch.m_ShaderKind];
        shader.Begin(nullptr);
        shader.RenderPass(0);
        if (batch.m_Texture)
            batch.m_Texture->Activate(0);
        batch.m_Buffer->Activate(0);
        // Two triangles for each listed billboard: 51 give 102, even when the buffer has room for
        // 100 quads.
        batch.m_Buffer->Draw(0, 2 * uint32_t(batch.m_FrameList.size()));
        shader.End();
    }
}
