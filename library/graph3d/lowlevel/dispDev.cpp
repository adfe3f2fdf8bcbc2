// dispDev: the device state cache, its defaults, flush and state sets, fog and clip planes, the stacks, the
// frame's lights and buffer creation.
#include "dispDev.h"

#include "FXStateManager.h"
#include "dispEffectInclude.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgViewPort.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "qmPlane.h"
#include "shdStateSet.h"

#include <algorithm>
#include <cstring>

namespace {

// Sends a state only when it differs from the mirror, and marks its group in m_Dirty so that the
// next Flush compares just the marked groups with the defaults. A pass enters through
// ApplyStateSet, which flushes and then sends the set's entries through the same setters that
// serve immediate changes. ResetStates has to run first, because it makes device, mirror and
// defaults agree. Lights have their own cycle: ResetLights empties the frame's lists and AddLight
// refills them, while a device index stays with its light until it is released. s_Current links
// the static entry points and the light release hook to the wrapper made last.
dispDev* s_Current = nullptr;

// Copies the bit pattern, because float states travel in 32-bit integers: 1.0f becomes 0x3F800000,
// where a cast would give 1.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Sixteen consecutive states share one bit: state 28 gives 28 >> 4 = 1, so bit 1. The highest
// state used here, 209, lands in bit 13, well inside the 32-bit mask.
constexpr uint32_t RenderGroup(uint32_t state)
{
    return 1u << (state >> 4);
}
// Two consecutive states share one bit: 2 and 3 give bit 1, and 32 gives bit 16.
constexpr uint32_t StageGroup(uint32_t state)
{
    return 1u << (state >> 1);
}
// Each sampler state has a bit of its own, so a marked bit names exactly one state.
constexpr uint32_t SamplerGroup(uint32_t state)
{
    return 1u << state;
}

// The render states the flush puts back, in their groups' order. Ambient (139), the clip-plane switch (152)
// and the fog values (34, 36 to 38) have owners of their own and are not among them.
const uint8_t s_RestoredRender[] = {
    7,   8,   9,   14,  15,                                                    // group 0
    16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,                      // group 1
    35,                                                                        // group 2
    48,  52,  53,  54,  55,  56,  57,  58,  59,  60,                           // group 3
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 140, 141, 142, 143,      // group 8
    145, 146, 147, 148, 151, 154, 155, 156, 157, 158, 159,                     // group 9
    160, 161, 162, 163, 165, 166, 167, 168, 170, 171, 172, 173, 174, 175,      // group 10
    176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, // group 11
    192, 193, 194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,      // group 12
    208, 209,                                                                  // group 13
};
// Flush walks this list for each stage with a marked group. A state missing from it keeps its last
// value from pass to pass.
const uint8_t s_RestoredStage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32};
// The level-of-detail bias (8) is not put back.
const uint8_t s_RestoredSampler[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};

// A plain function, because the light class takes a function pointer without an object; it finds
// the wrapper through s_Current and does nothing when none lives.
void ReleaseHook(lgtLightMdl* light)
{
    if (s_Current != nullptr)
        s_Current->ForgetLight(light);
}

} // namespace

// Stages are capped at 8 because the mask layout depends on it: index 0 is for render states, 1 to
// 8 for stages and 9 to 16 for samplers, which fills the 17 masks.
dispDev::dispDev(pfRenderDevice& device, uint32_t stages) : m_Device(device), m_Stages(std::min(stages, 8u))
{
    // Room for one entry per device index, so a frame that adds each light once never makes this
    // list grow.
    m_SwitchedOn.reserve(MaxLights);
    ResetStates();
    // ResetStates does not touch lights, so they are switched off here; that matches m_LightSlots
    // and m_SwitchedOn, which both start empty.
    for (uint32_t i = 0; i < MaxLights; ++i)
        m_Device.LightEnable(i, false);
    m_StateManager = std::make_unique<FXStateManager>(*this);
    m_EffectInclude = std::make_unique<dispEffectInclude>();
    s_Current = this;
    lgtLightMdl::SetReleaseHook(&ReleaseHook);
}

