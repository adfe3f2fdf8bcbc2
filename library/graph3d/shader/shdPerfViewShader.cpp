// shdPerfViewShader: the performance view's override shader, which paints objects by their drawing cost.
#include "shdPerfViewShader.h"

#include "pfRenderTypes.h"
#include "qgColorType.h"
#include "qgDXTCoder.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkString.h"
#include "shdPass.h"
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"

#include <algorithm>
#include <cstring>

namespace {

// Direct3D 9 state numbers and values, as the raw setters of shdPass take them.
constexpr uint32_t RS_FILLMODE = 8, RS_CULLMODE = 22, RS_ALPHABLENDENABLE = 27, RS_TEXTUREFACTOR = 60,
                   RS_LIGHTING = 137;
constexpr uint32_t TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5;
constexpr uint32_t TOP_SELECTARG1 = 2, TA_TEXTURE = 2, TA_TFACTOR = 3;
constexpr uint32_t FILL_WIREFRAME = 2, FILL_SOLID = 3, CULL_NONE = 1, CULL_CW = 2;
// Opaque colours as 0xAARRGGBB, equal to the legend colours in the setting classes.
constexpr uint32_t PURPLE = 0xFFFF00FF, RED = 0xFFFF0000, ORANGE = 0xFFFF8000, YELLOW = 0xFFFFFF00, GREEN = 0xFF00FF00,
                   BLUE = 0xFF0000FF;
// The delta texture's levels go up to 15.
constexpr uint32_t s_DeltaLevels = 16;

// Stage 0 passes its first argument through unchanged for both colour and alpha, so the object's
// own material and lighting do not show. With TA_TFACTOR every pixel gets the texture factor; with
// TA_TEXTURE it gets the texel of the texture bound at stage 0.
boost::shared_ptr<shdPass> MakeSelectPass(uint32_t argument)
{
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    pass->SetTextureStageState(0, TSS_COLORARG1, argument);
    pass->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    pass->SetTextureStageState(0, TSS_ALPHAARG1, argument);
    return pass;
}

uint32_t PowerOfTwoAtLeast(uint32_t value)
{
    uint32_t power = 1;
    // 300 gives 512, 512 stays 512, and 0 or 1 gives 1. The second test ends the loop at the top
    // bit, where one more shift would make the power 0 and the loop endless.
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

// Fills one mip level with a colour, as DXT1: nothing for a level the texture lacks; levels of 4 x 4 or less
// keep their content.
void FillLevel(qgTextureDx& texture, uint32_t level, uint32_t colour)
{
    // Callers may run past the end of the chain; MakeDeltaTexture depends on this.
    if (level >= texture.GetLevelCount())
        return;
    const uint32_t width = std::max(1u, texture.GetWidth() >> level);
    const uint32_t height = std::max(1u, texture.GetHeight() >> level);
    // For a 1024 x 1024 texture, level 7 (8 x 8) is the last one filled and level 8 (4 x 4) is
    // skipped.
    if (width <= 4 || height <= 4)
        return;
    // One block of the colour, coded once: every block of the level is the same.
    uint32_t pixels[16];
    std::fill(pixels, pixels + 16, colour);
    // DXT1 packs 4 x 4 pixels into 8 bytes.
    uint8_t block[8];
    qgDXTCoder::EncodeBlock(pfD3DFMT_DXT1, reinterpret_cast<const uint8_t*>(pixels), block);
    qgSurface surface;
    if (!surface.Create(width, height, pfD3DFMT_DXT1))
        return;
    for (size_t offset = 0; offset + sizeof block <= surface.GetSize(); offset += sizeof block)
        std::memcpy(surface.GetData() + offset, block, sizeof block);
    texture.WriteLevel(level, surface);
}

// The named texture from the texture manager; made (then true) as a DXT1 texture of the size and all its
// levels when it does not exist.
bool FindOrCreate(boost::shared_ptr<qgTextureDx>& texture, const qkString& name, uint32_t width, uint32_t height,
                  uint32_t colourType, uint32_t levels)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Cleared first, so that without an engine the caller is left with an empty reference rather
    // than an old texture.
    texture.reset();
    if (engine == nullptr)
        return false;
    qgTextureCtrl& textures = engine->GetTextureCtrl();
    texture = textures.Find(name);
    // False means there is nothing to fill: the texture was found, or it could not be made. The
    // reference tells the two apart, empty only in the second case.
    if (texture)
        return false;
    textures.CreateTexture(texture, name, width, height, colourType, levels, false);
    return bool(texture);
}

} // namespace

