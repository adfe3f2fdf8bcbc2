// qgFontDx: a bitmap font of the render engine that reads a font file and draws texts at screen positions.
#pragma once

#include "qgFontVBRing.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class qkClock;
class qkFile;
class qkUniString;
class pfRenderDevice;
class pfRenderTexture;
class qgFontManager;
class qgTextureDx;
struct qgFontPage;

// One character of a font: its rectangle in the file's picture (right and bottom exclusive), the top-left pixel
// of its cell on a page (0, 0 while it has no page), when it was last used (all bits set: its cell may be taken
// back) and the open file and page it lives on.
struct qgFontGlyph
{
    uint16_t m_Left = 0;
    uint16_t m_Top = 0;
    uint16_t m_Right = 0;
    uint16_t m_Bottom = 0;
    uint16_t m_X = 0;
    uint16_t m_Y = 0;
    uint64_t m_LastUse = 0;
    qkFile* m_File = nullptr;
    qgFontPage* m_Page = nullptr;

    uint32_t GetWidth() const { return m_Right > m_Left ? uint32_t(m_Right - m_Left) : 0; }
    uint32_t GetHeight() const { return m_Bottom > m_Top ? uint32_t(m_Bottom - m_Top) : 0; }
};

// A page of glyph cells: a texture of the device the font draws on, its size and the scale its glyphs are
// drawn with. The page is a 32-bit texture, each 4-bit channel of the file's pixels widened to 8 bits, as the
// GL device takes no 16-bit textures.
struct qgFontPage
{
    pfRenderDevice* m_Device = nullptr;
    pfRenderTexture* m_Texture = nullptr;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_Scale = 1.0f;
};

// A font made from a font file (the engine's debug font among them). The file stays open: a glyph is copied
// from it into a cell of a page only when it is first drawn, and when every allowed page is full the cells of
// glyphs not drawn for five seconds are taken back. Text is drawn as screen quads, four vertices and two
// indexed triangles a character, from the font's ring of vertex buffers: one draw for each run of characters on the
// same page, a text of more characters than a buffer holds in runs that fit one. Every text drawn is also kept, with
// its place, depth and colour, in the engine's list of draws. A font lists itself in the engine's font manager while it
// lives.
class qgFontDx
{
public:
    // An empty font whose pages are pageSize pixels a side, at most maxPages of them.
    qgFontDx(uint32_t pageSize, uint32_t style, uint32_t maxPages);
    virtual ~qgFontDx();
    qgFontDx(const qgFontDx&) = delete;
    qgFontDx& operator=(const qgFontDx&) = delete;

    // Makes a font (with qkNEW: free it with qkDELETE) and loads the file, through the engine's font manager
    // when there is one; null when the file cannot be read (the font has reported why).
    static qgFontDx* Create(const char* fileName, uint32_t pageSize, uint32_t style, uint32_t maxPages);

    // Reads a font file: its sizes, its characters and their rectangles. False, after a report, when it cannot
    // be opened or is not of version 1, and quietly when its cells have no size.
    bool Load(const char* fileName);
    // Puts the glyph of a character of the font on a page; false when no cell can be had.
    bool LoadChar(uint16_t code);

