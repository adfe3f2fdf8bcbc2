// qoGraphicCtrl: the graphic bank's lookups, frames and textures, and the batched quads of the overlay.
#include "qoGraphicCtrl.h"

#include "dispDev.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "shdBank.h"
#include "shdPass.h"
#include "shdShader.h"

#include <algorithm>
#include <cmath>

namespace {

// Direct3D 9 state numbers and values of the overlay shader's pass.
constexpr uint32_t RS_ALPHATESTENABLE = 15, RS_ALPHAREF = 24, RS_ALPHAFUNC = 25, RS_CULLMODE = 22,
                   RS_ALPHABLENDENABLE = 27;
constexpr uint32_t BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6, CMP_GREATEREQUAL = 7, CULL_NONE = 1;
constexpr uint32_t TOP_SELECTARG1 = 2, TOP_MODULATE = 4, TA_DIFFUSE = 0, TA_TEXTURE = 2;
constexpr uint32_t SAMP_MAGFILTER = 5, SAMP_MINFILTER = 6, SAMP_MIPFILTER = 7, FILTER_POINT = 1, FILTER_LINEAR = 2;
constexpr uint32_t SAMP_ADDRESSU = 1, SAMP_ADDRESSV = 2, ADDRESS_CLAMP = 3;

// The quad renderer's hook inside the frame: the pictures and texts written so far are drawn before its draw.
void DrawPendingOf(void* user)
{
    static_cast<qoGraphicCtrl*>(user)->DrawPending();
}

} // namespace

qoGraphicCtrl::MissingGraphicHook qoGraphicCtrl::s_MissingGraphic = nullptr;

qoGraphicCtrl::qoGraphicCtrl()
{
    Clear();
}

qoGraphicCtrl::~qoGraphicCtrl()
{
    LetGoOfQuadRenderer();
    Clear();
    ReleaseVertexBuffer();
    m_BatchTexture.reset();
    m_Shader.reset();
}

void qoGraphicCtrl::ReleaseVertexBuffer()
{
    if (m_Buffer && m_Write != nullptr)
        m_Buffer->Unlock();
    m_Write = nullptr;
    // The engine's bank holds every buffer it made: the one given up leaves it too.
    if (m_Buffer)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_Buffer);
    m_Buffer.reset();
}

void qoGraphicCtrl::Clear()
{
    for (qoGraphicEntry* entry : m_Entries)
        qkDELETE(entry);
    m_Entries.clear();
    m_Names.Clear();
}

void qoGraphicCtrl::Append(qoGraphicEntry* entry, const qkString& name)
{
    entry->m_Index = static_cast<int32_t>(m_Entries.size());
    m_Entries.push_back(entry);
    if (auto* node = m_Names.FindOrInsert(name))
        node->m_Value = entry->m_Index;
}

int32_t qoGraphicCtrl::AddGraphicFromFile(const qkString& name, const qoWidget* widget)
{
    auto* entry = qkNEW(qkMEM_CAT_DEFAULT, qoGraphicEntry);
    entry->m_FileName = name;
    entry->m_X = entry->m_Y = 0;
    qgImageInfo info;
    // A file that cannot be read gives a graphic of no size, which draws nothing.
    if (!qgUtils::GetImageInfo(name.c_str(), info))
        info = qgImageInfo();
    entry->m_Width = static_cast<int32_t>(std::min<uint32_t>(info.m_Width, 0x7FFFFFFF));
    entry->m_Height = static_cast<int32_t>(std::min<uint32_t>(info.m_Height, 0x7FFFFFFF));
    if (widget != nullptr && widget->GetType() == qoWidget::Type_Button)
    {
        entry->m_FrameCount = 8;
        entry->m_SkipMask = 239;
    }
    Append(entry, name);
    return entry->m_Index;
}

int32_t qoGraphicCtrl::FindGraphic(const char* name) const
{
    if (name == nullptr || m_Entries.empty())
        return -1;
    qkString key(name);
    key.MakeUpper();
    const auto* node = m_Names.Find(key);
    return node != nullptr ? node->m_Value : -1;
}

void qoGraphicCtrl::GetGraphicName(int32_t index, qkString& name) const
{
    for (const auto& node : m_Names)
        if (node.m_Value == index)
        {
            name = node.m_Key;
            return;
        }
    name.Free();
}

qoGraphicEntry* qoGraphicCtrl::GetGraphic(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size())
        return nullptr;
    return m_Entries[static_cast<size_t>(index)];
}