// Indexed by the number of draw calls minus one: one call is green, five pink, six or more purple.
const uint32_t shdPerfViewShader::s_CallColours[COLOUR_PASSES] = {GREEN, YELLOW, ORANGE, RED, 0xFFFF0080, PURPLE};

shdPerfViewShader::shdPerfViewShader()
{
    for (uint32_t i = 0; i < COLOUR_PASSES; ++i)
    {
        m_ColourPasses[i] = MakeSelectPass(TA_TFACTOR);
        m_ColourPasses[i]->SetRenderState(RS_TEXTUREFACTOR, s_CallColours[i]);
    }
    // White wires, drawn as the second pass over the draw-count colour.
    m_WirePass = MakeSelectPass(TA_TFACTOR);
    m_WirePass->SetRenderState(RS_TEXTUREFACTOR, 0xFFFFFFFF);
    m_WirePass->SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    m_OptimalPass = MakeSelectPass(TA_TEXTURE);
    // The mip colours have to reach the screen unshaded to be compared with the legend.
    m_OptimalPass->SetRenderState(RS_LIGHTING, 0);
    m_DeltaPass = MakeSelectPass(TA_TEXTURE);
    m_DeltaPass->SetRenderState(RS_LIGHTING, 0);
    // Only the fixed states are settled here. RenderPass rewrites the cull mode, fill mode and
    // texture factor before each use, from the wireframe setting.
    m_WireframePass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    m_WireframePass->ResetTexCoordIndices();
    m_WireframePass->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_WireframePass->SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    m_WireframePass->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    m_WireframePass->SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    m_WireframePass->SetRenderState(RS_ALPHABLENDENABLE, 0);
    m_WireframePass->SetRenderState(RS_TEXTUREFACTOR, 0xFFFFFFFF);
    m_WireframePass->SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    m_WireframePass->SetRenderState(RS_LIGHTING, 0);
}

shdPerfViewShader::~shdPerfViewShader() = default;

void shdPerfViewShader::ApplySetting(const qgRenderAttribute* attribute)
{
    // A missing attribute leaves the value last applied in force.
    if (attribute == nullptr)
        return;
    // The kind alone decides the cast, so each kind number must belong to exactly one setting
    // class.
    switch (attribute->GetKind())
    {
    case shdPerfViewEnable::KIND:
        m_Enabled = static_cast<const shdPerfViewEnable*>(attribute)->m_Enabled;
        break;
    case shdPerfViewBatchSize::KIND:
        m_MaxBatchSize = static_cast<const shdPerfViewBatchSize*>(attribute)->m_MaxBatchSize;
        break;
    case shdPerfViewDrawCount::KIND:
        m_DrawCountMode = static_cast<const shdPerfViewDrawCount*>(attribute)->m_Mode;
        m_DrawCount = static_cast<const shdPerfViewDrawCount*>(attribute)->m_Count;
        break;
    case shdPerfViewOptimalSize::KIND:
        m_OptimalSizeMode = static_cast<const shdPerfViewOptimalSize*>(attribute)->m_Mode;
        break;
    case shdPerfViewDeltaTexture::KIND:
        m_DeltaMode = static_cast<const shdPerfViewDeltaTexture*>(attribute)->m_Mode;
        break;
    case shdPerfViewWireframe::KIND:
        // The pointer is kept, not the values: the setting object has to live as long as this
        // shader draws with it, and changes to it show at the next pass.
        m_Wireframe = static_cast<const shdPerfViewWireframe*>(attribute);
        break;
    default:
        break;
    }
}

