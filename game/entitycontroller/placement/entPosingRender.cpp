// entPosingRender: the placement preview's buffers, effects, fonts, passes, cost texts and floating costs.
#include "entPosingRender.h"

#include "cVirtualTable.h"
#include "dispDev.h"
#include "dispEffectInclude.h"
#include "entBase.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "pfEffect.h"
#include "pfRenderTypes.h"
#include "proPrototype.h"
#include "qgDrawRecord.h"
#include "qgFontDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdFXPosing.h"
#include "shdFXPosingInfluence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The settings section that LoadEffects and InitCostDisplay read the preview's texture, font
// names, cost time and cost rise from.
constexpr const char* s_Section = "POSING_RENDER";
// Direct3D 9 numbers for the render states and texture stage settings that the constructor passes
// on by value. They go to the device as they are, so they must stay equal to the API's own.
constexpr uint32_t RS_SPECULARENABLE = 29, RS_FOGENABLE = 28, RS_LIGHTING = 137, RS_COLORVERTEX = 141,
                   RS_DIFFUSEMATERIALSOURCE = 145;
constexpr uint32_t TSS_COLORARG1 = 2, TSS_COLORARG2 = 3, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5, TSS_ALPHAARG2 = 6,
                   TOP_MODULATE = 4, TA_DIFFUSE = 0, TA_TEXTURE = 2;
constexpr uint32_t s_DecalMask = 0x10101;  // position, one set of two texture coordinates: 20 bytes
constexpr uint32_t s_ColourMask = 0x10121; // position, colour, texture coordinates: 24 bytes
constexpr uint32_t s_Usage = qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY;

// The world matrix for these draws. The vertices already hold world positions, so any other matrix
// would move the preview away from the ground it marks.
const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The depth a text's shadow lies behind it.
constexpr float s_ShadowDepth = 0.01f;

// Replaces the top byte of the colour and keeps the other three: 0xFF102030 with alpha 128 gives
// 0x80102030. The clamp matters because an alpha of 300 is 0x12C, and its shift would lose the
// high bit and leave 0x2C, nearly transparent.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha)
{
    return (colour & 0x00FFFFFFu) | (std::min<uint32_t>(alpha, 255u) << 24);
}

// Copies the drawn positions into a draw record handed to the engine. The pointer advances by the
// vertex stride in bytes, so the same loop serves different vertex layouts, given the address of
// the first vertex's position. The points are copied, so the caller may clear its vertices
// afterwards.
void Record(const char* name, uint32_t type, uint32_t primitives, bool depthTest, uint32_t colour, const P3f* positions,
            uint32_t count, size_t stride)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Buffer;
    record.m_Text = name;
    record.m_Flags = type;
    record.m_Count = primitives;
    record.m_Filled = depthTest;
    record.m_Colour = colour;
    record.m_Points.reserve(count);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(positions);
    for (uint32_t i = 0; i < count; ++i, at += stride)
        record.m_Points.push_back(*reinterpret_cast<const P3f*>(at));
    engine->RecordDraw(std::move(record));
}

} // namespace

// An explicit instantiation, which emits the slot's members for pfEffect in this file, where
// pfEffect.h is included.
template class qkSharedSlot<pfEffect>;

// A triangle-list buffer of the preview that grows to the count it must hold.
struct entPosingRender::Buffer
{
    const char* m_Name = "";
    uint32_t m_Mask = 0;
    boost::shared_ptr<qgVBDx> m_Vertices;
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;

    // Filled with one lock; made again at exactly the count when too small. False when nothing can be drawn.
    bool Fill(const void* data, uint32_t count, uint32_t stride)
    {
        // The count is cleared first, so it stays 0 on each failing path and holds a number only
        // after the copy has succeeded.
        m_Count = 0;
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine == nullptr || count == 0)
            return false;
        // The buffer never shrinks. One made for 30 vertices is used again for 24 and made anew
        // for 36. A different stride also forces a new one, since the old vertices had another
        // layout.
        if (!m_Vertices || m_Capacity < count || m_Vertices->GetStride() != stride)
        {
            if (m_Vertices)
                engine->GetVBCtrl().Destroy(m_Vertices);
            m_Vertices = engine->GetVBCtrl().CreateVB(count, s_Usage, m_Mask, pfD3DPT_TRIANGLELIST);
            // The capacity follows the result of the creation. After a failure it is 0, and the
            // next call tries to create the buffer again.
            m_Capacity = m_Vertices ? count : 0;
            if (!m_Vertices)
                return false;
            m_Vertices->Unlock();
        }
        // Discarding the old contents lets the driver hand out fresh memory instead of waiting for
        // a draw that still reads the previous vertices. All of the data must therefore be written
        // again on each fill.
        void* locked = m_Vertices->Lock(0, count, qgVBDx::LOCK_DISCARD);
        if (locked == nullptr)
            return false;
        std::copy_n(static_cast<const uint8_t*>(data), size_t(count) * stride, static_cast<uint8_t*>(locked));
        m_Vertices->Unlock();
        m_Count = count;
        return true;
    }
};