const qoSceneGraphDesc* qoGraphicCtrl::FindSceneGraph(const char* name) const
{
    qkString key(name);
    key.MakeUpper();
    const auto* node = m_SceneGraphs.Find(key);
    return node != nullptr ? &node->m_Value : nullptr;
}

bool qoGraphicCtrl::HasFrame(uint32_t index, uint32_t frame) const
{
    if (index == s_None || frame == s_None)
        return false;
    const qoGraphicEntry* entry = GetGraphic(static_cast<int32_t>(index));
    const uint32_t mask = entry != nullptr ? entry->m_SkipMask : 0;
    return (mask & (1u << (frame % 32))) == 0;
}

uint32_t qoGraphicCtrl::GetFrameSlot(const qoGraphicEntry& entry, uint32_t frame)
{
    if (frame >= entry.m_FrameCount || (entry.m_SkipMask & (1u << (frame % 32))) != 0)
        return 0;
    uint32_t slot = 0;
    for (uint32_t i = 0; i < frame; ++i)
        if ((entry.m_SkipMask & (1u << (i % 32))) == 0)
            ++slot;
    return slot;
}

uint32_t qoGraphicCtrl::GetDrawnFrame(const qoGraphicEntry& entry, uint32_t frame)
{
    const auto present = [&entry](uint32_t n) { return (entry.m_SkipMask & (1u << (n % 32))) == 0; };
    if (frame < entry.m_FrameCount && present(frame))
        return frame;
    for (uint32_t n = 0; n < entry.m_FrameCount; ++n)
        if (present(n))
            return n;
    return 0;
}

float qoGraphicCtrl::ImageWidth(const qoGraphicEntry& entry)
{
    if (entry.m_ImageWidth != 0)
        return static_cast<float>(entry.m_ImageWidth);
    return entry.m_Texture ? static_cast<float>(entry.m_Texture->GetWidth()) : 0.0f;
}

float qoGraphicCtrl::ImageHeight(const qoGraphicEntry& entry)
{
    if (entry.m_ImageHeight != 0)
        return static_cast<float>(entry.m_ImageHeight);
    return entry.m_Texture ? static_cast<float>(entry.m_Texture->GetHeight()) : 0.0f;
}

bool qoGraphicCtrl::HasPage(const qoGraphicEntry& entry, uint32_t frame)
{
    if (entry.m_FrameRects.empty())
        return false;
    const uint32_t slot = GetFrameSlot(entry, frame);
    return slot < entry.m_PageTextures.size() && entry.m_PageTextures[slot];
}

void qoGraphicCtrl::GetFrameRect(const qoGraphicEntry& entry, uint32_t frame, qoRect& rect) const
{
    WalkFrameRect(entry, frame, ImageWidth(entry), rect);
}

void qoGraphicCtrl::WalkFrameRect(const qoGraphicEntry& entry, uint32_t frame, float imageWidth, qoRect& rect)
{
    float x = static_cast<float>(entry.m_X), y = static_cast<float>(entry.m_Y);
    const float width = static_cast<float>(entry.m_Width), height = static_cast<float>(entry.m_Height);
    // Frames past the mask's 32 bits repeat it; the walk stops there, as no strip is longer.
    const uint32_t last = std::min<uint32_t>(frame, 1024);
    for (uint32_t i = 0; i < last; ++i)
    {
        if ((entry.m_SkipMask & (1u << (i % 32))) != 0)
            continue;
        x += width;
        if (imageWidth > 0.0f && x + width > imageWidth)
        {
            x = 0.0f;
            y += height;
        }
    }
    rect = {x, y, width, height};
}

void qoGraphicCtrl::LoadTexture(int32_t index)
{
    qoGraphicEntry* entry = GetGraphic(index);
    qgEngineDx* engine = qgEngineDx::Get();
    if (entry == nullptr || engine == nullptr)
        return;
    qgTextureCtrl& textures = engine->GetTextureCtrl();
    textures.PushLoadOptions();
    textures.SetSizeScale(1.0f);
    textures.SetColorDepth(2);
    // One level, as the pages have: a picture drawn smaller than its frame shows the same texels either way.
    textures.GetTexture(entry->m_Texture, entry->m_FileName, 1, false);
    textures.PopLoadOptions();
    qgImageInfo info;
    if (qgUtils::GetImageInfo(entry->m_FileName.c_str(), info))
    {
        entry->m_ImageWidth = info.m_Width;
        entry->m_ImageHeight = info.m_Height;
    }
}

