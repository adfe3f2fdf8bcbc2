// qgFontDx: reading a font file, placing glyphs in the cells of pages, measuring and drawing texts.
#include "qgFontDx.h"

#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkFile.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStream.h"

#include <algorithm>
#include <vector>

namespace {

// The memory category of the engine's fonts.
constexpr int32_t s_MemCategory = 24;
constexpr uint64_t s_Free = ~uint64_t(0);
// A glyph not drawn for this long gives its cell up when every page is full.
constexpr uint64_t s_RecycleAge = 5000;
constexpr uint32_t s_PictureOffset = 36; // the picture follows the two lists: 36 + 10 bytes a character

// One screen vertex of a glyph quad: pre-transformed position, colour, texture coordinates.
struct GlyphVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
    float m_U, m_V;
};

// The states every glyph draw is made with, and where each is kept on the device.
enum class StateKind
{
    Stage,
    Sampler,
    Render
};
struct TextState
{
    StateKind m_Kind;
    uint32_t m_State;
    uint32_t m_Value;
};
// Stage 0 modulates the texture by the vertex colour in colour and alpha; point sampling; blending by the
// glyph's alpha, no lighting, no culling. The alpha test of the text pass (reference 1 under Direct3D's
// default comparison, which passes everything) changes no pixel and is left to the device's defaults.
const TextState s_TextStates[] = {
    {StateKind::Stage, 1, 4},    {StateKind::Stage, 2, 2},   {StateKind::Stage, 3, 0},   {StateKind::Stage, 4, 4},
    {StateKind::Stage, 5, 2},    {StateKind::Stage, 6, 0},   {StateKind::Sampler, 5, 1}, {StateKind::Sampler, 6, 1},
    {StateKind::Render, 14, 1},  {StateKind::Render, 27, 1}, {StateKind::Render, 19, 5}, {StateKind::Render, 20, 6},
    {StateKind::Render, 137, 0}, {StateKind::Render, 22, 1},
};
constexpr size_t s_TextStateCount = sizeof(s_TextStates) / sizeof(s_TextStates[0]);

uint32_t GetState(pfRenderDevice& device, const TextState& state)
{
    switch (state.m_Kind)
    {
    case StateKind::Stage:
        return device.GetTextureStageState(0, state.m_State);
    case StateKind::Sampler:
        return device.GetSamplerState(0, state.m_State);
    case StateKind::Render:
        break;
    }
    return device.GetRenderState(state.m_State);
}

void SetState(pfRenderDevice& device, const TextState& state, uint32_t value)
{
    switch (state.m_Kind)
    {
    case StateKind::Stage:
        device.SetTextureStageState(0, state.m_State, value);
        return;
    case StateKind::Sampler:
        device.SetSamplerState(0, state.m_State, value);
        return;
    case StateKind::Render:
        device.SetRenderState(state.m_State, value);
        return;
    }
}

// The device's states while glyphs are drawn; the ones before are given back when the drawing ends.
class TextStates
{
public:
    explicit TextStates(pfRenderDevice& device) : m_Device(device)
    {
        m_FVF = device.GetFVF();
        m_Texture = device.GetTexture(0);
        for (size_t i = 0; i < s_TextStateCount; ++i)
        {
            m_Kept[i] = GetState(device, s_TextStates[i]);
            SetState(device, s_TextStates[i], s_TextStates[i].m_Value);
        }
        device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    }
    ~TextStates()
    {
        for (size_t i = s_TextStateCount; i-- > 0;)
            SetState(m_Device, s_TextStates[i], m_Kept[i]);
        m_Device.SetTexture(0, m_Texture);
        m_Device.SetFVF(m_FVF);
    }
    TextStates(const TextStates&) = delete;
    TextStates& operator=(const TextStates&) = delete;

private:
    pfRenderDevice& m_Device;
    uint32_t m_FVF = 0;
    const void* m_Texture = nullptr;
    uint32_t m_Kept[s_TextStateCount] = {};
};