// Fill copies by these sizes while the device reads by the vertex mask, so both must agree: 12
// bytes of position and 8 of texture coordinates make 20, and 4 bytes of colour bring it to 24. A
// field added to either struct needs its mask changed too.
static_assert(sizeof(entPosingRender::DecalVertex) == 20, "the decal vertices are 20 bytes");
static_assert(sizeof(entPosingRender::ColourVertex) == 24, "the ribbon and ring vertices are 24 bytes");

// Builds the buffers' descriptions and the two state sets, then the ring. The three growing
// buffers get their vertices only at their first Fill, while the ring is created here at its fixed
// size. Effects, textures and fonts come later, through LoadEffects and InitCostDisplay.
entPosingRender::entPosingRender(entPosing& posing) : m_Posing(posing)
{
    // Footprint and road have a buffer each because one frame can draw both: in mode
    // entPOSING_ENTITY the road is drawn by RenderGround and the footprint by RenderOverlay.
    m_FootprintBuffer = qkNEW(qkMEM_CAT_DEFAULT, Buffer);
    m_FootprintBuffer->m_Name = "decal";
    m_FootprintBuffer->m_Mask = s_DecalMask;
    m_RoadBuffer = qkNEW(qkMEM_CAT_DEFAULT, Buffer);
    m_RoadBuffer->m_Name = "decal";
    m_RoadBuffer->m_Mask = s_DecalMask;
    m_RibbonBuffer = qkNEW(qkMEM_CAT_DEFAULT, Buffer);
    m_RibbonBuffer->m_Name = "ribbon";
    m_RibbonBuffer->m_Mask = s_ColourMask;

    // The placement effect's states, which are also what is drawn without the effect: no depth test or
    // writes, alpha blending, no culling.
    for (shdStateSet* states : {&m_DecalStates, &m_InfluenceStates})
    {
        states->SetRenderState(pfD3DRS_ZENABLE, 0);
        states->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
        states->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
        states->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA);
        states->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA);
        states->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    }
    // The decal's vertices carry no colour, so without the effect the colour comes from the
    // texture alone.
    m_DecalStates.SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_DecalStates.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    // The influence decal: the texture tinted by the vertex colour, unlit.
    m_InfluenceStates.SetTextureStageState(0, pfD3DTSS_COLOROP, TOP_MODULATE);
    // Colour and alpha are both the product of texture and vertex colour, so the alpha given to a
    // ring or ribbon vertex fades the texture at that place.
    m_InfluenceStates.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    m_InfluenceStates.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    m_InfluenceStates.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    m_InfluenceStates.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    m_InfluenceStates.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    m_InfluenceStates.SetRenderState(RS_COLORVERTEX, 1);
    m_InfluenceStates.SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
    // These vertices have no normals, so lighting could not shade them. With it off, the vertex
    // colour reaches the texture stage unchanged.
    m_InfluenceStates.SetRenderState(RS_LIGHTING, 0);
    m_InfluenceStates.SetRenderState(RS_SPECULARENABLE, 0);
    m_InfluenceStates.SetRenderState(RS_FOGENABLE, 0);

    // Reserving the full ring size up front spares reallocations while a strip is being gathered.
    m_RingVertices.reserve(RING_VERTICES);
    CreateRingBuffer();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(this);
}

// The object leaves the engine's owner list before anything is torn down, so the engine no longer
// refers to it while its members go. Vertex buffers are returned to the engine's buffer control
// only while an engine exists; otherwise dropping the shared pointers is all that happens.
entPosingRender::~entPosingRender()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(this);
    ClearEffects();
    for (Buffer* buffer : {m_FootprintBuffer, m_RoadBuffer, m_RibbonBuffer})
    {
        if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && buffer->m_Vertices)
            engine->GetVBCtrl().Destroy(buffer->m_Vertices);
        qkDELETE(buffer);
    }
    ReleaseRingBuffer();
    if (m_SmallFont != nullptr)
        qkDELETE(m_SmallFont);
    if (m_LargeFont != nullptr)
        qkDELETE(m_LargeFont);
}

// May be called with no ring present. It also throws away ring vertices that were gathered but not
// yet flushed, since the buffer they were meant for is gone.
void entPosingRender::ReleaseRingBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_RingBuffer.Get())
        engine->GetVBCtrl().Destroy(m_RingBuffer.Get());
    m_RingBuffer.Set(boost::shared_ptr<qgVBDx>());
    m_RingWrite = 0;
    m_RingCapacity = 0;
    m_RingVertices.clear();
}