dispDev::~dispDev()
{
    // When a newer wrapper has already taken over s_Current and the hook, the older one must leave
    // both alone, or lights would stop reporting their release to the live one.
    if (s_Current == this)
    {
        s_Current = nullptr;
        lgtLightMdl::SetReleaseHook(nullptr);
    }
    // Lights that outlive the wrapper hold no device index any more.
    for (lgtLightMdl* light : m_DeviceLights)
        light->SetDeviceLightIndex(-1);
}

dispDev* dispDev::GetCurrent()
{
    return s_Current;
}

// The reference follows the live wrapper: it is valid only while that wrapper lives, and its
// content may cover fewer than 8 stages.
const qgStateImage& dispDev::GetDefaultImage()
{
    if (s_Current != nullptr)
        return s_Current->m_Defaults;
    // Built once, on the first call made without a wrapper, and kept for the rest of the program.
    static const qgStateImage s_Standard = [] {
        qgStateImage image;
        FillDefaults(image, 8);
        return image;
    }();
    return s_Standard;
}

// Only writes the image and sends nothing, which is why it also serves GetDefaultImage when there
// is no device.
void dispDev::FillDefaults(qgStateImage& image, uint32_t stages)
{
    // Starts from a new image, so entries not assigned below, including those of stages at or past
    // the count, hold what its constructor gives them and nothing from an earlier fill.
    image = qgStateImage();
    uint32_t* r = image.m_Render;
    r[7] = 1;
    r[8] = 3;
    r[9] = 2;
    r[14] = 1;
    r[15] = 0;
    r[16] = 0;
    r[19] = 2;
    r[20] = 1;
    r[22] = 2;
    r[23] = 4;
    r[24] = 8;
    r[25] = 7;
    r[26] = 1;
    r[27] = 1;
    r[28] = 0;
    r[29] = 1;
    r[34] = 0xFFFF0000;
    r[35] = 0;
    r[36] = Bits(100.0f);
    r[37] = Bits(1000.0f);
    r[38] = Bits(1.0f);
    r[48] = 0;
    r[52] = 0;
    r[53] = r[54] = r[55] = 1;
    r[56] = 8;
    r[57] = 0;
    r[58] = r[59] = r[60] = 0xFFFFFFFF;
    for (uint32_t s = 128; s <= 135; ++s)
        r[s] = 0;
    r[136] = 1;
    r[137] = 1;
    r[139] = 0;
    r[140] = 3;
    r[141] = r[142] = r[143] = 1;
    r[145] = r[146] = r[147] = r[148] = 0;
    r[151] = 0;
    r[152] = 0;
    r[154] = Bits(1.0f);
    r[155] = 0;
    r[156] = 0;
    r[157] = 0;
    r[158] = Bits(64.0f);
    r[159] = 0;
    r[160] = 0;
    r[161] = 1;
    r[162] = 0xFFFFFFFF;
    r[163] = 0;
    r[165] = 0;
    r[166] = Bits(64.0f);
    r[167] = 0;
    r[168] = 15;
    r[170] = 0;
    r[171] = 1;
    r[172] = 3;
    r[173] = 1;
    r[174] = 0;
    r[175] = 0;
    r[176] = 0;
    r[178] = Bits(1.0f);
    r[179] = Bits(1.0f);
    r[180] = 0;
    r[181] = 0;
    r[182] = Bits(1.0f);
    r[183] = 0;
    r[184] = 0;
    r[185] = 0;
    r[186] = r[187] = r[188] = 1;
    r[189] = 8;
    r[190] = r[191] = r[192] = 15;
    r[193] = 0xFFFFFFFF;
    r[194] = 0;
    r[195] = 0;
    for (uint32_t s = 198; s <= 205; ++s)
        r[s] = 0;
    r[206] = 0;
    r[207] = 2;
    r[208] = 1;
    r[209] = 1;
    for (uint32_t i = 0; i < stages; ++i)
    {
        uint32_t* t = image.m_Stage[i];
        // Stage 0 starts with 4 in state 1 and 2 in state 4; the later stages have 1 in both.
        t[1] = i == 0 ? 4 : 1;
        t[4] = i == 0 ? 2 : 1;
        t[2] = 2;
        t[3] = 0;
        t[5] = 2;
        t[6] = 0;
        t[7] = t[8] = t[9] = t[10] = 0;
        // The default of state 11 is the stage's own number, so stage 3 starts with 3 and the
        // value cannot be shared between stages.
        t[11] = i;
        t[22] = 0;
        t[23] = 0;
        t[24] = 0;
        t[26] = 1;
        t[27] = 1;
        t[28] = 1;
        uint32_t* s = image.m_Sampler[i];
        s[1] = s[2] = s[3] = 1;
        s[4] = 0;
        s[5] = 2;
        s[6] = 2;
        s[7] = 1;
        s[8] = 0;
        s[9] = 0;
        s[10] = 1;
        s[11] = 0;
        s[12] = 0;
        s[13] = 256;
    }
}