bool Read32(qkFile& file, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (file.Read(bytes, 1, 4) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool Read16(qkFile& file, uint16_t& value)
{
    uint8_t bytes[2] = {};
    if (file.Read(bytes, 1, 2) != 2)
        return false;
    value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

// A 16-bit pixel of 4 bits a channel as a 32-bit one of 8 bits a channel (each nibble times 17).
uint32_t Widen(uint16_t pixel)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 16; shift += 4)
        out |= ((uint32_t(pixel) >> shift) & 0xF) * 17u << (2 * shift);
    return out;
}

// A measure truncated to a whole number of pixels; one beyond 32 bits (a file's huge sizes) is cut to the
// largest, rather than converted without a meaning.
uint32_t Truncate(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f)
        return UINT32_MAX;
    return uint32_t(value);
}

} // namespace

qgFontDx::qgFontDx(uint32_t pageSize, uint32_t style, uint32_t maxPages)
    : m_Style(style), m_PageWidth(pageSize), m_PageHeight(pageSize), m_MaxPages(maxPages)
{
}

qgFontDx::~qgFontDx()
{
    FreePages();
    for (qkFile* file : m_Files)
    {
        file->Close();
        qkDELETE(file);
    }
    m_Files.clear();
}

qgFontDx* qgFontDx::Create(const char* fileName, uint32_t pageSize, uint32_t style, uint32_t maxPages)
{
    qgFontDx* font = qkNEW(s_MemCategory, qgFontDx, pageSize, style, maxPages);
    if (font != nullptr && !font->Load(fileName))
    {
        qkDELETE(font);
        return nullptr;
    }
    return font;
}

uint64_t qgFontDx::Now() const
{
    qkClock* clock = m_Clock != nullptr ? m_Clock : qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}

bool qgFontDx::Load(const char* fileName)
{
    const char* name = fileName != nullptr ? fileName : "";
    qkFile* file = qkNEW(s_MemCategory, qkFile);
    if (file == nullptr)
        return false;
    if (!file->Open(name, "rb"))
    {
        qkREPORT(0x8000010A, "can't open file %s", name);
        qkDELETE(file);
        return false;
    }
    uint32_t version = 0;
    if (!Read32(*file, version) || version != 1)
    {
        qkREPORT(0x8000010A, "Incorrect font version, (%s)", name);
        file->Close();
        qkDELETE(file);
        return false;
    }
    m_Files.push_back(file);
    m_FileName = name;
    uint32_t pictureWidth = 0, pictureHeight = 0, cellWidth = 0, cellHeight = 0;
    Read32(*file, pictureWidth);
    Read32(*file, pictureHeight);
    Read32(*file, m_NominalSize);
    Read32(*file, m_CharHeight);
    Read32(*file, cellWidth);
    Read32(*file, cellHeight);
    // The lists end early at a short read: what was read is kept.
    std::vector<uint16_t> codes;
    uint32_t count = 0;
    if (Read32(*file, count))
        for (uint32_t i = 0; i < count; ++i)
        {
            uint16_t code = 0;
            if (!Read16(*file, code))
                break;
            codes.push_back(code);
        }
    std::vector<qgFontGlyph> rectangles;
    if (Read32(*file, count))
        for (uint32_t i = 0; i < count; ++i)
        {
            qgFontGlyph glyph;
            if (!Read16(*file, glyph.m_Left) || !Read16(*file, glyph.m_Top) || !Read16(*file, glyph.m_Right) ||
                !Read16(*file, glyph.m_Bottom))
                break;
            rectangles.push_back(glyph);
        }
    m_CellWidth = std::max(m_CellWidth, cellWidth);
    if (m_CellHeight == 0)
        m_CellHeight = cellHeight;
    // A cell without width or height would make a grid of no cells (and a division by zero).
    if (m_CellWidth == 0 || m_CellHeight == 0)
        return false;
    m_CellsPerPage = (m_PageWidth / m_CellWidth) * (m_PageHeight / m_CellHeight);

    // Character i takes rectangle i; characters past the last rectangle have no picture and are left out.
    const uint64_t now = Now();
    for (size_t i = 0; i < codes.size() && i < rectangles.size(); ++i)
    {
        qgFontGlyph glyph = rectangles[i];
        glyph.m_LastUse = now;
        glyph.m_File = file;
        glyph.m_Page = nullptr;
        m_Glyphs[codes[i]] = glyph;
    }
    return true;
}