// Any earlier ring is released first, so repeated calls do not pile up buffers. Without an engine,
// or when the creation fails, the slot stays empty and the capacity 0; FlushRings then draws
// nothing and merely drops its vertices.
void entPosingRender::CreateRingBuffer()
{
    ReleaseRingBuffer();
    m_RingWrite = 0;
    m_RingCapacity = 0;
    m_RingVertices.clear();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // The ring is a triangle strip, unlike the other buffers, which are triangle lists. FlushRings
    // counts its triangles accordingly.
    const boost::shared_ptr<qgVBDx> ring =
        engine->GetVBCtrl().CreateVB(RING_VERTICES, s_Usage, s_ColourMask, pfD3DPT_TRIANGLESTRIP);
    if (!ring)
        return;
    ring->Unlock();
    m_RingBuffer.Set(ring);
    m_RingCapacity = RING_VERTICES;
}

// Null when no ring exists. The pointer is borrowed and ends with the next release of the ring, so
// it should not be kept across a device reset.
const qgVBDx* entPosingRender::GetRingBuffer() const
{
    return m_RingBuffer.Get().get();
}

// The decal object's own effect comes first and the shared slot is the fallback. The result can be
// null, which BeginEffect takes as a request for the plain states. LoadEffects and ClearEffects
// delete the object behind it, so fetch it anew for each draw.
pfEffect* entPosingRender::GetPosingEffect() const
{
    return m_DecalShader != nullptr ? m_DecalShader->GetEffect() : m_PosingEffect.Get().get();
}

// Chosen in the same way as the decal's effect. BeginEffect compares this result with the
// influence object's effect to decide whether to draw through that object.
pfEffect* entPosingRender::GetInfluenceEffect() const
{
    return m_InfluenceShader != nullptr ? m_InfluenceShader->GetEffect() : m_InfluenceEffect.Get().get();
}

void entPosingRender::OnLostDevice()
{
    ReleaseRingBuffer();
}

void entPosingRender::OnResetDevice()
{
    CreateRingBuffer();
}

// Can be called again: the old effect objects are deleted before new ones are made. The effects
// need a started engine and the effect bank, but the textures are looked up in either case, so the
// plain states can still have a texture when no effect was loaded.
void entPosingRender::LoadEffects()
{
    qgEngineDx* engine = qgEngineDx::Get();
    shdFXBank* bank = shdFXBank::Get();
    if (engine != nullptr && bank != nullptr && engine->IsStarted())
    {
        // A file that is missing leaves the effect empty: the preview is then drawn with the plain states. The
        // effects are found through the virtual file table, as the roads' are, wherever data/ keeps them. The
        // decal's effect object sets its colour, pulse, scale and matrices at each draw.
        qkDELETE(m_DecalShader);
        m_DecalShader = shdFXPosing::Create();
        if (!m_DecalShader->Load(cVirtualTable::PathOrName("Posing.fx").c_str()))
        {
            qkDELETE(m_DecalShader);
            // The pointer must become null here, because DrawDecal and GetPosingEffect take any
            // other value for a loaded effect.
            m_DecalShader = nullptr;
        }
        qkDELETE(m_InfluenceShader);
        m_InfluenceShader = shdFXPosingInfluence::Create();
        if (!m_InfluenceShader->Load(cVirtualTable::PathOrName("PosingInfluence.fx").c_str(), "road_influence.tga"))
        {
            qkDELETE(m_InfluenceShader);
            m_InfluenceShader = nullptr;
        }
    }
    cVirtualTable* files = cVirtualTable::Get();
    // The slot is set even when the file is not found or no engine exists. A failed load thus
    // empties the slot instead of leaving the previous texture in it, and BeginEffect then binds
    // no texture.
    auto load = [engine, files](qkSharedSlot<qgTextureDx>& slot, const char* name) {
        boost::shared_ptr<qgTextureDx> texture;
        const qkString* path = files != nullptr ? files->Find(name) : nullptr;
        if (engine != nullptr && path != nullptr)
            engine->GetTextureCtrl().LoadTexture(texture, *path, 0);
        slot.Set(texture);
    };
    load(m_InfluenceTexture, "road_influence.tga");
    // The default name stays in force when there are no settings or the lookup does not succeed.
    qkString name = "Water_grayscale.tga";
    if (qkINI* settings = fwkGetGlobalSettings();
        settings != nullptr && settings->GetValue(s_Section, "Posing_Texture", name.c_str()))
        name = settings->GetCurrentValue();
    load(m_PosingTexture, name.c_str());
}