void shdPerfViewShader::ApplySettings(const qgRenderContext& context)
{
    // Relies on the kinds being consecutive, with the switch first and the wireframe last; a new
    // setting outside that range would not be picked up.
    for (uint32_t kind = shdPerfViewEnable::KIND; kind <= uint32_t(shdPerfViewWireframe::KIND); ++kind)
        ApplySetting(context.GetAttribute(kind));
}

// The switch alone does not make the view active; one of the four painting modes must be on too.
// The batch size does not count as a mode.
bool shdPerfViewShader::IsActive() const
{
    return m_Enabled &&
           (m_DrawCountMode || m_OptimalSizeMode || m_DeltaMode || (m_Wireframe != nullptr && m_Wireframe->m_Enabled));
}

// The result is the number of passes, and RenderPass has to know what to draw for each index below
// it: two for colour plus wires or filled wireframe, otherwise one.
uint32_t shdPerfViewShader::Begin(qgRenderContext* context)
{
    shdShader::Begin(context);
    if (m_DrawCountMode)
        return 2;
    if (m_Wireframe != nullptr && m_Wireframe->m_Enabled && m_Wireframe->m_Filled)
        return 2;
    return 1;
}

// One mode wins when several are on: draw count, then optimal size, then delta texture, then
// wireframe. With none of them the base shader draws.
bool shdPerfViewShader::RenderPass(uint32_t index) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (IsActive() && engine != nullptr)
        engine->SetWorldMatrix(engine->GetWorldMatrix(), true);
    if (m_DrawCountMode)
    {
        if (index == 0)
        {
            // A count of 0 (or below) paints as 6 and more.
            const uint32_t pass = m_DrawCount >= 1 ? std::min(uint32_t(m_DrawCount) - 1, COLOUR_PASSES - 1) : 5;
            // Three calls give index 2, orange; nine give min(8, 5) = 5, purple.
            m_ColourPasses[pass]->Activate();
            return true;
        }
        if (index == 1)
        {
            m_WirePass->Activate();
            return true;
        }
        return false;
    }
    if (m_OptimalSizeMode)
    {
        m_OptimalPass->Activate();
        // Made at the first draw that needs it, since creation requires a running engine, and kept
        // afterwards. If it could not be made, the next pass tries again.
        if (!m_OptimalTexture)
            MakeOptimalTexture();
        // Bound at stage 0, the stage whose texture the pass selects.
        if (m_OptimalTexture)
            m_OptimalTexture->Activate(0);
        return true;
    }
    if (m_DeltaMode)
    {
        m_DeltaPass->Activate();
        if (!m_DeltaTexture)
            MakeDeltaTexture();
        if (m_DeltaTexture)
            m_DeltaTexture->Activate(0);
        return true;
    }
    if (m_Wireframe == nullptr || !m_Wireframe->m_Enabled)
        return shdShader::RenderPass(index);
    // One pass object serves both the fill and the wires, so each branch sets the fill mode and
    // the colour again; otherwise the values of the previous draw would remain.
    shdPass& pass = *m_WireframePass;
    pass.SetRenderState(RS_CULLMODE, m_Wireframe->m_DoubleSided ? CULL_NONE : CULL_CW);
    if (!m_Wireframe->m_Filled)
    {
        pass.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
        pass.SetRenderState(RS_TEXTUREFACTOR, m_Wireframe->m_WireColour.m_Value);
    }
    else if (index == 0)
    {
        pass.SetRenderState(RS_FILLMODE, FILL_SOLID);
        pass.SetRenderState(RS_TEXTUREFACTOR, m_Wireframe->m_BackColour.m_Value);
    }
    else if (index == 1)
    {
        pass.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
        pass.SetRenderState(RS_TEXTUREFACTOR, m_Wireframe->m_WireColour.m_Value);
    }
    pass.Activate();
    return true;
}

void shdPerfViewShader::SetTextureSize(uint32_t width, uint32_t height)
{
    m_TextureWidth = width;
    m_TextureHeight = height;
}