// The render states that the defaults set, in the order they are sent.
void dispDev::ResetStates()
{
    // Filled before anything is sent, since the loops below read their values from m_Defaults.
    FillDefaults(m_Defaults, m_Stages);
    static const uint8_t s_Sent[] = {
        7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,  36,  37,  38,
        48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 139,
        140, 141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165,
        166, 167, 168, 170, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188,
        189, 190, 191, 192, 193, 194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
    // Goes straight to the device rather than through SendRenderState: the mirror may not describe
    // the device yet, and a comparison with it could drop a needed send.
    for (uint8_t state : s_Sent)
        m_Device.SetRenderState(state, m_Defaults.m_Render[state]);
    static const uint8_t s_StageSent[] = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28};
    static const uint8_t s_SamplerSent[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (uint32_t i = 0; i < m_Stages; ++i)
    {
        for (uint8_t state : s_StageSent)
            m_Device.SetTextureStageState(i, state, m_Defaults.m_Stage[i][state]);
        for (uint8_t state : s_SamplerSent)
            m_Device.SetSamplerState(i, state, m_Defaults.m_Sampler[i][state]);
    }
    // The mirror may take the defaults only now that the sends are done. From here on an equal
    // value is taken as already on the device.
    m_Mirror = m_Defaults;
    // With every group marked, the next Flush compares all restorable states, but it sends only
    // those that have left their defaults since this reset.
    std::fill(std::begin(m_Dirty), std::end(m_Dirty), 0xFFFFFFFFu);
    m_Device.SetSoftwareVertexProcessing(false);
}

// The one path by which a render state changes outside the reset and the restore loop. It indexes
// the mirror without a check, so the state must already be within the table. The group is marked
// even when the new value is the default; Flush then finds it equal and sends nothing.
void dispDev::SendRenderState(uint32_t state, uint32_t value)
{
    if (m_Mirror.m_Render[state] == value)
        return;
    m_Device.SetRenderState(state, value);
    m_Mirror.m_Render[state] = value;
    m_Dirty[0] |= RenderGroup(state);
}

// Works in two steps: the mask picks the groups and the mirror picks the states in them. If a pass
// changed state 7 from 1 to 0, group 0 is marked, states 7, 8, 9, 14 and 15 are compared, and only
// 7 is sent back as 1.
void dispDev::Flush()
{
    const uint32_t renderMask = m_Dirty[0];
    if (renderMask != 0)
        for (uint8_t state : s_RestoredRender)
            if ((renderMask & RenderGroup(state)) != 0 && m_Mirror.m_Render[state] != m_Defaults.m_Render[state])
            {
                m_Device.SetRenderState(state, m_Defaults.m_Render[state]);
                m_Mirror.m_Render[state] = m_Defaults.m_Render[state];
            }
    for (uint32_t stage = 0; stage < m_Stages; ++stage)
    {
        // Stage masks start at 1, after the render mask. An unmarked stage is skipped without
        // comparing any of its states.
        const uint32_t mask = m_Dirty[1 + stage];
        if (mask == 0)
            continue;
        uint32_t* mirror = m_Mirror.m_Stage[stage];
        const uint32_t* defaults = m_Defaults.m_Stage[stage];
        for (uint8_t state : s_RestoredStage)
            if ((mask & StageGroup(state)) != 0 && mirror[state] != defaults[state])
            {
                m_Device.SetTextureStageState(stage, state, defaults[state]);
                mirror[state] = defaults[state];
            }
    }
    for (uint32_t sampler = 0; sampler < m_Stages; ++sampler)
    {
        // Sampler masks start at 9, after the eight stage masks, even when fewer stages are
        // tracked.
        const uint32_t mask = m_Dirty[9 + sampler];
        if (mask == 0)
            continue;
        uint32_t* mirror = m_Mirror.m_Sampler[sampler];
        const uint32_t* defaults = m_Defaults.m_Sampler[sampler];
        for (uint8_t state : s_RestoredSampler)
            if ((mask & SamplerGroup(state)) != 0 && mirror[state] != defaults[state])
            {
                m_Device.SetSamplerState(sampler, state, defaults[state]);
                mirror[state] = defaults[state];
            }
    }
    // The scene fog's values; FOGENABLE is only ever switched off here, a pass that wants fog sets it.
    if (m_SceneFog.m_Enable)
    {
        // These go through the mirror, so a fog that has not changed since the last flush costs no
        // device call.
        SendRenderState(RS_FOGSTART, Bits(m_SceneFog.m_Start));
        SendRenderState(RS_FOGEND, Bits(m_SceneFog.m_End));
        SendRenderState(RS_FOGCOLOR, m_SceneFog.m_Color);
        SendRenderState(RS_FOGDENSITY, Bits(m_SceneFog.m_Density));
    }
    else if (m_Mirror.m_Render[RS_FOGENABLE] != 0)
        SendRenderState(RS_FOGENABLE, 0);
    // Cleared last, because the fog sends above mark their groups again. A changed sampler state 8
    // loses its mark here too, but its value stays in the mirror, so setting the same value again
    // still sends nothing.
    std::fill(std::begin(m_Dirty), std::end(m_Dirty), 0u);
}

// The restorable states end up as the defaults plus this set's entries, whatever the previous pass
// left. If two passes in a row both want state 7 at 0, the flush first sends 1 and the set then
// sends 0. Immediate changes meant for a pass have to follow this call, as the flush undoes
// earlier ones.
void dispDev::ApplyStateSet(const shdStateSet& set)
{
    Flush();
    for (const shdStateSet::RenderEntry& e : set.GetRenderStates())
        SendRenderState(e.m_State, e.m_Value);
    for (const shdStateSet::StageEntry& e : set.GetTextureStageStates())
        SetTextureStageState(e.m_Stage, e.m_State, e.m_Value);
    for (const shdStateSet::StageEntry& e : set.GetSamplerStates())
        SetSamplerState(e.m_Stage, e.m_State, e.m_Value);
}

void dispDev::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    // The check comes before the reference below is formed, since stage and state index the mirror
    // directly.
    if (!qgStateImage::IsStageState(stage, state))
    {
        qkREPORT(qkERR_FAILED, "dispDev: texture stage %u state %u is beyond the table", stage, state);
        return;
    }
    uint32_t& mirror = m_Mirror.m_Stage[stage][state];
    if (mirror == value)
        return;
    m_Device.SetTextureStageState(stage, state, value);
    mirror = value;
    m_Dirty[1 + stage] |= StageGroup(state);
}