const qgFontGlyph* qgFontDx::FindGlyph(uint16_t code) const
{
    const auto found = m_Glyphs.find(code);
    return found != m_Glyphs.end() ? &found->second : nullptr;
}

bool qgFontDx::CreateTexture(qgFontPage& page)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    pfRenderDevice& device = engine->GetDevice();
    page.m_Scale = m_Scale;
    page.m_Width = m_PageWidth;
    page.m_Height = m_PageHeight;
    const uint32_t maximum = engine->GetMaxTextureWidth();
    if (maximum != 0 && page.m_Width > maximum)
    {
        qkREPORT(0x80000108, "qgFontDx::CreateTexture() ERROR, Texture size too big");
        page.m_Width = page.m_Height = maximum;
        page.m_Scale = float(maximum) / float(m_PageWidth);
    }
    page.m_Device = &device;
    page.m_Texture = nullptr;
    return device.CreateTexture(page.m_Width, page.m_Height, 1, 0, pfD3DFMT_A8R8G8B8, page.m_Texture) == pfD3D_OK &&
           page.m_Texture != nullptr;
}

void qgFontDx::FreePages()
{
    qgEngineDx* engine = qgEngineDx::Get();
    for (qgFontPage* page : m_Pages)
    {
        // A texture belongs to the device it was made on; one that is gone took its textures with it.
        if (engine != nullptr && page->m_Texture != nullptr && page->m_Device == &engine->GetDevice())
            engine->GetDevice().ReleaseTexture(page->m_Texture);
        qkDELETE(page);
    }
    m_Pages.clear();
    m_CurrentPage = nullptr;
    m_NextCell = 0;
    for (auto& [code, glyph] : m_Glyphs)
    {
        glyph.m_Page = nullptr;
        glyph.m_X = glyph.m_Y = 0;
    }
}

void qgFontDx::ForgetPagesOfOtherDevices()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_Pages.empty() || m_Pages[0]->m_Device == &engine->GetDevice())
        return;
    for (qgFontPage* page : m_Pages)
        page->m_Texture = nullptr;
    FreePages();
}