// Gives the size of the texture to make and the rounded size it is named after. 256 x 256 is named
// 256 x 256 and made 512 x 512; 1024 x 512 keeps its size, because both sides must be at most 512
// to be doubled. Neither side may be 0, as the subtraction would wrap; MakeDeltaTexture handles
// that case before calling.
void shdPerfViewShader::GetDeltaTexture(uint32_t width, uint32_t height, uint32_t& deltaWidth, uint32_t& deltaHeight,
                                        uint32_t& nameWidth, uint32_t& nameHeight)
{
    nameWidth = PowerOfTwoAtLeast(width - 1);
    nameHeight = PowerOfTwoAtLeast(height - 1);
    const bool doubled = nameWidth <= 512 && nameHeight <= 512;
    deltaWidth = doubled ? 2 * nameWidth : nameWidth;
    deltaHeight = doubled ? 2 * nameHeight : nameHeight;
}

void shdPerfViewShader::MakeOptimalTexture() const
{
    // Level n measures 1024 >> n, so the order must follow the legend: purple for 1024, red for
    // 512, down to blue for 32 at level 5.
    static const uint32_t s_Levels[] = {PURPLE, RED, ORANGE, YELLOW, GREEN, BLUE};
    // A texture found under this name was filled when it was made, so it is used as it is.
    if (!FindOrCreate(m_OptimalTexture, qkString("OptimalTex"), 1024, 1024, qgColorTypeOfFormat(pfD3DFMT_DXT1), 0))
        return;
    for (uint32_t level = 0; level < std::size(s_Levels); ++level)
        FillLevel(*m_OptimalTexture, level, s_Levels[level]);
}

void shdPerfViewShader::MakeDeltaTexture() const
{
    if (m_TextureWidth == 0 || m_TextureHeight == 0)
    {
        // No size known: the plain grey 4 x 4.
        if (!FindOrCreate(m_DeltaTexture, qkString("DefaultDelta"), 4, 4, qgColorTypeOfFormat(pfD3DFMT_A8R8G8B8), 1))
            return;
        // Written directly, because FillLevel codes DXT1 and skips levels this small.
        qgSurface grey;
        if (!grey.Create(4, 4, pfD3DFMT_A8R8G8B8))
            return;
        std::fill(reinterpret_cast<uint32_t*>(grey.GetData()), reinterpret_cast<uint32_t*>(grey.GetData()) + 16,
                  0xFF808080u);
        m_DeltaTexture->WriteLevel(0, grey);
        return;
    }
    uint32_t width = 0, height = 0, nameWidth = 0, nameHeight = 0;
    GetDeltaTexture(m_TextureWidth, m_TextureHeight, width, height, nameWidth, nameHeight);
    qkString name;
    // Named after the rounded size, so all objects whose textures round to the same size share one
    // texture.
    name.Sprintf("DeltaTex%dx%d", int(nameWidth), int(nameHeight));
    if (!FindOrCreate(m_DeltaTexture, name, width, height, qgColorTypeOfFormat(pfD3DFMT_DXT1), 0))
        return;
    // Doubled: level 0 is blue (bigger than needed); then green, yellow, orange and red for the rest.
    static const uint32_t s_Sequence[] = {GREEN, YELLOW, ORANGE};
    // A 256 x 256 object gets a 512 chain: level 0 blue, level 1 (256) green, level 2 (128)
    // yellow, level 3 (64) orange, and red from level 4. Without doubling, green is level 0. Green
    // thus lies on the level of the object's own size.
    uint32_t level = 0;
    if (width != nameWidth)
        FillLevel(*m_DeltaTexture, level++, BLUE);
    // The step counts from the green level whether or not a blue one came before it. Levels beyond
    // the chain are ignored by FillLevel.
    for (uint32_t step = 0; level < s_DeltaLevels; ++level, ++step)
        FillLevel(*m_DeltaTexture, level, step < std::size(s_Sequence) ? s_Sequence[step] : RED);
}