void qoGraphicCtrl::ReleaseTexture(int32_t index)
{
    qoGraphicEntry* entry = GetGraphic(index);
    if (entry == nullptr || !entry->m_Texture)
        return;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().Unregister(entry->m_Texture);
    entry->m_Texture.reset();
}

void qoGraphicCtrl::DrawGraphic(const qoRect& rect, float depth, uint32_t index, uint32_t frame, uint32_t color,
                                const qoRotation* rotation)
{
    if (index == s_None || frame == s_None)
        return;
    qoGraphicEntry* entry = GetGraphic(static_cast<int32_t>(index));
    if (entry == nullptr)
        return;
    if (!HasPage(*entry, frame))
    {
        if (!entry->m_Texture)
            LoadTexture(static_cast<int32_t>(index));
        if (!entry->m_Texture)
            return;
        qoRect pixels;
        GetFrameRect(*entry, GetDrawnFrame(*entry, frame), pixels);
        const float W = ImageWidth(*entry);
        const float H = ImageHeight(*entry);
        // The source never reaches past the texture: a frame outside it draws nothing.
        const float x0 = std::max(pixels.m_X, 0.0f), y0 = std::max(pixels.m_Y, 0.0f);
        const float x1 = std::min(pixels.m_X + pixels.m_Width, W), y1 = std::min(pixels.m_Y + pixels.m_Height, H);
        if (!(x1 > x0) || !(y1 > y0))
            return;
        const qoRect source{x0 / W, y0 / H, (x1 - x0) / W, (y1 - y0) / H};
        AddQuad(source, rect, depth, entry->m_Texture, color, rotation);
        return;
    }
    const uint32_t slot = GetFrameSlot(*entry, frame);
    if (slot >= entry->m_FrameRects.size() || slot >= entry->m_PageTextures.size())
        return;
    const qoFrameRect& frameRect = entry->m_FrameRects[slot];
    const qoRect source{frameRect.m_U, frameRect.m_V, frameRect.m_Width, frameRect.m_Height};
    AddQuad(source, rect, depth, entry->m_PageTextures[slot], color, rotation);
}

void qoGraphicCtrl::DrawGraphicPart(const qoRect& rect, float across, float down, float depth, uint32_t index,
                                    uint32_t frame, uint32_t color)
{
    if (!(std::isfinite(across) && std::isfinite(down)) || across == 0.0f || down == 0.0f)
        return;
    // A value past its maximum would otherwise read past the frame into its neighbours on the page.
    across = std::clamp(across, -100.0f, 100.0f);
    down = std::clamp(down, -100.0f, 100.0f);
    if (index == s_None || frame == s_None)
        return;
    qoGraphicEntry* entry = GetGraphic(static_cast<int32_t>(index));
    if (entry == nullptr)
        return;
    const float a = std::fabs(across), b = std::fabs(down);
    if (!HasPage(*entry, frame))
    {
        if (!entry->m_Texture)
            LoadTexture(static_cast<int32_t>(index));
        if (!entry->m_Texture)
            return;
        qoRect pixels;
        GetFrameRect(*entry, GetDrawnFrame(*entry, frame), pixels);
        pixels.m_Width *= a / 100.0f;
        pixels.m_Height *= b / 100.0f;
        const float W = ImageWidth(*entry);
        const float H = ImageHeight(*entry);
        const float x0 = std::max(pixels.m_X, 0.0f), y0 = std::max(pixels.m_Y, 0.0f);
        const float x1 = std::min(pixels.m_X + pixels.m_Width, W), y1 = std::min(pixels.m_Y + pixels.m_Height, H);
        if (!(x1 > x0) || !(y1 > y0))
            return;
        const qoRect source{x0 / W, y0 / H, (x1 - x0) / W, (y1 - y0) / H};
        qoRect destination{rect.m_X, rect.m_Y, rect.m_Width * a / 100.0f, rect.m_Height * b / 100.0f};
        if (across < 0.0f)
            destination.m_X += std::trunc(rect.m_Width - destination.m_Width);
        if (down < 0.0f)
            destination.m_Y += std::trunc(rect.m_Height - destination.m_Height);
        AddQuad(source, destination, depth, entry->m_Texture, color, nullptr);
        return;
    }
    const uint32_t slot = GetFrameSlot(*entry, frame);
    if (slot >= entry->m_FrameRects.size() || slot >= entry->m_PageTextures.size())
        return;
    const qoFrameRect& full = entry->m_FrameRects[slot];
    qoRect source{full.m_U, full.m_V, full.m_Width * a * 0.01f, full.m_Height * b * 0.01f};
    qoRect destination{rect.m_X, rect.m_Y, rect.m_Width * a * 0.01f, rect.m_Height * b * 0.01f};
    if (across < 0.0f)
    {
        source.m_X += full.m_Width - source.m_Width;
        destination.m_X += rect.m_Width - destination.m_Width;
    }
    if (down < 0.0f)
    {
        source.m_Y += full.m_Height - source.m_Height;
        destination.m_Y += rect.m_Height - destination.m_Height;
    }
    AddQuad(source, destination, depth, entry->m_PageTextures[slot], color, nullptr);
}