// Not every change made here is undone by a flush: ambient (139) and the clip-plane switch (152)
// are marked with their groups but are not in the restored list, so they stay until set again.
void dispDev::SetRenderState(uint32_t state, uint32_t value)
{
    if (!qgStateImage::IsRenderState(state))
    {
        qkREPORT(qkERR_FAILED, "dispDev: render state %u is beyond the table", state);
        return;
    }
    SendRenderState(state, value);
}

// State 8 is mirrored and marked here, yet Flush leaves it, so its value carries over to later
// passes.
void dispDev::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
{
    if (!qgStateImage::IsSamplerState(sampler, state))
    {
        qkREPORT(qkERR_FAILED, "dispDev: sampler %u state %u is beyond the table", sampler, state);
        return;
    }
    uint32_t& mirror = m_Mirror.m_Sampler[sampler][state];
    if (mirror == value)
        return;
    m_Device.SetSamplerState(sampler, state, value);
    mirror = value;
    m_Dirty[9 + sampler] |= SamplerGroup(state);
}

// Only stores the values. The device sees them at the next flush, so a change made after a pass's
// ApplyStateSet shows from the following pass on.
void dispDev::SetFog(const qgFog& fog)
{
    m_SceneFog = fog;
}

void dispDev::SetClipPlane(uint32_t index, const float* plane4, const qmMatrix* matrix)
{
    // A null plane is refused with the same report as an index out of range. The limit of 32 also
    // keeps the shift below within the 32-bit mask.
    if (index >= 32 || plane4 == nullptr)
    {
        qkREPORT(qkERR_FAILED, "dispDev: clip plane %u is beyond the device's 32", index);
        return;
    }
    qmPlane plane(plane4[0], plane4[1], plane4[2], plane4[3]);
    if (matrix != nullptr)
    {
        // The result goes into a separate plane, so the transform does not read its input while
        // writing over it; the caller's four floats stay as they were.
        qmPlane transformed;
        qmPlane::Transform(transformed, *matrix, plane);
        plane = transformed;
    }
    // The value replaces the whole switch rather than adding a bit: index 3 sends 8, which turns
    // off a plane enabled before. It stays on through later flushes until DisableClipPlanes.
    SendRenderState(RS_CLIPPLANEENABLE, 1u << index);
    const float sent[4] = {plane.x, plane.y, plane.z, plane.w};
    // The mirror holds no plane coefficients, so they are sent on every call, even when unchanged.
    m_Device.SetClipPlane(index, sent);
}

