// qgFontManager: the engine's maker and list of fonts, their text pass, and the cache of texts drawn into textures.
#pragma once

#include "qkSharedRef.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "shdStateSet.h"

#include <cstdint>
#include <memory>

class qgFontDx;
class qgTextureDx;
class qkClock;
extern template class qkSharedSlot<qgTextureDx>;

// One wide text drawn into a texture of the cache: its font, colour and size, its extent, when it was last
// drawn (all bits set: the entry is free) and the text. The texture stays with the entry when it is freed.
struct qgTextCacheEntry
{
    const qgFontDx* m_Font = nullptr;
    uint32_t m_Colour = 0;
    uint32_t m_Size = 0;
    qkSharedSlot<qgTextureDx> m_Texture;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint64_t m_LastUse = ~uint64_t(0);
    qkUniString m_Text;

    bool IsFree() const { return m_LastUse == ~uint64_t(0); }
};

// The engine owns one. It makes fonts from font files and lists every live font, holds the text pass every
// glyph draw is made in, sets the fonts' vertex rings back at the start of each frame, and keeps up to 16
// wide texts already drawn into textures, so that a text drawn every frame costs one quad instead of one a
// character. An entry not drawn for 500 ms is freed by the sweep the engine runs at most once a second.
class qgFontManager
{
public:
    static constexpr uint32_t ENTRY_COUNT = 16;

    // One state of the text pass: of texture stage 0, of sampler 0 or a render state.
    struct TextState
    {
        enum Kind : uint32_t
        {
            Stage,
            Sampler,
            Render
        };
        Kind m_Kind;
        uint32_t m_State;
        uint32_t m_Value;
    };
    static constexpr uint32_t TEXT_STATE_COUNT = 16;
    static const TextState TEXT_STATES[TEXT_STATE_COUNT];
    static constexpr uint64_t ENTRY_AGE = 500;

    qgFontManager();
    virtual ~qgFontManager();
    qgFontManager(const qgFontManager&) = delete;
    qgFontManager& operator=(const qgFontManager&) = delete;

    // The engine's manager (null without an engine).
    static qgFontManager* Get();

    // A font read from the file (freed with qkDELETE by its owner), or null when the file cannot be used (the
    // font has reported why); a font that fails is not left in the list.
    qgFontDx* Create(const char* fileName, uint32_t pageSize, uint32_t style, uint32_t maxPages);
    void AddFont(qgFontDx* font);
    // Takes every occurrence of the font out of the list, and frees the cache entries it drew.
    void RemoveFont(qgFontDx* font);
    uint32_t GetFontCount() const { return uint32_t(m_Fonts.size()); }
    bool HasFont(const qgFontDx* font) const;

    // The entries' texture size, each no larger than the engine's screen; a change empties the cache.
    void SetCacheSize(uint32_t width, uint32_t height);
    void ResetCache();
    uint32_t GetCacheWidth() const { return m_CacheWidth; }
    uint32_t GetCacheHeight() const { return m_CacheHeight; }
    void SetCacheOn(bool on) { m_CacheOn = on; }
    bool IsCacheOn() const { return m_CacheOn; }

    // Makes the text pass: the texture modulated by the vertex colour, point sampling, blending by alpha,
    // unlit, nothing culled (in the text shader object's pass when the shader bank gave one).
    void CreateTextShader();
    bool HasTextShader() const { return m_HasTextShader; }
    // The text pass, as the differences from the device wrapper's defaults (the same before CreateTextShader
    // ran). Glyph draws set every state of TEXT_STATES, with the value the pass holds for it (the table's when
    // the pass holds none), whatever the device held.
    const shdStateSet& GetTextPass() const { return *m_TextStates; }
    static void MakeTextPass(shdStateSet& pass);
    // The value the pass gives a state of the table: its entry's, else the table's.
    static uint32_t ValueOf(const shdStateSet& pass, const TextState& state);
    // The text shader as an object of the shader bank (a library above the engine's): the bank keeps the
    // object alive through the reference and the pass states the draws read are its pass's, filled with the
    // text pass now. A null object gives the manager's own pass back.
    void AdoptTextShader(std::shared_ptr<void> object, shdStateSet* states);
    bool HasTextShaderObject() const { return m_TextStates != &m_TextPass; }

    // Every listed font's vertex ring starts the frame at 0.
    void BeginFrame();
    // Frees every entry not drawn for more than 500 ms.
    void ExpireCache();
    // The slot of the cached picture of the text, drawn into a free entry now when it is not cached yet; END
    // when the text must be drawn glyph by glyph (too large, not at the font's own size, or every entry busy).
    static constexpr uint32_t END = ENTRY_COUNT;
    uint32_t FindCached(qgFontDx& font, uint32_t colour, const qkUniString& text, uint32_t size);
    // Draws the entry's picture at the screen position and depth.
    void DrawCached(uint32_t slot, float x, float y, float z);
    const qgTextCacheEntry* GetEntry(uint32_t slot) const { return slot < END ? m_Cache[slot] : nullptr; }
    // How many times a text was drawn into a cache texture.
    uint32_t GetCacheFills() const { return m_CacheFills; }

    // The clock of the entries' last uses (null: the core's application clock).
    void SetClock(qkClock* clock) { m_Clock = clock; }

private:
    uint64_t Now() const;
    void FreeEntry(uint32_t slot);

    qkVector<qgFontDx*> m_Fonts;
    qgTextCacheEntry* m_Cache[ENTRY_COUNT] = {};
    bool m_CacheOn = true;
    uint32_t m_CacheWidth = 1024;
    uint32_t m_CacheHeight = 32;
    shdStateSet m_TextPass;
    std::shared_ptr<void> m_TextShaderObject;
    shdStateSet* m_TextStates = &m_TextPass;
    bool m_HasTextShader = false;
    uint32_t m_CacheFills = 0;
    qkClock* m_Clock = nullptr;
};
