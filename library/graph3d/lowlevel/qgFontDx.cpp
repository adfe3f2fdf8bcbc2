// qgFontDx: reading a font file, placing glyphs in the cells of pages, measuring and drawing texts.
#include "qgFontDx.h"

#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontManager.h"
#include "qgIBDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkClock.h"
#include "qkFile.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStream.h"
#include "qkUniString.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The memory category of the engine's fonts.
constexpr int32_t s_MemCategory = 24;
// A time stamp no clock reaches, marking a glyph whose cell may be taken.
constexpr uint64_t s_Free = ~uint64_t(0);
// A glyph not drawn for this long gives its cell up when every page is full.
constexpr uint64_t s_RecycleAge = 5000;
constexpr uint32_t PT_TRIANGLELIST = 4;
// Nine 32-bit values come before the picture: version, six sizes and the two list counts. A
// character adds 2 bytes of code and 8 bytes of rectangle.
constexpr uint32_t s_PictureOffset = 36; // the picture follows the two lists: 36 + 10 bytes a character

// One screen vertex of a glyph quad: pre-transformed position, colour, texture coordinates.
struct GlyphVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
    float m_U, m_V;
};
// Four floats, one colour and two floats: 16 + 4 + 8 = 28 bytes.
static_assert(sizeof(GlyphVertex) == 28, "the layout of the ring's vertex format");

// A character code of either width, bytes read as unsigned values.
inline uint16_t CodeOf(char c)
{
    // Where char is signed, a direct conversion would turn 0xE9 into 0xFFE9 instead of 233, and
    // the glyph would not be found.
    return uint8_t(c);
}
inline uint16_t CodeOf(char16_t c)
{
    return uint16_t(c);
}

// The device's states while glyphs are drawn: every state of the text pass, set on the device with the value the
// text shader's pass holds; the ones before are given back when the drawing ends, so that the device state cache
// stays true.
class TextStates
{
public:
    using State = qgFontManager::TextState;

    // Each state is read just before it is overwritten, so m_Kept holds the caller's values in the
    // order of TEXT_STATES.
    TextStates(pfRenderDevice& device, const shdStateSet& pass) : m_Device(device)
    {
        m_FVF = device.GetFVF();
        m_Texture = device.GetTexture(0);
        for (uint32_t i = 0; i < qgFontManager::TEXT_STATE_COUNT; ++i)
        {
            m_Kept[i] = Get(qgFontManager::TEXT_STATES[i]);
            Set(qgFontManager::TEXT_STATES[i], qgFontManager::ValueOf(pass, qgFontManager::TEXT_STATES[i]));
        }
        device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE | pfD3DFVF_TEX1);
    }
    // Restores in reverse order. Whoever owns the object must have drawn its vertices by then, or
    // they would be drawn with the caller's states.
    ~TextStates()
    {
        for (uint32_t i = qgFontManager::TEXT_STATE_COUNT; i-- > 0;)
            Set(qgFontManager::TEXT_STATES[i], m_Kept[i]);
        m_Device.SetTexture(0, m_Texture);
        m_Device.SetFVF(m_FVF);
    }
    // A copy would restore the states twice.
    TextStates(const TextStates&) = delete;
    TextStates& operator=(const TextStates&) = delete;

private:
    uint32_t Get(const State& state) const
    {
        switch (state.m_Kind)
        {
        case State::Stage:
            return m_Device.GetTextureStageState(0, state.m_State);
        case State::Sampler:
            return m_Device.GetSamplerState(0, state.m_State);
        case State::Render:
            break;
        }
        return m_Device.GetRenderState(state.m_State);
    }
    void Set(const State& state, uint32_t value)
    {
        switch (state.m_Kind)
        {
        case State::Stage:
            m_Device.SetTextureStageState(0, state.m_State, value);
            return;
        case State::Sampler:
            m_Device.SetSamplerState(0, state.m_State, value);
            return;
        case State::Render:
            m_Device.SetRenderState(state.m_State, value);
            return;
        }
    }

    pfRenderDevice& m_Device;
    uint32_t m_FVF = 0;
    const void* m_Texture = nullptr;
    uint32_t m_Kept[qgFontManager::TEXT_STATE_COUNT] = {};
};

// Builds the value byte by byte, low byte first, so the result doesn't depend on the machine's
// byte order. A short read returns false and leaves the value as it was.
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
    // Each nibble moves to twice its old shift: 0xF8A1 becomes 0xFF88AA11.
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 16; shift += 4)
        out |= ((uint32_t(pixel) >> shift) & 0xF) * 17u << (2 * shift);
    return out;
}