bool qgFontDx::LoadChar(uint16_t code)
{
    const auto found = m_Glyphs.find(code);
    if (found == m_Glyphs.end())
        return false;
    qgFontGlyph& glyph = found->second;
    if (glyph.m_Page != nullptr)
        return true;
    if (m_CellsPerPage == 0 || glyph.m_File == nullptr)
        return false;
    const uint64_t now = Now();
    uint32_t cell = 0;
    bool recycled = false;
    if (m_NextCell < m_CellsPerPage && m_CurrentPage != nullptr)
        cell = m_NextCell;
    else if (m_Pages.size() < m_MaxPages)
    {
        qgFontPage* page = qkNEW(s_MemCategory, qgFontPage);
        if (page == nullptr)
            return false;
        if (!CreateTexture(*page))
        {
            qkDELETE(page);
            return false;
        }
        m_Pages.push_back(page);
        m_CurrentPage = page;
        m_NextCell = 0;
        cell = 0;
    }
    else
    {
        // Glyphs not drawn for five seconds may give their cells up; the first of them in the table does.
        for (auto& [other, entry] : m_Glyphs)
            if (entry.m_Page != nullptr && entry.m_LastUse != 0 && entry.m_LastUse != s_Free &&
                now > entry.m_LastUse + s_RecycleAge)
                entry.m_LastUse = s_Free;
        qgFontGlyph* freed = nullptr;
        for (auto& [other, entry] : m_Glyphs)
            if (entry.m_LastUse == s_Free && entry.m_Page != nullptr)
            {
                freed = &entry;
                break;
            }
        if (freed == nullptr)
        {
            qkREPORT(0x80000107, "qgFontDx::LoadChar -> unable to find a free position in any texture");
            return false;
        }
        m_CurrentPage = freed->m_Page;
        cell = (m_PageWidth / m_CellWidth) * (freed->m_Y / m_CellHeight) + freed->m_X / m_CellWidth;
        freed->m_Page = nullptr;
        freed->m_X = freed->m_Y = 0;
        glyph.m_LastUse = now;
        recycled = true;
    }

    qgFontPage& page = *m_CurrentPage;
    const uint32_t columns = m_PageWidth / m_CellWidth;
    const uint32_t x = m_CellWidth * (cell % columns);
    const uint32_t y = m_CellHeight * (cell / columns);
    glyph.m_X = uint16_t(x);
    glyph.m_Y = uint16_t(y);
    glyph.m_Page = &page;
    if (!recycled)
        ++m_NextCell;

    // The glyph's rows: the file's picture follows the lists, 2 bytes a pixel, W pixels a row. A page that had
    // to be made smaller keeps only the part of the cell that lies on it.
    pfD3DLOCKED_RECT locked;
    if (page.m_Texture == nullptr || page.m_Texture->LockRect(0, locked, nullptr, 0) != pfD3D_OK)
        return true;
    qkFile& file = *glyph.m_File;
    uint32_t pictureWidth = 0, count = 0;
    file.Seek(4, qkSEEK_SET);
    Read32(file, pictureWidth);
    file.Seek(28, qkSEEK_SET);
    Read32(file, count);
    const uint32_t width = std::min(glyph.GetWidth(), m_CellWidth);
    const uint32_t height = std::min(glyph.GetHeight(), m_CellHeight);
    std::vector<uint8_t> row(size_t(width) * 2);
    for (uint32_t r = 0; r < height && y + r < page.m_Height; ++r)
    {
        const uint64_t at =
            s_PictureOffset + 2 * (5 * uint64_t(count) + uint64_t(glyph.m_Top + r) * pictureWidth + glyph.m_Left);
        std::fill(row.begin(), row.end(), uint8_t(0));
        // Rows beyond the file or beyond a seek's reach read as empty pixels.
        if (at <= uint64_t(INT32_MAX) && file.Seek(int32_t(at), qkSEEK_SET) == 0)
            file.Read(row.data(), 1, uint32_t(row.size()));
        uint32_t* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y + r) * uint32_t(locked.Pitch));
        for (uint32_t c = 0; c < m_CellWidth && x + c < page.m_Width; ++c)
            out[x + c] = c < width ? Widen(uint16_t(row[2 * c] | row[2 * c + 1] << 8)) : 0;
    }
    page.m_Texture->UnlockRect(0);
    return true;
}

void qgFontDx::DrawTxt(float x, float y, float depth, uint32_t colour, const char* text, uint32_t flags)
{
    if (text == nullptr || text[0] == 0)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Text;
    record.m_X = x;
    record.m_Y = y;
    record.m_Depth = depth;
    record.m_Colour = colour;
    record.m_Flags = flags;
    record.m_Text = text;
    record.m_Font = this;
    engine->RecordDraw(record);
    DrawGlyphs(x, y, depth, colour, text, 0);
}