// Reads the fonts' names and the motion of the floating costs, then creates both fonts. On a
// repeated call the old fonts are deleted first. A font that cannot be made is reported and left
// null, and DrawShadowedText then skips its texts, so the placement goes on without them.
void entPosingRender::InitCostDisplay()
{
    qkString fonts[2] = {"Comic_Sans_MS_Gras_22.fnt", "Comic_Sans_MS_Gras_26.fnt"};
    if (qkINI* settings = fwkGetGlobalSettings())
    {
        if (settings->GetValue(s_Section, "FontName", fonts[0].c_str()))
            fonts[0] = settings->GetCurrentValue();
        if (settings->GetValue(s_Section, "LargeFontName", fonts[1].c_str()))
            fonts[1] = settings->GetCurrentValue();
        // The time is in the unit FrameTime returns, and the largest shift is in screen pixels.
        // Without settings both members keep the values they had.
        m_DisplayCostTime = settings->GetFloat(s_Section, "Display_Cost_Time", 2.0f);
        m_DisplayMaxDecal = settings->GetFloat(s_Section, "Display_Max_Decal", 150.0f);
    }
    // A time of 0 or less would divide by zero when the costs age: such a cost leaves at once.
    if (!(m_DisplayCostTime > 0.0f))
        m_DisplayCostTime = 0.0f;
    cVirtualTable* files = cVirtualTable::Get();
    qgFontDx** slots[2] = {&m_SmallFont, &m_LargeFont};
    for (int i = 0; i < 2; ++i)
    {
        if (*slots[i] != nullptr)
            qkDELETE(*slots[i]);
        *slots[i] = nullptr;
        const qkString* path = files != nullptr ? files->Find(fonts[i]) : nullptr;
        if (path != nullptr)
            *slots[i] = qgFontDx::Create(path->c_str(), 256, 1, 3);
        if (*slots[i] == nullptr)
            qkREPORT(-1, "Can't find posing Font");
    }
}

// Sets each pointer to null after its deletion, so LoadEffects can follow, and the destructor can
// call this again after an earlier clearing.
void entPosingRender::ClearEffects()
{
    qkDELETE(m_DecalShader);
    m_DecalShader = nullptr;
    qkDELETE(m_InfluenceShader);
    m_InfluenceShader = nullptr;
    m_PosingEffect.Set(boost::shared_ptr<pfEffect>());
    m_InfluenceEffect.Set(boost::shared_ptr<pfEffect>());
    m_InfluenceTexture.Set(boost::shared_ptr<qgTextureDx>());
    m_PosingTexture.Set(boost::shared_ptr<qgTextureDx>());
}

// Turns a world point into pixels through the view and projection matrices. On an 800 by 600
// screen, clip.x / w = 0.5 gives x = 600, and clip.y / w = 0.5 gives y = 150, as y runs downwards.
// Points beyond the screen's edges still return true. After false, x and y must not be used.
bool entPosingRender::Project(const P3f& world, float& x, float& y)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    const P4f eye = qmTransformVector4(P4f(world.x, world.y, world.z, 1.0f), engine->GetViewMatrix());
    const P4f clip = qmTransformVector4(eye, engine->GetProjectionMatrix());
    // A point at or behind the eye has no usable w, and dividing by it would mirror the point or
    // blow it up. The negated test also rejects a w that is not a number.
    if (!(clip.w > 1e-6f))
        return false;
    x = (clip.x / clip.w * 0.5f + 0.5f) * float(engine->GetWidth());
    y = (0.5f - clip.y / clip.w * 0.5f) * float(engine->GetHeight());
    return std::isfinite(x) && std::isfinite(y);
}

// The point is projected once, here, so the text keeps its place on the screen even if the camera
// moves later. Costs of 0, below 0 or not a number are dropped, as are points that cannot be
// projected.
void entPosingRender::AddFloatingCost(float cost, const P3f& worldPoint)
{
    if (!(cost > 0.0f))
        return;
    FloatingCost record;
    record.m_Cost = cost;
    if (!Project(worldPoint, record.m_X, record.m_Y))
        return;
    m_FloatingCosts.push_back(record);
}

// Gives the time since the caller's previous call: last = 1000 and now = 1040 give 0.04. A
// negative last marks a first call, and it yields 0, as does a clock that has run backwards.
// RenderGround and Render each keep their own last; with a shared one, the second in a frame would
// measure almost nothing. A fixed frame time of 0 or more replaces the clock.
float entPosingRender::FrameTime(int64_t& last)
{
    if (m_FixedFrameTime >= 0.0f)
        return m_FixedFrameTime;
    const genModuleChrono* chrono = genModuleChrono::Get();
    const int64_t now = chrono != nullptr ? chrono->GetGameModeTime() : 0;
    const int64_t frame = last >= 0 && now >= last ? now - last : 0;
    last = now;
    return float(frame) * 0.001f;
}