void dispDev::DisableClipPlanes()
{
    SendRenderState(RS_CLIPPLANEENABLE, 0);
}

// Reads the device rather than the mirror and unpacks alpha, red, green and blue from the top byte
// down, scaling by about 1/255. For 0xFF804020 the result is about 0.502, 0.251, 0.125 and 1.
void dispDev::GetAmbient(float* rgba) const
{
    const uint32_t ambient = m_Device.GetRenderState(RS_AMBIENT);
    rgba[0] = float((ambient >> 16) & 0xFF) * 0.003921569f;
    rgba[1] = float((ambient >> 8) & 0xFF) * 0.003921569f;
    rgba[2] = float(ambient & 0xFF) * 0.003921569f;
    rgba[3] = float(ambient >> 24) * 0.003921569f;
}

void dispDev::SetViewPort(const qgViewPort& viewport)
{
    // The initialiser goes by position, so this order has to match the device structure's fields:
    // X, Y, Width, Height, MinZ, MaxZ.
    const pfD3DVIEWPORT9 v{viewport.m_X,      viewport.m_Y,    viewport.m_Width,
                           viewport.m_Height, viewport.m_MinZ, viewport.m_MaxZ};
    m_Device.SetViewport(v);
}

void dispDev::GetViewPort(qgViewPort& viewport) const
{
    pfD3DVIEWPORT9 v;
    m_Device.GetViewport(v);
    viewport.m_X = v.X;
    viewport.m_Y = v.Y;
    viewport.m_Width = v.Width;
    viewport.m_Height = v.Height;
    viewport.m_MinZ = v.MinZ;
    viewport.m_MaxZ = v.MaxZ;
}

// The device's current viewport is saved before the new one is set. A null argument only saves,
// leaving the viewport in place for the caller to change.
void dispDev::PushViewPort(const qgViewPort* viewport)
{
    pfD3DVIEWPORT9 v;
    m_Device.GetViewport(v);
    m_ViewPorts.push_back(v);
    if (viewport != nullptr)
        SetViewPort(*viewport);
}