void qgFontDx::DrawGlyphs(float x, float y, float depth, uint32_t colour, const char* text, uint32_t size)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || text == nullptr || m_Glyphs.empty())
        return;
    ForgetPagesOfOtherDevices();
    if (size == 0)
        size = m_NominalSize;
    const float k = size == m_NominalSize || m_NominalSize == 0 ? 1.0f : float(size) / float(m_NominalSize);
    pfRenderDevice& device = engine->GetDevice();
    const TextStates states(device);
    const void* current = nullptr;
    std::vector<GlyphVertex> vertices;
    // One draw for each run of characters on the same page.
    auto flush = [&]() {
        if (vertices.empty())
            return;
        const uint32_t triangles = uint32_t(vertices.size() / 3);
        device.DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, triangles, vertices.data(), sizeof(GlyphVertex));
        engine->AddPrimitives(triangles);
        vertices.clear();
    };
    const uint64_t now = Now();
    const float startX = x;
    for (const char* c = text; *c != 0; ++c)
    {
        const uint16_t code = uint8_t(*c);
        if (code == 10 || code == 13)
        {
            x = startX;
            y += float(m_CellHeight);
            continue;
        }
        const auto found = m_Glyphs.find(code);
        if (code < 32 || found == m_Glyphs.end())
            continue;
        qgFontGlyph& glyph = found->second;
        if (glyph.m_Page == nullptr && !LoadChar(code))
            continue;
        glyph.m_LastUse = now;
        const qgFontPage& page = *glyph.m_Page;
        if (page.m_Texture != current)
        {
            flush();
            current = page.m_Texture;
            device.SetTexture(0, current);
        }
        const float w0 = float(glyph.GetWidth()) / m_Scale;
        const float h0 = float(glyph.GetHeight()) / m_Scale;
        const float tu0 = float(glyph.m_X) / float(m_PageWidth);
        const float tv0 = float(glyph.m_Y) / float(m_PageHeight);
        const float tu1 = (float(glyph.m_X) + w0) / float(m_PageWidth);
        const float tv1 = (float(glyph.m_Y) + h0) / float(m_PageHeight);
        const float w = w0 * k, h = h0 * k;
        const float x0 = x - 0.5f, x1 = x + w - 0.5f, y0 = y - 0.5f, y1 = y + h - 0.5f;
        vertices.push_back({x0, y1, depth, 1.0f, colour, tu0, tv1});
        vertices.push_back({x0, y0, depth, 1.0f, colour, tu0, tv0});
        vertices.push_back({x1, y1, depth, 1.0f, colour, tu1, tv1});
        vertices.push_back({x1, y0, depth, 1.0f, colour, tu1, tv0});
        vertices.push_back({x1, y1, depth, 1.0f, colour, tu1, tv1});
        vertices.push_back({x0, y0, depth, 1.0f, colour, tu0, tv0});
        x += w;
    }
    flush();
}

uint32_t qgFontDx::GetTextExtent(const char* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const
{
    if (text == nullptr || extent == nullptr)
        return 0x80004005u;
    if (size == 0)
        size = m_NominalSize;
    const float k = size == m_NominalSize || m_NominalSize == 0 ? 1.0f : float(size) / float(m_NominalSize);
    const float lineHeight = float(m_CellHeight);
    float x = 0.0f, widest = 0.0f, height = lineHeight;
    for (uint32_t i = 0; text[i] != 0 && i < maxCharacters; ++i)
    {
        const uint16_t code = uint8_t(text[i]);
        if (code == 10 || code == 13)
        {
            x = 0.0f;
            height += lineHeight;
            continue;
        }
        const qgFontGlyph* glyph = code >= 32 ? FindGlyph(code) : nullptr;
        if (glyph == nullptr)
            continue;
        x += float(glyph->GetWidth()) / m_Scale * k;
        widest = std::max(widest, x);
    }
    extent[0] = Truncate(widest);
    extent[1] = Truncate(height);
    return 0;
}

uint32_t qgFontDx::GetCharHeight(uint32_t size) const
{
    if (size == 0 || m_NominalSize == 0)
        return m_CharHeight;
    return Truncate(float(m_CharHeight) * (float(size) / float(m_NominalSize)));
}