// A measure truncated to a whole number of pixels; one beyond 32 bits (a file's huge sizes) is cut to the
// largest, rather than converted without a meaning.
uint32_t Truncate(float value)
{
    // Written as a negation so that a NaN gives 0 too.
    if (!(value > 0.0f))
        return 0;
    // This is the largest float below 2 to the power of 32, so every smaller value converts
    // without overflow.
    if (value >= 4294967040.0f)
        return UINT32_MAX;
    return uint32_t(value);
}

} // namespace

// The glyph quads being written: the text states set, the ring's buffer locked from the first vertex not drawn,
// the vertices written after it and the page texture set on the device.
struct qgFontDx::Batch
{
    // Making a batch sets the text states and destroying it gives them back, so its lifetime is
    // the span in which the device is set up for text.
    Batch(pfRenderDevice& device, const shdStateSet& pass, uint64_t now) : m_States(device, pass), m_Now(now) {}

    TextStates m_States;
    // One time for the whole batch, used as the last use of every glyph it draws.
    uint64_t m_Now = 0;
    qgVBDx* m_Buffer = nullptr;
    // The first vertex not yet drawn, counted from the start of the buffer.
    uint32_t m_Start = 0;
    uint32_t m_Count = 0;
    // Null while nothing is locked. Glyphs are then laid out but not written.
    GlyphVertex* m_Out = nullptr;
    // The page texture last set by this batch; null forces the next glyph to set its own.
    const void* m_Texture = nullptr;
};

qgFontDx::qgFontDx(uint32_t pageSize, uint32_t style, uint32_t maxPages)
    : m_Style(style), m_PageWidth(pageSize), m_PageHeight(pageSize), m_MaxPages(maxPages)
{
    AttachToManager();
}

// The open batch ends first, while the ring and the pages it draws from still exist. The files are
// closed last; they stay open all the font's life because LoadChar reads glyph pixels on demand.
qgFontDx::~qgFontDx()
{
    EndBatch();
    if (m_Manager != nullptr)
        m_Manager->RemoveFont(this);
    m_Manager = nullptr;
    FreePages();
    m_Ring.Clear();
    for (qkFile* file : m_Files)
    {
        file->Close();
        qkDELETE(file);
    }
    m_Files.clear();
}

// Can be called at any time and does nothing once attached. The drawing methods call it again, so
// a font made before the manager joins it later.
void qgFontDx::AttachToManager()
{
    if (m_Manager != nullptr)
        return;
    if (qgFontManager* manager = qgFontManager::Get())
    {
        manager->AddFont(this);
        m_Manager = manager;
    }
}

// Gives up everything made on the device, but keeps the glyph table and files, so the font can
// place its glyphs anew at the next draw.
void qgFontDx::DetachFromManager()
{
    if (m_Manager != nullptr)
        m_Manager->RemoveFont(this);
    m_Manager = nullptr;
    FreePages();
    m_Ring.Clear();
}

// With a manager, the manager makes the font; without one it is made here, and null is returned if
// loading fails.
qgFontDx* qgFontDx::Create(const char* fileName, uint32_t pageSize, uint32_t style, uint32_t maxPages)
{
    if (qgFontManager* manager = qgFontManager::Get())
        return manager->Create(fileName, pageSize, style, maxPages);
    qgFontDx* font = qkNEW(s_MemCategory, qgFontDx, pageSize, style, maxPages);
    if (font != nullptr && !font->Load(fileName))
    {
        qkDELETE(font);
        return nullptr;
    }
    return font;
}

// The font's own clock goes before the global one. Without either the time is always 0, and no
// glyph ever grows old enough to lose its cell.
uint64_t qgFontDx::Now() const
{
    qkClock* clock = m_Clock != nullptr ? m_Clock : qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}