// Prepares one draw in one of three ways: through the influence object, through a plain effect's
// first pass, or with the states and the texture at stage 0. The engine must exist, which the
// callers check. Each call needs an EndEffect with the same effect after the draw.
void entPosingRender::BeginEffect(pfEffect* effect, const shdStateSet& states, bool depthTest)
{
    qgEngineDx* engine = qgEngineDx::Get();
    engine->SetWorldMatrix(s_Identity);
    // The state set turns the depth test off, so a caller's wish for it has to be applied
    // afterwards.
    engine->GetDispDev().ApplyStateSet(states);
    if (depthTest)
        engine->SetRenderState(pfD3DRS_ZENABLE, 1);
    // The rings and ribbons take the roads' reach texture, with their effect or with its plain states.
    const bool influence = &states == &m_InfluenceStates;
    // The texture follows from the address of the state set, so callers must pass the member
    // itself; a copy of the influence states would get the decal's texture.
    const qgTextureDx* chosen = influence ? m_InfluenceTexture.Get().get() : m_PosingTexture.Get().get();
    const void* texture = chosen != nullptr ? chosen->GetD3DTexture() : nullptr;
    // The rings and ribbons draw through the influence effect's object, which sets its matrices, lift and texture.
    if (influence && m_InfluenceShader != nullptr && effect == m_InfluenceShader->GetEffect())
    {
        m_InfluenceShader->SetParameters();
        if (m_InfluenceShader->Begin(nullptr) && m_InfluenceShader->BeginPass(0))
        {
            // Set again inside the pass, since beginning the pass may apply the effect's own depth
            // state over the one set above.
            if (depthTest)
                engine->SetRenderState(pfD3DRS_ZENABLE, 1);
            // Tells EndEffect that the influence object holds the open pass, so that it closes
            // that object and not the bare effect.
            m_InfluenceInPass = true;
            return;
        }
        m_InfluenceShader->End();
    }
    // 0xFFFF0101 is how Direct3D writes pixel shader version 1.1. Cards below it get the plain
    // states.
    if (effect != nullptr && engine->GetPixelShaderVersion() >= 0xFFFF0101u)
    {
        uint32_t passes = 0;
        effect->Begin(&passes, 0);
        // The texture goes to whichever of these parameters the effect has. This precedes
        // BeginPass, which is when the effect's parameters reach the device.
        for (const char* name : {"Tex0", "Tex1", "Tex"})
            if (pfEffectHandle handle = effect->GetParameterByName(nullptr, name))
                effect->SetTexture(handle, texture);
        effect->BeginPass(0);
        return;
    }
    engine->SetTexture(0, texture);
}

// Closes whatever BeginEffect opened and unbinds the texture, so that later draws do not inherit
// it. Render states are not put back here, so the next draw has to set its own.
void entPosingRender::EndEffect(pfEffect* effect)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_InfluenceInPass && m_InfluenceShader != nullptr)
    {
        m_InfluenceInPass = false;
        m_InfluenceShader->EndPass();
        m_InfluenceShader->End();
        engine->SetTexture(0, nullptr);
        return;
    }
    if (effect != nullptr && effect->IsInPass())
    {
        effect->EndPass();
        effect->End();
    }
    engine->SetTexture(0, nullptr);
}

// Fills the buffer, then tries the decal object and falls back to BeginEffect and EndEffect. The
// buffer is filled before the choice, so both ways draw the same vertices. Either way the draw is
// recorded once, with colour 0.
void entPosingRender::DrawDecal(Buffer& buffer, const qkVector<DecalVertex>& vertices, bool depthTest)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || vertices.size() < 3)
        return;
    // Only whole triangles are drawn: of 32 vertices, 30 are kept.
    const uint32_t count = uint32_t(vertices.size() - vertices.size() % 3);
    if (!buffer.Fill(vertices.data(), count, sizeof(DecalVertex)))
        return;
    if (m_DecalShader != nullptr && DrawDecalWithShader(buffer, count, depthTest))
    {
        Record(buffer.m_Name, pfD3DPT_TRIANGLELIST, count / 3, depthTest, 0, &vertices[0].m_Position, count,
               sizeof(DecalVertex));
        return;
    }
    pfEffect* effect = GetPosingEffect();
    BeginEffect(effect, m_DecalStates, depthTest);
    buffer.m_Vertices->Activate(0);
    buffer.m_Vertices->Draw(0, count / 3);
    EndEffect(effect);
    Record(buffer.m_Name, pfD3DPT_TRIANGLELIST, count / 3, depthTest, 0, &vertices[0].m_Position, count,
           sizeof(DecalVertex));
}