    // Draws the text (each byte a character code 0 to 255) at the screen position (pixels, the top left of the
    // first glyph) and depth in the packed colour, at the nominal size; an empty text draws nothing.
    void DrawTxt(float x, float y, float depth, uint32_t colour, const char* text, uint32_t flags);
    // The wide text at the size (0: nominal): from the font manager's text cache when it is on and holds (or
    // can take) the text, else glyph by glyph. An empty text draws nothing.
    void DrawTxtW(float x, float y, float depth, uint32_t colour, const qkUniString& text, uint32_t size,
                  uint32_t flags);
    // The glyphs of the text (bytes read as codes 0 to 255, or 16-bit units) at the size (0: the nominal
    // size): a line feed or a carriage return goes back to x and one cell height down; codes below 32 and
    // characters the font lacks are passed over.
    void DrawGlyphs(float x, float y, float depth, uint32_t colour, const char* text, uint32_t size);
    void DrawGlyphs(float x, float y, float depth, uint32_t colour, const char16_t* text, uint32_t size);
    // Between BeginBatch and EndBatch the texts drawn share one setting of the text states, and their glyphs go
    // one after another into the ring's buffers: one draw for each stretch of glyphs on the same page, however
    // many texts it spans, in the order they were drawn. Nothing else may draw on the device meanwhile. A batch
    // already open is kept; EndBatch draws what is left and gives the device its states back.
    void BeginBatch();
    void EndBatch();
    bool IsBatchOpen() const { return m_Batch != nullptr; }
    // The width of the widest line and the height of all lines in pixels, at most maxCharacters read (-1: to
    // the end); 0x80004005 for a null text or extent, 0 otherwise. Glyphs are not loaded for it.
    uint32_t GetTextExtent(const char* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const;
    uint32_t GetTextExtent(const char16_t* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const;
    // The same for a wide string from the character startIndex, maxCharacters 0 reading all; an empty string
    // (or a start at or past its end) measures (0, 0).
    uint32_t GetTextExtent(const qkUniString& text, uint32_t extent[2], uint32_t size, uint32_t startIndex,
                           uint32_t maxCharacters) const;
    // Writes the text into level 0 of a 32-bit or 16-bit texture from the pixel (x, y), in the colour with each
    // glyph pixel's alpha; flag 4 centres it. Pixels outside the texture are left out; the pixels between the
    // glyphs are not touched. A character the font lacks is reported and passed over.
    static constexpr uint32_t TEXT_CENTRED = 4;
    void DrawTxtToTexture(float x, float y, uint32_t colour, const qkUniString& text, qgTextureDx& texture,
                          uint32_t size, uint32_t flags);
    // The character height at the size (0: as stored).
    uint32_t GetCharHeight(uint32_t size) const;

    const qkString& GetFileName() const { return m_FileName; }
    uint32_t GetTextureSize() const { return m_PageWidth; }
    uint32_t GetStyle() const { return m_Style; }
    uint32_t GetNominalSize() const { return m_NominalSize; }
    uint32_t GetCellWidth() const { return m_CellWidth; }
    uint32_t GetCellHeight() const { return m_CellHeight; }
    uint32_t GetCellsPerPage() const { return m_CellsPerPage; }
    uint32_t GetPageCount() const { return uint32_t(m_Pages.size()); }
    const qgFontPage* GetPage(uint32_t index) const { return index < m_Pages.size() ? m_Pages[index] : nullptr; }
    // The glyph of a character, or null when the font lacks it.
    const qgFontGlyph* FindGlyph(uint16_t code) const;
    // The clock of the glyphs' last uses (null: the core's application clock).
    void SetClock(qkClock* clock) { m_Clock = clock; }
    qgFontVBRing& GetVBRing() { return m_Ring; }
    const qgFontVBRing& GetVBRing() const { return m_Ring; }
    qgFontManager* GetManager() const { return m_Manager; }
    // The manager goes (the engine ends): the font lets go of its pages and buffers and leaves no trace there.
    void DetachFromManager();

    // The most characters drawn from one reservation of the ring: four vertices each in one buffer.
    static constexpr uint32_t RUN_CHARACTERS = qgFontVBRing::BUFFER_QUADS;

private:
    struct Batch;
    // A code below 256 as drawn: its glyph (null when the font lacks it) and, worked out for the cell the glyph
    // had then, its quad's size and texture corners on the page.
    static constexpr uint32_t QUICK_CODES = 256;
    struct QuickGlyph
    {
        qgFontGlyph* m_Glyph = nullptr;
        bool m_Known = false;
        uint16_t m_X = 0;
        uint16_t m_Y = 0;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        float m_U0 = 0.0f;
        float m_V0 = 0.0f;
        float m_U1 = 0.0f;
        float m_V1 = 0.0f;
    };
    // The quad values of the glyph in its current cell, kept in the quick entry when there is one.
    void GetQuad(const qgFontGlyph& glyph, QuickGlyph& quad) const;
    // Makes sure the batch's locked buffer has room for the vertices after those written, else draws what it
    // holds and reserves from the ring.
    void ReserveVertices(Batch& batch, uint32_t vertices);
    // Draws the vertices written and, when again is set, locks the rest of the buffer for more.
    void FlushVertices(Batch& batch, bool again);
    template <class C> void DrawGlyphsOf(float x, float y, float depth, uint32_t colour, const C* text, uint32_t size);
    // Writes the text's glyph quads into the batch at the scale k; with ownRuns each run is drawn and the batch
    // let go of its buffer and texture (a text drawn outside a batch).
    template <class C>
    void WriteGlyphs(Batch& batch, float x, float y, float depth, uint32_t colour, float k, const C* text,
                     bool ownRuns);
    template <class C>
    uint32_t MeasureOf(const C* text, uint32_t extent[2], uint32_t size, uint32_t maxCharacters) const;
    // Lists the font in the engine's manager when it is not listed yet (a font made before the engine).
    void AttachToManager();
    bool CreateTexture(qgFontPage& page);
    // Forgets the pages of a device that is no longer the engine's: their glyphs are placed again when drawn.
    void ForgetPagesOfOtherDevices();
    void FreePages();
    uint64_t Now() const;

    uint32_t m_NominalSize = 0;
    uint32_t m_Style = 0;
    uint32_t m_CellWidth = 0;
    uint32_t m_CellHeight = 0;
    uint32_t m_CharHeight = 0;
    qgFontPage* m_CurrentPage = nullptr;
    uint32_t m_NextCell = 0;
    uint32_t m_CellsPerPage = 0;
    uint32_t m_PageWidth = 0;
    uint32_t m_PageHeight = 0;
    float m_Scale = 1.0f;
    uint32_t m_MaxPages = 0;
    std::unordered_map<uint16_t, qgFontGlyph> m_Glyphs;
    qkVector<qgFontPage*> m_Pages;
    qgFontVBRing m_Ring;
    qkVector<qkFile*> m_Files;
    qkString m_FileName;
    qgFontManager* m_Manager = nullptr;
    qkClock* m_Clock = nullptr;
    Batch* m_Batch = nullptr;
    std::vector<QuickGlyph> m_Quick = std::vector<QuickGlyph>(QUICK_CODES);
};