// Reads the header and the lists but no pixels. It adds to what the font already holds, so several
// files can serve one font.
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
    // From here on the font owns the open file, also when a later check makes Load return false.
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
    // The cell must hold the widest glyph of all loaded files, while the height comes from the
    // first file that gives one.
    m_CellWidth = std::max(m_CellWidth, cellWidth);
    if (m_CellHeight == 0)
        m_CellHeight = cellHeight;
    // A cell without width or height would make a grid of no cells (and a division by zero).
    if (m_CellWidth == 0 || m_CellHeight == 0)
        return false;
    m_CellsPerPage = (m_PageWidth / m_CellWidth) * (m_PageHeight / m_CellHeight);

    // Character i takes rectangle i; characters past the last rectangle have no picture and are left out.
    const uint64_t now = Now();
    // A page of 512 by 512 with cells of 20 by 24 has 25 * 21 = 525 places; they are given out on
    // first use, not here. When a code appears twice, the later rectangle wins.
    for (size_t i = 0; i < codes.size() && i < rectangles.size(); ++i)
    {
        qgFontGlyph glyph = rectangles[i];
        glyph.m_LastUse = now;
        glyph.m_File = file;
        glyph.m_Page = nullptr;
        qgFontGlyph& kept = m_Glyphs[codes[i]];
        kept = glyph;
        // The quick table points into m_Glyphs, so entries there must keep their address while
        // others are added.
        if (codes[i] < QUICK_CODES)
            m_Quick[codes[i]] = QuickGlyph{&kept};
    }
    return true;
}

const qgFontGlyph* qgFontDx::FindGlyph(uint16_t code) const
{
    const auto found = m_Glyphs.find(code);
    return found != m_Glyphs.end() ? &found->second : nullptr;
}

// Fills in the page and reports whether it has a texture. The caller deletes the page on failure.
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
        // With a page size of 2048 and a limit of 1024 the page becomes 1024 square with scale
        // 0.5. The cell grid still follows m_PageWidth, so LoadChar has to clip its rows and
        // columns to the page.
        qkREPORT(0x80000108, "qgFontDx::CreateTexture() ERROR, Texture size too big");
        page.m_Width = page.m_Height = maximum;
        page.m_Scale = float(maximum) / float(m_PageWidth);
    }
    page.m_Device = &device;
    page.m_Texture = nullptr;
    // A page holds the file's 16-bit pixels as they are.
    return device.CreateTexture(page.m_Width, page.m_Height, 1, 0, pfD3DFMT_A4R4G4B4, page.m_Texture) == pfD3D_OK &&
           page.m_Texture != nullptr;
}

// Also clears each glyph's place, since glyph.m_Page would otherwise point to a deleted page. The
// next draw of a glyph then loads it again.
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

// Has to run before a draw uses or makes pages. Because it does, all pages belong to one device,
// and looking at the first is enough.
void qgFontDx::ForgetPagesOfOtherDevices()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_Pages.empty() || m_Pages[0]->m_Device == &engine->GetDevice())
        return;
    // These textures went with their device, so the pointers are cleared rather than released.
    for (qgFontPage* page : m_Pages)
        page->m_Texture = nullptr;
    FreePages();
    // The ring's buffers were given back with the device that made them.
    m_Ring.Forget();
}