void qoGraphicCtrl::Lock()
{
    m_Write = nullptr;
    if (m_Buffer)
        m_Write = static_cast<qoOverlayVertex*>(m_Buffer->Lock(0, 0, qgVBDx::LOCK_DISCARD | qgVBDx::LOCK_NOSYSLOCK));
    m_QuadCount = 0;
}

uint32_t qoGraphicCtrl::AddQuad(const qoRect& source, const qoRect& destination, float depth,
                                const boost::shared_ptr<qgTextureDx>& texture, uint32_t color,
                                const qoRotation* rotation)
{
    if (m_Write == nullptr)
        return m_QuadCount;
    // A change of texture, a full buffer, or texts queued since the batch began draw what was written (the texts
    // after its pictures) and start the buffer again: a picture lands over the texts queued before it whether or
    // not it shares the batch's texture, as it does with pages and without.
    const bool full = (m_QuadCount + 1) * s_QuadVertices > s_BufferVertices;
    if ((texture != m_BatchTexture && m_BatchTexture) || full || !m_Texts.empty())
    {
        m_Buffer->Unlock();
        m_Write = nullptr;
        Flush();
        Lock();
        if (m_Write == nullptr)
            return m_QuadCount;
    }
    m_BatchTexture = texture;

    // The corners lie half a pixel out from the pixel centres, and the texture corners on the texels' edges: each
    // pixel centre samples a texel centre (one texel a pixel at full size), as with the corners on the pixel
    // centres and half a texel added to the texture origin, but no pixel centre lies on an edge, whose pixels a
    // rasterizer may give to either side.
    const float left = destination.m_X - 0.5f, right = destination.m_X + destination.m_Width - 0.5f;
    const float top = destination.m_Y - 0.5f, bottom = destination.m_Y + destination.m_Height - 0.5f;
    float corners[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    if (rotation != nullptr && rotation->m_Angle != 0.0f)
    {
        const float c = std::cos(rotation->m_Angle), s = std::sin(rotation->m_Angle);
        for (float* corner : corners)
        {
            const float dx = corner[0] - rotation->m_CentreX, dy = corner[1] - rotation->m_CentreY;
            corner[0] = rotation->m_CentreX + dx * c - dy * s;
            corner[1] = rotation->m_CentreY + dx * s + dy * c;
        }
    }
    const float u0 = source.m_X, u1 = source.m_X + source.m_Width;
    const float v0 = source.m_Y, v1 = source.m_Y + source.m_Height;
    const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    // Bottom-left, top-left, top-right; bottom-left, top-right, bottom-right.
    static const int s_Order[6] = {0, 1, 2, 0, 2, 3};
    qoOverlayVertex* out = m_Write + m_QuadCount * s_QuadVertices;
    for (int i = 0; i < 6; ++i)
    {
        const int k = s_Order[i];
        out[i] = {corners[k][0], corners[k][1], depth, 1.0f, color, uv[k][0], uv[k][1]};
    }
    return ++m_QuadCount;
}

void qoGraphicCtrl::QueueText(const qoTextCommand& text)
{
    m_Texts.push_back(text);
}

void qoGraphicCtrl::QueueText(qoTextCommand&& text)
{
    m_Texts.push_back(std::move(text));
}

void qoGraphicCtrl::BeginFrame()
{
    if (m_Buffer && m_Write != nullptr)
        m_Buffer->Unlock();
    Lock();
    // What widgets draw at once through the quad renderer (fills, outlines, carets) lands in the tree's order
    // against the pictures: the batch written before it is drawn first.
    if (m_Write != nullptr)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetQuadRenderer().SetPendingDraw(&DrawPendingOf, this);
}

void qoGraphicCtrl::EndFrame()
{
    LetGoOfQuadRenderer();
    if (m_Buffer && m_Write != nullptr)
        m_Buffer->Unlock();
    m_Write = nullptr;
}

void qoGraphicCtrl::LetGoOfQuadRenderer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    if (quads.GetPendingDraw() == &DrawPendingOf && quads.GetPendingDrawUser() == this)
        quads.SetPendingDraw(nullptr, nullptr);
}