void dispDev::PopViewPort()
{
    if (m_ViewPorts.empty())
    {
        qkREPORT(qkERR_FAILED, "dispDev: PopViewPort on an empty stack");
        return;
    }
    m_Device.SetViewport(m_ViewPorts.back());
    m_ViewPorts.pop_back();
}

// One stack serves all target indices and does not record which one was pushed. Pops must name the
// indices in reverse: after pushing 0 and then 1, pop 1 and then 0.
void dispDev::PushRenderTarget(uint32_t index)
{
    pfRenderSurface* surface = nullptr;
    m_Device.GetRenderTarget(index, surface);
    m_RenderTargets.push_back(surface);
}

void dispDev::PopRenderTarget(uint32_t index)
{
    if (m_RenderTargets.empty())
    {
        qkREPORT(qkERR_FAILED, "dispDev: PopRenderTarget on an empty stack");
        return;
    }
    m_Device.SetRenderTarget(index, m_RenderTargets.back());
    m_RenderTargets.pop_back();
}

// A null surface is pushed too, so each push still has its matching pop.
void dispDev::PushDepthStencil()
{
    pfRenderSurface* surface = nullptr;
    m_Device.GetDepthStencilSurface(surface);
    m_DepthStencils.push_back(surface);
}

void dispDev::PopDepthStencil()
{
    if (m_DepthStencils.empty())
    {
        qkREPORT(qkERR_FAILED, "dispDev: PopDepthStencil on an empty stack");
        return;
    }
    m_Device.SetDepthStencilSurface(m_DepthStencils.back());
    m_DepthStencils.pop_back();
}

// The saved value is the device's own. The new one goes through SendRenderState, so the mirror
// follows, and a null colour saves without changing anything.
void dispDev::PushAmbient(const uint32_t* colour)
{
    m_Ambients.push_back(m_Device.GetRenderState(RS_AMBIENT));
    if (colour != nullptr)
        SendRenderState(RS_AMBIENT, *colour);
}

void dispDev::PopAmbient()
{
    if (m_Ambients.empty())
    {
        qkREPORT(qkERR_FAILED, "dispDev: PopAmbient on an empty stack");
        return;
    }
    // Also sent through the mirror: when the ambient has not changed since the push, nothing
    // reaches the device.
    SendRenderState(RS_AMBIENT, m_Ambients.back());
    m_Ambients.pop_back();
}

uint32_t dispDev::GetDepthStencilColorType() const
{
    pfRenderSurface* surface = nullptr;
    m_Device.GetDepthStencilSurface(surface);
    // Tested before the description is read, since there is no surface to ask when none is bound.
    if (surface == nullptr)
        return 0;
    pfD3DSURFACE_DESC desc;
    surface->GetDesc(desc);
    return qgColorTypeOfFormat(desc.Format);
}

// Scans from 0, so a released index is reused before higher ones. The light is described on the
// device at once, so the index does not keep the description of its previous owner.
int32_t dispDev::AllocateLightIndex(const lgtLightMdl& light)
{
    for (uint32_t i = 0; i < MaxLights; ++i)
        if (!m_LightSlots.test(i))
        {
            m_LightSlots.set(i);
            pfD3DLIGHT9 description;
            light.FillDeviceLight(description);
            m_Device.SetLight(i, description);
            return int32_t(i);
        }
    return -1;
}