// Draws the filled buffer once for each pass of the effect. It returns false only when the effect
// cannot begin, before anything is drawn, so DrawDecal's fallback cannot draw the decal twice.
bool entPosingRender::DrawDecalWithShader(Buffer& buffer, uint32_t count, bool depthTest)
{
    qgEngineDx* engine = qgEngineDx::Get();
    shdFXPosing& decal = *m_DecalShader;
    // The placement's state chooses the colour; a plainly valid placement pulses with the renderer's phase.
    shdPosingState state;
    state.m_bValid = m_Posing.m_Valid;
    state.m_bSoftError = m_Posing.m_bSoftError;
    state.m_nMode = m_Posing.m_Mode;
    state.m_fPhase = m_Phase;
    engine->SetWorldMatrix(s_Identity);
    const qgTextureDx* texture = m_PosingTexture.Get().get();
    decal.SetTextures(texture, texture);
    decal.SetParameters(state);
    if (!decal.Begin(nullptr))
        return false;
    for (uint32_t pass = 0; pass < decal.GetEffectPassCount(); ++pass)
    {
        if (!decal.BeginPass(pass))
            continue;
        // Set after BeginPass, which may have applied the pass's own depth state.
        if (depthTest)
            engine->SetRenderState(pfD3DRS_ZENABLE, 1);
        buffer.m_Vertices->Activate(0);
        buffer.m_Vertices->Draw(0, count / 3);
        decal.EndPass();
    }
    decal.End();
    return true;
}

// Draws the decals that lie on the ground without a depth test. The entity's footprint is not
// among them: RenderOverlay draws it later, with the test.
void entPosingRender::RenderGround()
{
    if (!m_Enabled)
        return;
    // The phase advances before the early return below, so the pulse keeps running while no
    // placement is shown. Past 1 it starts again at 0 and the excess is dropped: 0.98 plus 0.04
    // gives 0, not 0.02.
    m_Phase += FrameTime(m_LastGroundTime);
    if (m_Phase > 1.0f)
        m_Phase = 0.0f;
    const entPosing& posing = m_Posing;
    if (!posing.m_Active || !posing.m_Moved || posing.m_AnchorsHidden || !posing.NeedsDisplay())
        return;
    switch (posing.m_Mode)
    {
    case entPOSING_ENTITY:
    case entPOSING_ROAD:
        BuildRoadDecal(false);
        DrawDecal(*m_RoadBuffer, m_DecalVertices, false);
        break;
    case entPOSING_CARPET:
    case entPOSING_HOUSING_BLOCK:
        BuildPolygonDecal();
        DrawDecal(*m_FootprintBuffer, m_DecalVertices, false);
        break;
    case entPOSING_TERRAIN:
    case entPOSING_ENTITY_AT_ONCE:
        BuildFootprintDecal();
        DrawDecal(*m_FootprintBuffer, m_DecalVertices, false);
        break;
    default:
        break;
    }
}

// The frame time is taken once and given to both steps, since a second FrameTime call with the
// same last would return about 0. Floating costs are drawn whether or not a placement is active,
// so they finish their rise after the placement has ended.
void entPosingRender::Render()
{
    if (!m_Enabled)
        return;
    const float frame = FrameTime(m_LastOverlayTime);
    RenderOverlay(frame);
    DrawFloatingCosts(frame);
}

// Draws what the current mode needs over the scene, then its costs. The bounding boxes come first
// because their switch does not depend on a placement.
void entPosingRender::RenderOverlay(float frame)
{
    if (entPosing::s_DrawGabarit)
        DrawGabarits();
    const entPosing& posing = m_Posing;
    if (!posing.m_Active || !posing.m_Moved || posing.m_AnchorsHidden || !posing.NeedsDisplay())
    {
        // The selected entity's ring appears only when no placement is in view. An active
        // placement that merely needs no display gets neither preview nor ring.
        if (!posing.m_Active || !posing.m_Moved || posing.m_AnchorsHidden)
            DrawSelectedRing();
        return;
    }
    // The ghost's position is preferred to the placement's own, so the rings are centred on the
    // model when there is one.
    const P3f centre = posing.m_Ghost != nullptr ? posing.m_Ghost->GetPosition() : posing.m_Position;
    switch (posing.m_Mode)
    {
    case entPOSING_ENTITY:
        BuildFootprintDecal();
        DrawDecal(*m_FootprintBuffer, m_DecalVertices, true);
        DrawInfluenceRings(posing.m_Prototype, centre, true);
        break;
    case entPOSING_BRIDGE:
        BuildRoadDecal(true);
        DrawDecal(*m_RoadBuffer, m_DecalVertices, false);
        break;
    case entPOSING_CARPET:
        if (posing.m_PointCount > 0)
            DrawPolygonRibbon();
        break;
    case entPOSING_BORDER:
        DrawBorderRibbon();
        break;
    case entPOSING_RESOURCE:
        DrawResourceCircle();
        break;
    case entPOSING_CARPET_FIELD:
        BuildPolygonDecal();
        DrawDecal(*m_FootprintBuffer, m_DecalVertices, true);
        DrawInfluenceRings(posing.m_Prototype, centre, true);
        break;
    default:
        break;
    }
    // Costs normally need a prototype; the district, drag and road modes show theirs without one.
    if (posing.m_Prototype != nullptr || posing.m_Mode == entPOSING_DISTRICT || posing.m_Mode == entPOSING_DRAG ||
        posing.m_Mode == entPOSING_ROAD)
        DrawCostTexts(frame);
    if (posing.m_Mode == entPOSING_CARPET)
        DrawInfluenceRings(posing.m_Prototype, centre, true);
}