// Gives a glyph a cell and copies its pixels there. The cell is the next one on the current page,
// the first of a new page, or one taken from a glyph not used for a while. False means the
// character is unknown or no cell could be had, and callers skip it.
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
    // m_NextCell counts the cells used on the newest page. Older pages are full by then, so a
    // single counter is enough.
    if (m_NextCell < m_CellsPerPage && m_CurrentPage != nullptr)
        cell = m_NextCell;
    else if (m_Pages.size() < m_MaxPages)
    {
        qgFontPage* page = qkNEW(s_MemCategory, qgFontPage);
        if (page == nullptr)
            return false;
        if (!CreateTexture(*page))
        {
            // The page is not in m_Pages yet, so FreePages would never see it.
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
        // A marked glyph keeps its cell and can still be drawn, which stamps it again and removes
        // the mark. Only the one chosen here loses its place.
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
        // Turns a position back into a cell number: with 16 columns and cells of 16 by 20, x 48
        // and y 40 give 16 * 2 + 3 = 35. The code below does the reverse.
        cell = (m_PageWidth / m_CellWidth) * (freed->m_Y / m_CellHeight) + freed->m_X / m_CellWidth;
        // The old owner must forget its page, or it would be drawn with the new glyph's pixels.
        freed->m_Page = nullptr;
        freed->m_X = freed->m_Y = 0;
        // Clears a mark the glyph may still carry from losing its own cell earlier, so it isn't
        // the next one to be taken.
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
    // A recycled cell was already counted, so the counter stays at the full page and later calls
    // come here again.
    if (!recycled)
        ++m_NextCell;

    // The glyph's rows: the file's picture follows the lists, 2 bytes a pixel, W pixels a row. A page that had
    // to be made smaller keeps only the part of the cell that lies on it.
    pfD3DLOCKED_RECT locked;
    if (page.m_Texture == nullptr || page.m_Texture->LockRect(0, locked, nullptr, 0) != pfD3D_OK)
        return true;
    qkFile& file = *glyph.m_File;
    uint32_t pictureWidth = 0, count = 0;
    // The picture width and character count are read again from the glyph's own file, as a font
    // can hold glyphs of several files. They lie at offset 4, after the version, and at 28, after
    // the six sizes.
    file.Seek(4, qkSEEK_SET);
    Read32(file, pictureWidth);
    file.Seek(28, qkSEEK_SET);
    Read32(file, count);
    const uint32_t width = std::min(glyph.GetWidth(), m_CellWidth);
    const uint32_t height = std::min(glyph.GetHeight(), m_CellHeight);
    std::vector<uint8_t> row(size_t(width) * 2);
    for (uint32_t r = 0; r < height && y + r < page.m_Height; ++r)
    {
        // Computed in 64 bits, so large counts don't wrap. With 100 characters, a picture 256
        // wide, top 2 and left 3, the first row lies at 36 + 2 * (500 + 512 + 3) = 2066.
        const uint64_t at =
            s_PictureOffset + 2 * (5 * uint64_t(count) + uint64_t(glyph.m_Top + r) * pictureWidth + glyph.m_Left);
        // Cleared for each row, so a short read leaves empty pixels and not those of the row
        // before.
        std::fill(row.begin(), row.end(), uint8_t(0));
        // Rows beyond the file or beyond a seek's reach read as empty pixels.
        if (at <= uint64_t(INT32_MAX) && file.Seek(int32_t(at), qkSEEK_SET) == 0)
            file.Read(row.data(), 1, uint32_t(row.size()));
        uint16_t* out =
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y + r) * uint32_t(locked.Pitch));
        // The whole width of the cell is written, with zeros beyond the glyph, so that no pixel of
        // a wider earlier owner stays beside it.
        for (uint32_t c = 0; c < m_CellWidth && x + c < page.m_Width; ++c)
            out[x + c] = c < width ? uint16_t(row[2 * c] | row[2 * c + 1] << 8) : 0;
    }
    page.m_Texture->UnlockRect(0);
    return true;
}

// Records the text and then draws it at the nominal size. The flags only go into the record.
void qgFontDx::DrawTxt(float x, float y, float depth, uint32_t colour, const char* text, uint32_t flags)
{
    if (text == nullptr || text[0] == 0)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // Asked first so that a full list doesn't cost a copy of the text; the draw is still counted,
    // and the glyphs below are drawn either way.
    if (engine->IsDrawListFull())
        engine->DropDraw();
    else
    {
        qgDrawRecord record;
        record.m_Kind = qgDrawRecord::Kind_Text;
        record.m_X = x;
        record.m_Y = y;
        record.m_Depth = depth;
        record.m_Colour = colour;
        record.m_Flags = flags;
        record.m_Text = text;
        record.m_Font = this;
        engine->RecordDraw(std::move(record));
    }
    DrawGlyphs(x, y, depth, colour, text, 0);
}

// Draws the text from the manager's cache of ready textures where it can, and glyph by glyph
// otherwise. The record holds a narrow copy of the text.
void qgFontDx::DrawTxtW(float x, float y, float depth, uint32_t colour, const qkUniString& text, uint32_t size,
                        uint32_t flags)
{
    if (text.GetBuffer() == nullptr || text.GetLength() == 0)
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
    record.m_Text = qkToNarrow(text);
    record.m_Font = this;
    engine->RecordDraw(record);
    AttachToManager();
    if (m_Manager != nullptr && m_Manager->IsCacheOn())
    {
        const uint32_t slot = m_Manager->FindCached(*this, colour, text, size);
        if (slot != qgFontManager::END)
        {
            // A cached text draws by itself: the glyphs of the batch before it are drawn first.
            if (m_Batch != nullptr)
            {
                FlushVertices(*m_Batch, false);
                // The cached draw uses the device for itself. Dropping the buffer and the texture
                // makes the batch reserve and set its own again afterwards.
                m_Batch->m_Buffer = nullptr;
                m_Batch->m_Texture = nullptr;
            }
            m_Manager->DrawCached(slot, x, y, depth);
            return;
        }
    }
    DrawGlyphs(x, y, depth, colour, text.c_str(), size);
}

