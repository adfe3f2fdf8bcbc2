// qgFontManager: making fonts, the text pass, the frame's ring reset and the text cache.
#include "qgFontManager.h"

#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t s_ManagerMemCategory = 24;
constexpr uint64_t s_ManagerFree = ~uint64_t(0);
constexpr uint32_t COLOUR_TYPE_A8R8G8B8 = 10;

// Character for character: the core string's own equality ignores the case of letters.
bool SameText(const qkUniString& a, const qkUniString& b)
{
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.c_str(), b.c_str(), size_t(a.GetLength()) * sizeof(char16_t)) == 0;
}

} // namespace

// Stage 0 modulates the texture by the vertex colour in colour and alpha; point sampling; Z writes, the alpha
// test from 1, blending by the source alpha (switched on: the blend factors only act with blending on, and
// without it every glyph cell would cover what lies behind), unlit, nothing culled.
const qgFontManager::TextState qgFontManager::TEXT_STATES[TEXT_STATE_COUNT] = {
    {TextState::Stage, 1, 4},   {TextState::Stage, 2, 2},   {TextState::Stage, 3, 0},    {TextState::Stage, 4, 4},
    {TextState::Stage, 5, 2},   {TextState::Stage, 6, 0},   {TextState::Sampler, 5, 1},  {TextState::Sampler, 6, 1},
    {TextState::Render, 14, 1}, {TextState::Render, 15, 1}, {TextState::Render, 24, 1},  {TextState::Render, 27, 1},
    {TextState::Render, 19, 5}, {TextState::Render, 20, 6}, {TextState::Render, 137, 0}, {TextState::Render, 22, 1},
};

qgFontManager::qgFontManager()
{
    MakeTextPass(m_TextPass);
}

qgFontManager::~qgFontManager()
{
    // Every font of the system has an owner that frees it (the engine its debug font, the displays theirs):
    // the fonts still listed let go of their pages and buffers while the device is there and forget the
    // manager, rather than being freed here and again by their owners.
    const qkVector<qgFontDx*> fonts = m_Fonts;
    m_Fonts.clear();
    for (qgFontDx* font : fonts)
        font->DetachFromManager();
    for (uint32_t i = 0; i < ENTRY_COUNT; ++i)
        FreeEntry(i);
}

qgFontManager* qgFontManager::Get()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? &engine->GetFontManager() : nullptr;
}

uint64_t qgFontManager::Now() const
{
    qkClock* clock = m_Clock != nullptr ? m_Clock : qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}

qgFontDx* qgFontManager::Create(const char* fileName, uint32_t pageSize, uint32_t style, uint32_t maxPages)
{
    // The font lists itself in the engine's manager when it is made.
    qgFontDx* font = qkNEW(s_ManagerMemCategory, qgFontDx, pageSize, style, maxPages);
    if (font == nullptr)
        return nullptr;
    if (!font->Load(fileName))
    {
        qkDELETE(font);
        return nullptr;
    }
    AddFont(font);
    return font;
}

bool qgFontManager::HasFont(const qgFontDx* font) const
{
    return std::find(m_Fonts.begin(), m_Fonts.end(), font) != m_Fonts.end();
}

void qgFontManager::AddFont(qgFontDx* font)
{
    if (font != nullptr && !HasFont(font))
        m_Fonts.push_back(font);
}

void qgFontManager::RemoveFont(qgFontDx* font)
{
    m_Fonts.erase(std::remove(m_Fonts.begin(), m_Fonts.end(), font), m_Fonts.end());
    // A later font made at the same address must not find this one's pictures.
    for (uint32_t i = 0; i < ENTRY_COUNT; ++i)
        if (m_Cache[i] != nullptr && m_Cache[i]->m_Font == font)
            FreeEntry(i);
}

void qgFontManager::FreeEntry(uint32_t slot)
{
    qkDELETE(m_Cache[slot]);
    m_Cache[slot] = nullptr;
}

void qgFontManager::SetCacheSize(uint32_t width, uint32_t height)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        if (engine->GetWidth() != 0)
            width = std::min(width, engine->GetWidth());
        if (engine->GetHeight() != 0)
            height = std::min(height, engine->GetHeight());
    }
    if (width == m_CacheWidth && height == m_CacheHeight)
        return;
    m_CacheWidth = width;
    m_CacheHeight = height;
    ResetCache();
}

void qgFontManager::ResetCache()
{
    for (uint32_t i = 0; i < ENTRY_COUNT; ++i)
        FreeEntry(i);
}

void qgFontManager::MakeTextPass(shdStateSet& pass)
{
    pass = shdStateSet();
    for (const TextState& state : TEXT_STATES)
        switch (state.m_Kind)
        {
        case TextState::Stage:
            pass.SetTextureStageState(0, state.m_State, state.m_Value);
            break;
        case TextState::Sampler:
            pass.SetSamplerState(0, state.m_State, state.m_Value);
            break;
        case TextState::Render:
            pass.SetRenderState(state.m_State, state.m_Value);
            break;
        }
}

void qgFontManager::CreateTextShader()
{
    MakeTextPass(m_TextPass);
    if (m_TextStates != &m_TextPass)
        MakeTextPass(*m_TextStates);
    m_HasTextShader = true;
}