// Draws the text twice, the shadow one pixel right and down at twice the text's depth and half its
// alpha: an alpha of 255 gives the shadow 127. A centred text is measured first, so a width of 80
// moves it 40 pixels left. A missing font or an empty text draws nothing.
void entPosingRender::DrawShadowedText(qgFontDx* font, float x, float y, uint32_t colour, const char* text,
                                       bool centred)
{
    if (font == nullptr || text == nullptr || text[0] == 0)
        return;
    if (centred)
    {
        uint32_t extent[2] = {0, 0};
        font->GetTextExtent(text, extent, 0, 0xFFFFFFFFu);
        x -= float(extent[0]) * 0.5f;
    }
    const uint32_t shadow = WithAlpha(SHADOW_COLOUR, (colour >> 24) / 2);
    font->DrawTxt(x + 1.0f, y + 1.0f, s_ShadowDepth * 2.0f, shadow, text, 0);
    font->DrawTxt(x, y, s_ShadowDepth, colour, text, 0);
}

// Shows the single costs, unless the placement is free, then the total, then the error message. A
// point that cannot be projected drops its own text and leaves the others.
void entPosingRender::DrawCostTexts(float frame)
{
    const entPosing& posing = m_Posing;
    char text[64];
    float x = 0.0f, y = 0.0f;
    if (!posing.m_Free)
    {
        const qkVector<entPosingCostItem>* lists[2] = {&posing.m_CostItems, &posing.m_CostItems2};
        for (int list = 0; list < 2; ++list)
            for (const entPosingCostItem& item : *lists[list])
            {
                if (!Project(item.m_Position, x, y))
                    continue;
                // Each item shows its cost truncated, the total its rounded whole.
                std::snprintf(text, sizeof(text), "%d", int32_t(item.m_Cost));
                // An invalid placement turns every item to the error colour; otherwise the colour
                // tells which of the two lists the item came from.
                const uint32_t colour = !posing.m_Valid ? ERROR_COLOUR : list == 0 ? FREE_COST_COLOUR : ITEM_COLOUR;
                DrawShadowedText(m_SmallFont, x, y, colour, text, false);
            }
    }
    if (posing.m_Cost != 0.0f && Project(posing.m_CostPosition, x, y))
    {
        std::snprintf(text, sizeof(text), "%d -", int32_t(posing.m_Cost));
        uint32_t colour = ERROR_COLOUR;
        if (posing.m_Valid)
            colour =
                posing.m_Mode == entPOSING_DISTRICT || posing.m_Mode == entPOSING_DRAG ? FREE_COST_COLOUR : COST_COLOUR;
        DrawShadowedText(m_LargeFont, x, y, colour, text, true);
    }
    if (!posing.m_Valid || posing.m_ErrorShown)
    {
        // The fade grows while a message is due and falls back to 0 once the placement is valid
        // and shows no error, so the next message fades in from the start.
        m_ErrorFade = std::min(ERROR_FADE_MAX, m_ErrorFade + frame);
        qkUniString error;
        posing.GetCurrentErrorText(error);
        const qkString narrow = qkToNarrow(error);
        // The message is anchored 1000 units above the placement and then moved 25 pixels down the
        // screen.
        const P3f above(posing.m_Position.x, posing.m_Position.y, posing.m_Position.z + 1000.0f);
        if (m_SmallFont != nullptr && !narrow.IsEmpty() && Project(above, x, y))
        {
            uint32_t extent[2] = {0, 0};
            m_SmallFont->GetTextExtent(narrow.c_str(), extent, 0, 0xFFFFFFFFu);
            // The factor makes the fade complete after 0.3: at 0.15 the message has half of its
            // colour's alpha. The alpha is capped at 255 below, so a longer time cannot overflow
            // it.
            const float fade = m_ErrorFade * 3.3333333f;
            const uint32_t alpha = uint32_t(std::min(255.0f, float(MESSAGE_COLOUR >> 24) * fade));
            const float left = x - float(extent[0]) * 0.5f;
            const float top = y + 25.0f;
            // The backing reaches 2 pixels past the text on each side, hence 4 more in width and
            // height. Its depth of 0.03 puts it behind the shadow at 0.02 and the text at 0.01.
            if (qgEngineDx* engine = qgEngineDx::Get())
                engine->DrawRect(int32_t(left) - 2, int32_t(top) - 2, int32_t(extent[0]) + 4, int32_t(extent[1]) + 4,
                                 WithAlpha(SHADOW_COLOUR, alpha / 2), s_ShadowDepth * 3.0f);
            DrawShadowedText(m_SmallFont, left, top, WithAlpha(MESSAGE_COLOUR, alpha), narrow.c_str(), false);
        }
    }
    else
        m_ErrorFade = 0.0f;
}