void qgFontDx::DrawGlyphs(float x, float y, float depth, uint32_t colour, const char* text, uint32_t size)
{
    DrawGlyphsOf(x, y, depth, colour, text, size);
}

void qgFontDx::DrawGlyphs(float x, float y, float depth, uint32_t colour, const char16_t* text, uint32_t size)
{
    DrawGlyphsOf(x, y, depth, colour, text, size);
}

// Lets several texts share one set of states and as few draws as possible until EndBatch. An open
// batch is kept, so calls don't nest.
void qgFontDx::BeginBatch()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Batch != nullptr || engine == nullptr)
        return;
    m_Batch = qkNEW(s_MemCategory, Batch, engine->GetDevice(), engine->GetFontManager().GetTextPass(), Now());
}

void qgFontDx::EndBatch()
{
    if (m_Batch == nullptr)
        return;
    // The waiting quads are drawn while the text states are still set; deleting the batch then
    // restores the caller's.
    FlushVertices(*m_Batch, false);
    qkDELETE(m_Batch);
    m_Batch = nullptr;
}

// Draws what has been written and moves the start past it. With again set, the rest of the same
// buffer is locked anew, so that the current run can go on after a change of page.
void qgFontDx::FlushVertices(Batch& batch, bool again)
{
    // The buffer must be unlocked before the device draws from it.
    if (batch.m_Out != nullptr)
        batch.m_Buffer->Unlock();
    qgIBDx* indices = m_Ring.GetQuadIndices();
    qgEngineDx* engine = qgEngineDx::Get();
    if (batch.m_Count > 0 && batch.m_Out != nullptr && indices != nullptr && engine != nullptr)
    {
        // Two triangles a quad of four vertices, from the batch's first vertex in the buffer.
        batch.m_Buffer->Activate(0);
        indices->Activate();
        // Four vertices make two triangles, hence the count divided by 2.
        engine->DrawIndexedPrimitive(int32_t(batch.m_Start), 0, batch.m_Count, 0, batch.m_Count / 2, PT_TRIANGLELIST);
        // The ring and the batch move on by the same count, so that the next reservation doesn't
        // overlap vertices still being drawn.
        m_Ring.Advance(batch.m_Count);
        batch.m_Start += batch.m_Count;
    }
    // Reset even if nothing could be drawn; the vertices are then dropped and not carried into
    // another buffer.
    batch.m_Count = 0;
    batch.m_Out = nullptr;
    if (again && batch.m_Buffer != nullptr && batch.m_Start < batch.m_Buffer->GetVertexCount())
        batch.m_Out = static_cast<GlyphVertex*>(batch.m_Buffer->Lock(
            batch.m_Start, 0, batch.m_Start != 0 ? qgVBDx::LOCK_NOOVERWRITE : qgVBDx::LOCK_DISCARD));
}

// Makes room for a whole run in one buffer. On return m_Out may still be null, and the caller has
// to check that before it writes.
void qgFontDx::ReserveVertices(Batch& batch, uint32_t vertices)
{
    // What has been written but not drawn counts too: start 100, 40 written and 80 wanted need a
    // buffer of at least 220 vertices.
    if (batch.m_Out != nullptr && batch.m_Start + batch.m_Count + vertices <= batch.m_Buffer->GetVertexCount())
        return;
    FlushVertices(batch, false);
    batch.m_Buffer = m_Ring.Reserve(batch.m_Start, vertices);
    if (batch.m_Buffer != nullptr &&
        (batch.m_Buffer->GetStride() != sizeof(GlyphVertex) || m_Ring.GetQuadIndices() == nullptr))
        batch.m_Buffer = nullptr;
    if (batch.m_Buffer != nullptr && batch.m_Start < batch.m_Buffer->GetVertexCount())
        batch.m_Out = static_cast<GlyphVertex*>(batch.m_Buffer->Lock(
            batch.m_Start, 0, batch.m_Start != 0 ? qgVBDx::LOCK_NOOVERWRITE : qgVBDx::LOCK_DISCARD));
}