void qgFontManager::AdoptTextShader(std::shared_ptr<void> object, shdStateSet* states)
{
    if (!object || states == nullptr)
    {
        m_TextShaderObject.reset();
        m_TextStates = &m_TextPass;
        return;
    }
    m_TextShaderObject = std::move(object);
    m_TextStates = states;
    MakeTextPass(*m_TextStates);
}

uint32_t qgFontManager::ValueOf(const shdStateSet& pass, const TextState& state)
{
    switch (state.m_Kind)
    {
    case TextState::Stage:
        for (const shdStateSet::StageEntry& entry : pass.GetTextureStageStates())
            if (entry.m_Stage == 0 && entry.m_State == state.m_State)
                return entry.m_Value;
        break;
    case TextState::Sampler:
        for (const shdStateSet::StageEntry& entry : pass.GetSamplerStates())
            if (entry.m_Stage == 0 && entry.m_State == state.m_State)
                return entry.m_Value;
        break;
    case TextState::Render:
        for (const shdStateSet::RenderEntry& entry : pass.GetRenderStates())
            if (entry.m_State == state.m_State)
                return entry.m_Value;
        break;
    }
    return state.m_Value;
}

void qgFontManager::BeginFrame()
{
    for (qgFontDx* font : m_Fonts)
        font->GetVBRing().SetCursor(0);
}

void qgFontManager::ExpireCache()
{
    const uint64_t now = Now();
    for (qgTextCacheEntry* entry : m_Cache)
    {
        if (entry == nullptr || entry->m_LastUse == 0 || entry->IsFree() || entry->m_Text.GetLength() == 0 ||
            now <= entry->m_LastUse || now - entry->m_LastUse <= ENTRY_AGE)
            continue;
        entry->m_Font = nullptr;
        entry->m_Colour = entry->m_Size = entry->m_Width = entry->m_Height = 0;
        entry->m_Text.Assign(u"");
        entry->m_LastUse = s_ManagerFree;
    }
}

uint32_t qgFontManager::FindCached(qgFontDx& font, uint32_t colour, const qkUniString& text, uint32_t size)
{
    for (uint32_t i = 0; i < ENTRY_COUNT; ++i)
    {
        const qgTextCacheEntry* entry = m_Cache[i];
        if (entry != nullptr && !entry->IsFree() && entry->m_Font == &font && entry->m_Colour == colour &&
            entry->m_Size == size && SameText(entry->m_Text, text))
            return i;
    }
    // The picture is drawn at the font's own size: a text asked at another size is not cached.
    if (size != 0 && size != font.GetNominalSize())
        return END;
    uint32_t slot = END;
    for (uint32_t i = 0; i < ENTRY_COUNT && slot == END; ++i)
        if (m_Cache[i] == nullptr || m_Cache[i]->IsFree())
            slot = i;
    if (slot == END)
        return END;
    uint32_t extent[2] = {0, 0};
    if (text.GetLength() != 0)
        font.GetTextExtent(text, extent, size, 0, 0);
    if (extent[0] > m_CacheWidth || extent[1] > m_CacheHeight)
        return END;
    if (m_Cache[slot] == nullptr)
        m_Cache[slot] = qkNEW(s_ManagerMemCategory, qgTextCacheEntry);
    qgTextCacheEntry& entry = *m_Cache[slot];
    if (!entry.m_Texture.Get())
    {
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine == nullptr)
            return END;
        boost::shared_ptr<qgTextureDx> made;
        engine->GetTextureCtrl().CreateDynamicTexture(made, m_CacheWidth, m_CacheHeight, COLOUR_TYPE_A8R8G8B8, 1,
                                                      false);
        if (!made || !made->IsCreated())
            return END;
        entry.m_Texture.Set(made);
    }
    qgTextureDx& texture = *entry.m_Texture.Get();
    entry.m_Font = &font;
    entry.m_Colour = colour;
    entry.m_Size = size;
    entry.m_Width = extent[0];
    entry.m_Height = extent[1];
    entry.m_Text = text;
    entry.m_LastUse = Now();
    // The texture held the entry's last text: it is cleared before the new one goes in.
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    if (texture.LockSurface(0, bits, pitch, desc))
    {
        for (uint32_t row = 0; row < desc.Height; ++row)
            std::memset(static_cast<uint8_t*>(bits) + size_t(row) * uint32_t(pitch), 0, size_t(desc.Width) * 4);
        texture.UnlockSurface();
    }
    font.DrawTxtToTexture(0.0f, 0.0f, colour, text, texture, 0, 0);
    ++m_CacheFills;
    return slot;
}

void qgFontManager::DrawCached(uint32_t slot, float x, float y, float z)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (slot >= END || m_Cache[slot] == nullptr || !m_Cache[slot]->m_Texture.Get() || engine == nullptr)
        return;
    qgTextCacheEntry& entry = *m_Cache[slot];
    entry.m_LastUse = Now();
    const float width = float(entry.m_Width), height = float(entry.m_Height);
    engine->GetQuadRenderer().DrawTexturedRectPart(
        qgScreenRect{0.0f, 0.0f, width, height}, qgScreenRect{x, y, width, height}, z, *entry.m_Texture.Get(), nullptr);
}