// Emission and shadow casting are tested separately, so a light that does not emit can still join
// the shadow casters. An emitting light joins the lit list whatever its type, and then at most one
// of the device and shader lists.
void dispDev::AddLight(lgtLightMdl* light, bool enableOnDevice)
{
    if (light == nullptr)
        return;
    if (light->IsEmitting())
    {
        m_LitLights.push_back(light);
        const int32_t type = light->GetType();
        if (lgtLightMdl::IsDeviceType(type))
        {
            // An index given in an earlier frame is kept, as ResetLights does not release it; only
            // a light without one searches for a free slot.
            if (light->GetDeviceLightIndex() < 0)
                light->SetDeviceLightIndex(AllocateLightIndex(*light));
            const int32_t index = light->GetDeviceLightIndex();
            if (index < 0)
            {
                // Every device index is taken: this light is not sent rather than borrowing another's.
                if (!m_ReportedFull)
                    qkREPORT(qkERR_WARNING, "dispDev: all %u device lights are taken; a light is not sent", MaxLights);
                // Limits the warning to one until an index is released. The light stays in the lit
                // list but does not enter the device list.
                m_ReportedFull = true;
            }
            else
            {
                if (enableOnDevice)
                    m_Device.LightEnable(uint32_t(index), true);
                // Recorded even when enableOnDevice is false, so ResetLights(true) switches this
                // index off in either case.
                m_SwitchedOn.push_back(uint32_t(index));
                // An unchanged light is not described again; the mark is cleared only after the
                // new description has been sent.
                if (light->IsChanged())
                {
                    pfD3DLIGHT9 description;
                    light->FillDeviceLight(description);
                    m_Device.SetLight(uint32_t(index), description);
                    light->ClearChanged();
                }
                m_DeviceLights.push_back(light);
            }
        }
        else if (type == lgtLightMdl::ShaderOnly)
            m_ShaderLights.push_back(light);
    }
    if (light->IsCastingShadow())
        m_ShadowCasters.push_back(light);
}

// Empties the lists but keeps the lights' indices. With disableOnDevice false, the lights stay on
// at the device and the record of them is dropped, so a later reset will not switch them off.
void dispDev::ResetLights(bool disableOnDevice)
{
    if (disableOnDevice)
        for (uint32_t index : m_SwitchedOn)
            m_Device.LightEnable(index, false);
    m_SwitchedOn.clear();
    m_LitLights.clear();
    m_DeviceLights.clear();
    m_ShaderLights.clear();
    m_ShadowCasters.clear();
}

// A negative index, which a light without a slot holds, is ignored. The device light is switched
// off before its slot is freed, so the next owner starts disabled, and clearing m_ReportedFull
// lets a new shortage be reported.
void dispDev::ReleaseLightIndex(int32_t index)
{
    if (index < 0 || uint32_t(index) >= MaxLights)
        return;
    m_Device.LightEnable(uint32_t(index), false);
    m_LightSlots.reset(uint32_t(index));
    m_ReportedFull = false;
}

// Runs while the light still exists, since its index is read here. Erasing removes each
// occurrence, so a light added twice leaves no stale pointer in the frame's lists.
void dispDev::ForgetLight(lgtLightMdl* light)
{
    for (qkVector<lgtLightMdl*>* list : {&m_LitLights, &m_DeviceLights, &m_ShaderLights, &m_ShadowCasters})
        std::erase(*list, light);
    const int32_t index = light->GetDeviceLightIndex();
    if (index >= 0)
    {
        // Must leave the record as well: the index can go to another light in the same frame, and
        // a leftover entry would stand for the wrong one.
        std::erase(m_SwitchedOn, uint32_t(index));
        ReleaseLightIndex(index);
        light->SetDeviceLightIndex(-1);
    }
}

// The flag does not count nesting: a second BeginScene is ignored, and the first EndScene closes
// the scene.
void dispDev::BeginScene()
{
    if (m_InScene)
        return;
    m_Device.BeginScene();
    m_InScene = true;
}

void dispDev::EndScene()
{
    if (!m_InScene)
        return;
    m_Device.EndScene();
    m_InScene = false;
}

// Hands back the device's result code unchanged; the wrapper keeps no record of the buffer, and
// the same holds for index buffers.
int32_t dispDev::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                    pfRenderBuffer*& buffer)
{
    return m_Device.CreateVertexBuffer(length, usage, fvf, pool, buffer);
}

int32_t dispDev::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                   pfRenderBuffer*& buffer)
{
    return m_Device.CreateIndexBuffer(length, usage, format, pool, buffer);
}