// Works out the size and texture coordinates of a glyph once for the quick table. It needs the
// glyph's cell to be set already.
void qgFontDx::GetQuad(const qgFontGlyph& glyph, QuickGlyph& quad) const
{
    const float w0 = float(glyph.GetWidth()) / m_Scale;
    const float h0 = float(glyph.GetHeight()) / m_Scale;
    quad.m_Known = true;
    quad.m_X = glyph.m_X;
    quad.m_Y = glyph.m_Y;
    quad.m_Width = w0;
    quad.m_Height = h0;
    quad.m_U0 = float(glyph.m_X) / float(m_PageWidth);
    quad.m_V0 = float(glyph.m_Y) / float(m_PageHeight);
    // On a page 256 wide with scale 1, a glyph at 64 that is 16 wide runs from 0.25 to 80 / 256 =
    // 0.3125.
    quad.m_U1 = (float(glyph.m_X) + w0) / float(m_PageWidth);
    quad.m_V1 = (float(glyph.m_Y) + h0) / float(m_PageHeight);
}

// The common way in for both character widths. Size 0 means the nominal size; with a nominal size
// of 16, size 24 gives the factor 1.5.
template <class C>
void qgFontDx::DrawGlyphsOf(float x, float y, float depth, uint32_t colour, const C* text, uint32_t size)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || text == nullptr || m_Glyphs.empty())
        return;
    AttachToManager();
    // Comes before any glyph is looked at, because it may clear their pages.
    ForgetPagesOfOtherDevices();
    if (size == 0)
        size = m_NominalSize;
    const float k = size == m_NominalSize || m_NominalSize == 0 ? 1.0f : float(size) / float(m_NominalSize);
    if (m_Batch != nullptr)
    {
        WriteGlyphs(*m_Batch, x, y, depth, colour, k, text, false);
        return;
    }
    // Outside a batch the text is a batch of its own, drawn and given back run by run.
    Batch own(engine->GetDevice(), engine->GetFontManager().GetTextPass(), Now());
    WriteGlyphs(own, x, y, depth, colour, k, text, true);
}

// Writes one quad for each drawable character, loading missing glyphs on the way. With ownRuns
// each run is drawn before the next begins; otherwise the last quads wait for a later flush.
template <class C>
void qgFontDx::WriteGlyphs(Batch& batch, float x, float y, float depth, uint32_t colour, float k, const C* text,
                           bool ownRuns)
{
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    const uint64_t now = batch.m_Now;
    const float startX = x;
    QuickGlyph local;
    // The text goes in runs that fit one buffer of the ring; within a run, one draw for each stretch of
    // characters on the same page.
    for (const C* run = text; *run != 0;)
    {
        uint32_t length = 0;
        while (run[length] != 0 && length < RUN_CHARACTERS)
            ++length;
        // Reserves for the worst case in which every character gives a quad, so no quad in the run
        // needs a check of its own.
        ReserveVertices(batch, qgFontVBRing::QUAD_VERTICES * length);
        for (uint32_t i = 0; i < length; ++i)
        {
            const uint16_t code = CodeOf(run[i]);
            // Each of the two codes starts a new line, so the pair moves down by two lines.
            // MeasureOf counts in the same way.
            if (code == 10 || code == 13)
            {
                x = startX;
                y += float(m_CellHeight);
                continue;
            }
            if (code < 32)
                continue;
            // Low codes skip the table search; their entry holds the glyph and its finished quad.
            QuickGlyph* quick = code < QUICK_CODES ? &m_Quick[code] : nullptr;
            qgFontGlyph* found = quick != nullptr ? quick->m_Glyph : nullptr;
            if (quick == nullptr)
            {
                const auto entry = m_Glyphs.find(code);
                found = entry != m_Glyphs.end() ? &entry->second : nullptr;
            }
            if (found == nullptr)
                continue;
            qgFontGlyph& glyph = *found;
            if (glyph.m_Page == nullptr && !LoadChar(code))
                continue;
            // Stamped at every use, so that a glyph already in this batch isn't old enough to lose
            // its cell to a later one.
            glyph.m_LastUse = now;
            const qgFontPage& page = *glyph.m_Page;
            if (page.m_Texture != batch.m_Texture)
            {
                // The waiting quads belong to the old page, so they are drawn before the texture
                // changes.
                if (batch.m_Count > 0)
                    FlushVertices(batch, true);
                batch.m_Texture = page.m_Texture;
                device.SetTexture(0, batch.m_Texture);
            }
            QuickGlyph& quad = quick != nullptr ? *quick : local;
            // A recycled glyph can come back in another cell. Comparing the position finds that,
            // and the quad is worked out again.
            if (!quad.m_Known || quad.m_X != glyph.m_X || quad.m_Y != glyph.m_Y)
                GetQuad(glyph, quad);
            const float w = quad.m_Width * k, h = quad.m_Height * k;
            const float x0 = x - 0.5f, x1 = x + w - 0.5f, y0 = y - 0.5f, y1 = y + h - 0.5f;
            // The pen moves on even when nothing can be written, so the layout doesn't depend on
            // the buffer.
            x += w;
            if (batch.m_Out == nullptr)
                continue;
            // Bottom left, top left, bottom right, top right: the ring's indices make the two triangles.
            GlyphVertex* v = batch.m_Out + batch.m_Count;
            v[0] = {x0, y1, depth, 1.0f, colour, quad.m_U0, quad.m_V1};
            v[1] = {x0, y0, depth, 1.0f, colour, quad.m_U0, quad.m_V0};
            v[2] = {x1, y1, depth, 1.0f, colour, quad.m_U1, quad.m_V1};
            v[3] = {x1, y0, depth, 1.0f, colour, quad.m_U1, quad.m_V0};
            batch.m_Count += qgFontVBRing::QUAD_VERTICES;
        }
        if (ownRuns)
        {
            // Drawn here because the caller's batch ends without a flush of its own.
            FlushVertices(batch, false);
            batch.m_Buffer = nullptr;
            batch.m_Texture = nullptr;
        }
        run += length;
    }
}