void entPosingRender::DrawFloatingCosts(float frame)
{
    char text[64];
    size_t kept = 0;
    for (size_t i = 0; i < m_FloatingCosts.size(); ++i)
    {
        FloatingCost record = m_FloatingCosts[i];
        record.m_Age += frame;
        if (record.m_Age > m_DisplayCostTime)
            continue;
        // Living costs are moved to the front in their old order. The write index never passes the
        // read index, so no unread record is overwritten, and the resize below cuts off the
        // expired rest.
        m_FloatingCosts[kept++] = record;
        const float share = m_DisplayCostTime > 0.0f ? record.m_Age / m_DisplayCostTime : 1.0f;
        std::snprintf(text, sizeof(text), "%d -", int32_t(record.m_Cost));
        const uint32_t alpha = uint32_t(std::max(0.0f, 255.0f - 255.0f * share));
        DrawShadowedText(m_LargeFont, record.m_X, record.m_Y - m_DisplayMaxDecal * share, WithAlpha(COST_COLOUR, alpha),
                         text, true);
    }
    m_FloatingCosts.resize(kept);
}

// Draws the gathered vertices as one continuous strip and empties the list, even when nothing
// could be drawn, so that no ring leaks into the next one. The buffer was made for RING_VERTICES
// vertices, which is the most the list may hold here.
void entPosingRender::FlushRings()
{
    const uint32_t count = uint32_t(m_RingVertices.size());
    qgEngineDx* engine = qgEngineDx::Get();
    qgVBDx* ring = m_RingBuffer.Get().get();
    if (engine != nullptr && ring != nullptr && count >= 3)
    {
        void* locked = ring->Lock(0, count, qgVBDx::LOCK_DISCARD);
        if (locked != nullptr)
        {
            std::copy_n(reinterpret_cast<const uint8_t*>(m_RingVertices.data()), size_t(count) * sizeof(ColourVertex),
                        static_cast<uint8_t*>(locked));
            ring->Unlock();
            pfEffect* effect = GetInfluenceEffect();
            BeginEffect(effect, m_InfluenceStates, false);
            ring->Activate(0);
            // In a strip each vertex after the first two adds a triangle, so 66 vertices make 64.
            ring->Draw(0, count - 2);
            EndEffect(effect);
            qgDrawRecord record;
            record.m_Kind = qgDrawRecord::Kind_Buffer;
            record.m_Text = "ring";
            record.m_Flags = pfD3DPT_TRIANGLESTRIP;
            record.m_Count = count - 2;
            record.m_Colour = m_RingVertices[0].m_Colour;
            record.m_Points.reserve(count);
            for (const ColourVertex& vertex : m_RingVertices)
                record.m_Points.push_back(vertex.m_Position);
            engine->RecordDraw(std::move(record));
        }
    }
    m_RingVertices.clear();
    m_RingWrite = 0;
}

// The ribbon counterpart of FlushRings, but as a triangle list in a buffer that grows, so its
// length has no fixed limit. Fewer than 3 vertices, or a failed fill, drop the ribbon undrawn.
void entPosingRender::DrawRibbon()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    pfEffect* effect = GetInfluenceEffect();
    const uint32_t count = uint32_t(m_RibbonVertices.size());
    if (count < 3 || !m_RibbonBuffer->Fill(m_RibbonVertices.data(), count, sizeof(ColourVertex)))
    {
        m_RibbonVertices.clear();
        return;
    }
    BeginEffect(effect, m_InfluenceStates, false);
    m_RibbonBuffer->m_Vertices->Activate(0);
    m_RibbonBuffer->m_Vertices->Draw(0, count / 3);
    EndEffect(effect);
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Buffer;
    record.m_Text = "ribbon";
    record.m_Flags = pfD3DPT_TRIANGLELIST;
    record.m_Count = count / 3;
    // The first vertex's colour stands for the whole ribbon in the record.
    record.m_Colour = m_RibbonVertices[0].m_Colour;
    for (const ColourVertex& vertex : m_RibbonVertices)
        record.m_Points.push_back(vertex.m_Position);
    engine->RecordDraw(std::move(record));
    // Cleared only after the record has copied the positions; the next ribbon starts from an empty
    // list.
    m_RibbonVertices.clear();
}