void qoGraphicCtrl::DrawPending()
{
    if (m_Write == nullptr || (m_QuadCount == 0 && m_Texts.empty()))
        return;
    m_Buffer->Unlock();
    m_Write = nullptr;
    Flush();
    Lock();
}

void qoGraphicCtrl::Flush()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_BatchTexture && m_QuadCount > 0 && m_Buffer && engine != nullptr)
    {
        ++m_FlushCount;
        if (!m_Shader)
            CreateShader();
        // The null device keeps what each batch drew, so that callers and tests can read it.
        qgDrawRecord record;
        record.m_Kind = qgDrawRecord::Kind_Buffer;
        record.m_Text = "overlay";
        record.m_Flags = 4;
        record.m_Count = m_QuadCount * 2;
        record.m_Font = m_BatchTexture.get();
        if (const auto* vertices = static_cast<const qoOverlayVertex*>(m_Buffer->Lock(0, m_QuadCount * 6, 0)))
        {
            record.m_Colour = vertices[0].m_Color;
            for (uint32_t i = 0; i < m_QuadCount * 6; ++i)
                record.m_Points.emplace_back(vertices[i].m_X, vertices[i].m_Y, vertices[i].m_Z);
            m_Buffer->Unlock();
        }
        engine->RecordDraw(std::move(record));
        m_Buffer->Activate(0);
        if (shdPass* pass = m_Shader->GetPass(0))
            pass->Activate();
        m_BatchTexture->Activate(0);
        m_Buffer->Draw(0, m_QuadCount * 2);
    }
    for (const qoTextCommand& text : m_Texts)
        if (text.m_Font != nullptr)
            text.m_Font->DrawTxtW(text.m_X, text.m_Y, text.m_Depth, text.m_Color, text.m_Text, text.m_Height, 0);
    m_Texts.clear();
}

void qoGraphicCtrl::CreateVertexBuffer()
{
    ReleaseVertexBuffer();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(
        s_BufferVertices, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY, declaration, pfD3DPT_TRIANGLELIST);
    if (m_Buffer && m_Buffer->GetStride() != sizeof(qoOverlayVertex))
        m_Buffer.reset();
    // The bank hands a new buffer out locked.
    if (m_Buffer && m_Buffer->IsLocked())
        m_Buffer->Unlock();
}

void qoGraphicCtrl::CreateShader()
{
    shdBank* bank = shdBank::GetEngineBank();
    m_Shader = bank != nullptr ? bank->CreateDefaultShaderObject() : qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetRenderState(RS_ALPHABLENDENABLE, 1);
    pass->SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    pass->SetRenderState(RS_ALPHATESTENABLE, 1);
    pass->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    pass->SetRenderState(RS_ALPHAREF, 1);
    pass->SetRenderState(RS_CULLMODE, CULL_NONE);
    pass->SetColorOp(0, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
    pass->SetAlphaOp(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
    // Linear first, so that the pass holds the three entries whatever the filtering then chosen.
    pass->SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
    pass->SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    pass->SetSamplerState(0, SAMP_MIPFILTER, FILTER_LINEAR);
    // A picture's edge is filtered against its own edge texels, not the opposite edge's: the pages give each
    // frame a border of the texels around it, clamped the same way.
    pass->SetSamplerState(0, SAMP_ADDRESSU, ADDRESS_CLAMP);
    pass->SetSamplerState(0, SAMP_ADDRESSV, ADDRESS_CLAMP);
    m_Shader->AddPass(pass);
    if (!m_Linear)
        SetFiltering(false);
}

void qoGraphicCtrl::SetFiltering(bool linear)
{
    m_Linear = linear;
    if (!m_Shader)
    {
        CreateShader();
        return;
    }
    shdPass* pass = m_Shader->GetPass(0);
    if (pass == nullptr)
        return;
    const uint32_t filter = linear ? FILTER_LINEAR : FILTER_POINT;
    pass->SetSamplerState(0, SAMP_MINFILTER, filter);
    pass->SetSamplerState(0, SAMP_MAGFILTER, filter);
    pass->SetSamplerState(0, SAMP_MIPFILTER, filter);
}