// Measures without loading any glyph. It uses the same widths, factor and line rules as the
// drawing, but unknown characters add nothing. Returns 0 on success.
template <class C>
uint32_t qgFontDx::MeasureOf(const C* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const
{
    if (text == nullptr || extent == nullptr)
        return 0x80004005u;
    if (size == 0)
        size = m_NominalSize;
    const float k = size == m_NominalSize || m_NominalSize == 0 ? 1.0f : float(size) / float(m_NominalSize);
    const float lineHeight = float(m_CellHeight);
    // The height starts at one line, so an empty text measures 0 by one cell height.
    float x = 0.0f, widest = 0.0f, height = lineHeight;
    for (uint32_t i = 0; text[i] != 0 && i < maxCharacters; ++i)
    {
        const uint16_t code = CodeOf(text[i]);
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
        // The widest line counts, not the last one.
        widest = std::max(widest, x);
    }
    extent[0] = Truncate(widest);
    extent[1] = Truncate(height);
    return 0;
}

uint32_t qgFontDx::GetTextExtent(const char* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const
{
    return MeasureOf(text, extent, size, maxCharacters);
}

uint32_t qgFontDx::GetTextExtent(const char16_t* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const
{
    return MeasureOf(text, extent, size, maxCharacters);
}

// Measures part of a text. Here maxCharacters 0 means up to the end, whereas the overloads for
// plain strings would measure no character.
uint32_t qgFontDx::GetTextExtent(const qkUniString& text, uint32_t extent[2], uint32_t size, uint32_t startIndex,
                                 uint32_t maxCharacters) const
{
    if (extent == nullptr)
        return 0x80004005u;
    // Checked before the start is added to the pointer, so it never goes past the text. This case
    // gives 0 by 0, without a line's height.
    if (text.GetLength() == 0 || startIndex >= text.GetLength())
    {
        extent[0] = extent[1] = 0;
        return 0;
    }
    return MeasureOf(text.c_str() + startIndex, extent, size, maxCharacters == 0 ? uint32_t(-1) : maxCharacters);
}

// Writes a text's pixels into a texture with the processor, one glyph at a time, taking them from
// the font's pages. The device draws nothing, so no batch or ring is involved.
void qgFontDx::DrawTxtToTexture(float x, float y, uint32_t colour, const qkUniString& text, qgTextureDx& texture,
                                uint32_t size, uint32_t flags)
{
    if (text.GetLength() == 0 || m_Glyphs.empty())
        return;
    if (size == 0)
        size = m_NominalSize;
    const float k = size == m_NominalSize || m_NominalSize == 0 ? 1.0f : float(size) / float(m_NominalSize);
    if ((flags & TEXT_CENTRED) != 0)
    {
        uint32_t extent[2] = {0, 0};
        GetTextExtent(text, extent, size, 0, 0);
        x = float((texture.GetWidth() - extent[0]) / 2);
        y = float((texture.GetHeight() - extent[1]) / 2);
    }
    ForgetPagesOfOtherDevices();
    const uint64_t now = Now();
    const float startX = x;
    const uint32_t ink = colour & 0x00FFFFFFu;
    // The top four bits of each colour channel: 0xFFCC8844 gives 0xC84, and an alpha of 0xA later
    // makes it 0xAC84.
    const uint16_t ink16 = uint16_t(((colour >> 20) & 0xF) << 8 | ((colour >> 12) & 0xF) << 4 | ((colour >> 4) & 0xF));
    for (const char16_t* c = text.c_str(); *c != 0; ++c)
    {
        const uint16_t code = uint16_t(*c);
        if (code == 10 || code == 13)
        {
            x = startX;
            y += float(m_CellHeight);
            continue;
        }
        if (code < 32)
            continue;
        const auto found = m_Glyphs.find(code);
        if (found == m_Glyphs.end())
        {
            qkREPORT(0xFFFFFFFCu, "Error in qgFontDx::DrawTxt -> Unknown character, Unicode value = %d", int(code));
            continue;
        }
        qgFontGlyph& glyph = found->second;
        // Comes before the locks below, because LoadChar locks the page itself.
        if (glyph.m_Page == nullptr && !LoadChar(code))
            continue;
        glyph.m_LastUse = now;
        const qgFontPage& page = *glyph.m_Page;
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        pfD3DLOCKED_RECT source;
        if (page.m_Texture != nullptr && texture.LockSurface(0, bits, pitch, desc))
        {
            if (page.m_Texture->LockRect(0, source, nullptr, 0) == pfD3D_OK)
            {
                // The glyph's cell as it lies on the page (a page made smaller holds part of it), clipped to
                // the target.
                const uint32_t width = std::min(
                    {glyph.GetWidth(), m_CellWidth, page.m_Width - std::min<uint32_t>(glyph.m_X, page.m_Width)});
                const uint32_t height = std::min(
                    {glyph.GetHeight(), m_CellHeight, page.m_Height - std::min<uint32_t>(glyph.m_Y, page.m_Height)});
                // A position that doesn't fit, NaN included, becomes so far negative that every
                // row or column is skipped. The 64-bit sums can't overflow.
                const int64_t tx = x > -2147483648.0f && x < 2147483647.0f ? int64_t(x) : INT64_MIN / 2;
                const int64_t ty = y > -2147483648.0f && y < 2147483647.0f ? int64_t(y) : INT64_MIN / 2;
                const uint32_t bytes = qgColorTypeDx::GetBitsPerPixel(qgColorTypeDx::ToColorType(desc.Format)) / 8;
                for (uint32_t r = 0; r < height; ++r)
                {
                    const int64_t row = ty + r;
                    if (row < 0 || row >= int64_t(desc.Height))
                        continue;
                    const uint16_t* from =
                        reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(source.pBits) +
                                                          size_t(glyph.m_Y + r) * uint32_t(source.Pitch)) +
                        glyph.m_X;
                    uint8_t* to = static_cast<uint8_t*>(bits) + size_t(row) * uint32_t(pitch);
                    for (uint32_t col = 0; col < width; ++col)
                    {
                        const int64_t column = tx + col;
                        if (column < 0 || column >= int64_t(desc.Width))
                            continue;
                        const uint16_t page16 = from[col];
                        const uint32_t pixel = Widen(page16);
                        // Pixels with any colour take the ink. Black ones, such as an outline or a
                        // shadow, stay black and keep their alpha.
                        const bool hasInk = (pixel & 0x00FFFFFFu) != 0;
                        const uint32_t alpha = pixel >> 28;
                        // The alpha nibble widened to the byte (as the page holds it), so that a cached text
                        // shows as the same text drawn glyph by glyph.
                        if (bytes == 4)
                            reinterpret_cast<uint32_t*>(to)[column] = (hasInk ? ink : 0u) | alpha * 17u << 24;
                        else if (bytes == 2)
                            reinterpret_cast<uint16_t*>(to)[column] = hasInk ? uint16_t(ink16 | alpha << 12) : page16;
                    }
                }
                page.m_Texture->UnlockRect(0);
            }
            // Unlocked after each glyph even when the page could not be locked.
            texture.UnlockSurface();
        }
        x += float(glyph.GetWidth()) / m_Scale * k;
    }
}

// Scales the file's character height: 18 at a nominal size of 16 gives 27 for size 24. Size 0
// returns it unchanged, as does a file without a nominal size, which also avoids a division by
// zero.
uint32_t qgFontDx::GetCharHeight(uint32_t size) const
{
    if (size == 0 || m_NominalSize == 0)
        return m_CharHeight;
    return Truncate(float(m_CharHeight) * (float(size) / float(m_NominalSize)));
}
