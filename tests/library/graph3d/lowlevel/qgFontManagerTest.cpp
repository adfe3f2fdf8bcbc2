// Tests of the font manager: the list of fonts, the text pass, the frame's ring reset and the text cache, and
// of the vertex ring that fonts draw from.
#include "qgFontManager.h"
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class FontHandClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// The engine on its detached null device, a two-letter font and a clock the test moves.
class qgFontManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qgFontManagerTest"));
        m_Engine = qgEngineDx::Create();
        m_Path = (m_Temp.Path() / "two.fnt").string();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(m_Path));
        m_Manager = &m_Engine->GetFontManager();
        m_Manager->SetClock(&m_Clock);
        m_Font = m_Manager->Create(m_Path.c_str(), 32, 0, 3);
        ASSERT_NE(m_Font, nullptr);
    }
    void TearDown() override
    {
        qkDELETE(m_Font);
        qgEngineDx::Destroy();
    }
    // The cache's pictures drawn and the glyph draws made since the list was cleared.
    uint32_t CachedDraws() const { return Count(qgDrawRecord::Kind_TexturedQuad); }
    uint32_t Count(qgDrawRecord::Kind kind) const
    {
        uint32_t n = 0;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            n += record.m_Kind == kind ? 1 : 0;
        return n;
    }
    uint32_t DrawCalls() { return m_Engine->GetDevice().GetCounters().m_DrawCalls; }
    // A frame of the engine with the text drawn once.
    void Frame(const char16_t* text, uint32_t colour = 0xFFFFFFFFu, uint32_t size = 0)
    {
        m_Engine->BeginScene();
        m_Font->DrawTxtW(5.0f, 6.0f, 0.0f, colour, qkUniString(text), size, 0);
        m_Engine->EndScene();
    }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    qgFontManager* m_Manager = nullptr;
    qgFontDx* m_Font = nullptr;
    std::string m_Path;
    FontHandClock m_Clock;
};

} // namespace

TEST_F(qgFontManagerTest, ListsEveryLiveFontOnceAndNoneThatFailedToLoad)
{
    EXPECT_TRUE(m_Manager->HasFont(m_Font));
    EXPECT_EQ(m_Manager->GetFontCount(), 1u);
    m_Manager->AddFont(m_Font);
    EXPECT_EQ(m_Manager->GetFontCount(), 1u);
    EXPECT_EQ(m_Manager->Create((m_Temp.Path() / "missing.fnt").string().c_str(), 32, 0, 3), nullptr);
    EXPECT_EQ(m_Manager->GetFontCount(), 1u);
    // The font's own maker goes through the manager; a deleted font leaves the list.
    qgFontDx* other = qgFontDx::Create(m_Path.c_str(), 32, 0, 3);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(m_Manager->HasFont(other));
    qkDELETE(other);
    EXPECT_FALSE(m_Manager->HasFont(other));
    EXPECT_EQ(m_Manager->GetFontCount(), 1u);
}

TEST_F(qgFontManagerTest, TheTextPassHoldsTheStatesOfTheGlyphDraws)
{
    std::vector<uint32_t> states;
    for (const qgFontManager::TextState& state : qgFontManager::TEXT_STATES)
        states.push_back(uint32_t(state.m_Kind) << 16 | state.m_State << 8 | state.m_Value);
    // Stage 0 modulates texture and diffuse in colour and alpha; point sampling; Z writes, alpha test from 1,
    // blending by the source alpha (switched on), unlit, nothing culled.
    EXPECT_EQ(states, (std::vector<uint32_t>{0x00104, 0x00202, 0x00300, 0x00404, 0x00502, 0x00600, 0x10501, 0x10601,
                                             0x20E01, 0x20F01, 0x21801, 0x21B01, 0x21305, 0x21406, 0x28900, 0x21601}));
    EXPECT_TRUE(m_Manager->HasTextShader() == false);
    m_Manager->CreateTextShader();
    EXPECT_TRUE(m_Manager->HasTextShader());
    EXPECT_FALSE(m_Manager->GetTextPass().IsEmpty());
    // Glyph draws leave the device's states as they found them.
    pfRenderDevice& device = m_Engine->GetDevice();
    const uint32_t blend = device.GetRenderState(27), cull = device.GetRenderState(22);
    m_Font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    EXPECT_EQ(device.GetRenderState(27), blend);
    EXPECT_EQ(device.GetRenderState(22), cull);
}

TEST_F(qgFontManagerTest, ATextDrawnEveryFrameIsDrawnIntoTheCacheOnce)
{
    const uint32_t calls = DrawCalls();
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame(u"AB");
        m_Clock.m_Now += 300;
    }
    EXPECT_EQ(m_Manager->GetCacheFills(), 1u);
    EXPECT_EQ(CachedDraws(), 5u);
    // No glyph quad was drawn: the quad renderer's device objects come with Begin3D, so the only draws are the
    // cached pictures' records.
    EXPECT_EQ(DrawCalls(), calls);
    const qgTextCacheEntry* entry = m_Manager->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Width, 14u);
    EXPECT_EQ(entry->m_Height, 8u);
    ASSERT_NE(entry->m_Texture.Get(), nullptr);
    EXPECT_EQ(entry->m_Texture.Get()->GetWidth(), 1024u);
    EXPECT_EQ(entry->m_Texture.Get()->GetHeight(), 32u);
    // The picture of B in the entry's texture, in the text's colour.
    qgTextureDx& texture = *entry->m_Texture.Get();
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(texture.LockSurface(0, bits, pitch, desc));
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[8], 0xFFFFFFFFu);
    texture.UnlockSurface();
    // Another colour, size or case is another entry.
    Frame(u"ab");
    Frame(u"AB", 0xFF00FF00u);
    EXPECT_EQ(m_Manager->GetCacheFills(), 3u);
}

TEST_F(qgFontManagerTest, TextsTheCacheCannotTakeAreDrawnGlyphByGlyph)
{
    const uint32_t calls = DrawCalls();
    // Too wide for a 10-pixel cache, too tall (two lines of 8) for an 8-pixel one, at another size than the
    // font's own.
    m_Manager->SetCacheSize(10, 32);
    Frame(u"AB");
    m_Manager->SetCacheSize(1024, 8);
    Frame(u"A\nB");
    m_Manager->SetCacheSize(1024, 32);
    Frame(u"AB", 0xFFFFFFFFu, 16);
    EXPECT_EQ(m_Manager->GetCacheFills(), 0u);
    EXPECT_EQ(CachedDraws(), 0u);
    EXPECT_EQ(DrawCalls(), calls + 3);
    // The cache switched off draws directly too.
    m_Manager->SetCacheOn(false);
    Frame(u"AB");
    EXPECT_EQ(m_Manager->GetCacheFills(), 0u);
    EXPECT_EQ(DrawCalls(), calls + 4);
}

TEST_F(qgFontManagerTest, WithSixteenEntriesBusyTheNextTextIsDrawnDirectly)
{
    m_Engine->BeginScene();
    std::vector<qkUniString> texts;
    for (char16_t i = 0; i < 17; ++i)
        texts.emplace_back(std::u16string(size_t(i) + 1, u'A').c_str());
    const uint32_t calls = DrawCalls();
    for (const qkUniString& text : texts)
        m_Font->DrawTxtW(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, text, 0, 0);
    EXPECT_EQ(m_Manager->GetCacheFills(), 16u);
    EXPECT_EQ(DrawCalls(), calls + 1);
    // After 500 ms without a draw the sweep frees them; the seventeenth text then takes an entry.
    m_Clock.m_Now += 500;
    m_Manager->ExpireCache();
    EXPECT_FALSE(m_Manager->GetEntry(0)->IsFree());
    m_Clock.m_Now += 1;
    m_Manager->ExpireCache();
    EXPECT_TRUE(m_Manager->GetEntry(15)->IsFree());
    // A freed entry keeps its texture for the next text.
    EXPECT_NE(m_Manager->GetEntry(0)->m_Texture.Get(), nullptr);
    m_Font->DrawTxtW(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, texts[16], 0, 0);
    EXPECT_EQ(m_Manager->GetCacheFills(), 17u);
    EXPECT_EQ(m_Manager->GetEntry(0)->m_Width, 17u * 8u);
    m_Engine->EndScene();
}

TEST_F(qgFontManagerTest, AnEntryIsClearedBeforeItTakesANewTextAndIsKeyedByItsFont)
{
    Frame(u"BB");
    m_Clock.m_Now += 501;
    m_Manager->ExpireCache();
    ASSERT_TRUE(m_Manager->GetEntry(0)->IsFree());
    Frame(u"A");
    qgTextureDx& texture = *m_Manager->GetEntry(0)->m_Texture.Get();
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(texture.LockSurface(0, bits, pitch, desc));
    // Where the second B was, nothing is left.
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[9], 0u);
    texture.UnlockSurface();

    // Another font drawing the same text in the same colour and size gets its own picture.
    qgFontDx* other = m_Manager->Create(m_Path.c_str(), 32, 0, 3);
    ASSERT_NE(other, nullptr);
    other->DrawTxtW(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, qkUniString(u"A"), 0, 0);
    EXPECT_EQ(m_Manager->GetCacheFills(), 3u);
    EXPECT_EQ(m_Manager->GetEntry(1)->m_Font, other);
    // A font that goes takes its pictures with it.
    qkDELETE(other);
    EXPECT_EQ(m_Manager->GetEntry(1), nullptr);
    EXPECT_NE(m_Manager->GetEntry(0), nullptr);
}

TEST_F(qgFontManagerTest, ANewCacheSizeEmptiesTheCacheAndIsKeptWithinTheScreen)
{
    m_Engine->SetSize(1280, 720);
    Frame(u"AB");
    ASSERT_NE(m_Manager->GetEntry(0), nullptr);
    m_Manager->SetCacheSize(1024, 32);
    EXPECT_NE(m_Manager->GetEntry(0), nullptr);
    m_Engine->SetSize(640, 480);
    m_Manager->SetCacheSize(2048, 64);
    EXPECT_EQ(m_Manager->GetCacheWidth(), 640u);
    EXPECT_EQ(m_Manager->GetCacheHeight(), 64u);
    EXPECT_EQ(m_Manager->GetEntry(0), nullptr);
    Frame(u"AB");
    ASSERT_NE(m_Manager->GetEntry(0), nullptr);
    EXPECT_EQ(m_Manager->GetEntry(0)->m_Texture.Get()->GetWidth(), 640u);
}

TEST_F(qgFontManagerTest, TheEngineSweepsTheCacheAtMostOnceASecond)
{
    m_Engine->SetClock(&m_Clock);
    Frame(u"AB");
    m_Clock.m_Now += 900;
    Frame(u"B");
    // 900 ms after the first sweep's start: no sweep yet, both entries stay.
    EXPECT_FALSE(m_Manager->GetEntry(0)->IsFree());
    m_Clock.m_Now += 200;
    m_Engine->BeginScene();
    m_Engine->EndScene();
    // The sweep at 1100 ms frees the entry last drawn 1100 ms ago and keeps the one drawn 200 ms ago.
    EXPECT_TRUE(m_Manager->GetEntry(0)->IsFree());
    EXPECT_FALSE(m_Manager->GetEntry(1)->IsFree());
}

TEST_F(qgFontManagerTest, AFontThatOutlivesTheEngineLetsGoOfItsPagesAndBuffers)
{
    m_Font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    ASSERT_EQ(m_Font->GetPageCount(), 1u);
    ASSERT_EQ(m_Font->GetVBRing().GetBufferCount(), 1u);
    qgEngineDx::Destroy();
    EXPECT_EQ(m_Font->GetManager(), nullptr);
    EXPECT_EQ(m_Font->GetPageCount(), 0u);
    EXPECT_EQ(m_Font->GetVBRing().GetBufferCount(), 0u);
    EXPECT_EQ(m_Font->GetVBRing().GetQuadIndices(), nullptr);
    // A new engine takes the font into its list at its next draw.
    m_Engine = qgEngineDx::Create();
    m_Font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    EXPECT_TRUE(m_Engine->GetFontManager().HasFont(m_Font));
    EXPECT_EQ(m_Font->GetPageCount(), 1u);
    EXPECT_NE(m_Font->GetVBRing().GetQuadIndices(), nullptr);
}

namespace {

// A ring of 10-vertex buffers over the engine's bank, counting the buffers it made.
class SmallRing : public qgVBRing
{
public:
    void CreateBuffer(Ref& buffer) override
    {
        ++m_Made;
        m_Inner.CreateBuffer(buffer);
    }
    uint32_t BufferSize() const override { return 10; }
    uint32_t m_Made = 0;

private:
    qgFontVBRing m_Inner;
};

} // namespace

TEST_F(qgFontManagerTest, TheRingMovesToTheNextBufferWhenARequestWouldRunPastOne)
{
    SmallRing ring;
    struct Step
    {
        uint32_t m_Count;
        uint32_t m_Buffer, m_Start, m_Made;
    } steps[] = {
        {6, 0, 0, 1},                             // the first buffer is made
        {4, 1, 0, 2},                             // 6 + 4 reaches the end of buffer 0: the next buffer starts
        {3, 1, 4, 2}, {2, 1, 7, 2}, {8, 2, 0, 3}, // 19 + 8 runs past buffer 1
        {1, 2, 8, 3},                             // 27 + 1 stays in buffer 2
        {2, 3, 0, 4}, // 28 + 2 reaches its end: a request that ends on a buffer's end moves on
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.m_Count);
        uint32_t start = 99;
        qgVBDx* buffer = ring.Reserve(start, s.m_Count);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer, ring.GetBuffer(s.m_Buffer));
        EXPECT_EQ(start, s.m_Start);
        EXPECT_EQ(ring.m_Made, s.m_Made);
        EXPECT_FALSE(buffer->IsLocked());
        ring.Advance(s.m_Count);
    }
    // The next frame reuses the buffers made.
    ring.SetCursor(0);
    uint32_t start = 99;
    EXPECT_EQ(ring.Reserve(start, 4), ring.GetBuffer(0));
    ring.Advance(4);
    EXPECT_EQ(ring.Reserve(start, 7), ring.GetBuffer(1));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(ring.m_Made, 4u);
    // More than one buffer holds is refused.
    EXPECT_EQ(ring.Reserve(start, 11), nullptr);
    EXPECT_EQ(ring.GetBuffer(0)->GetVertexCount(), qgFontVBRing::BUFFER_VERTICES);
    EXPECT_EQ(ring.GetBuffer(0)->GetFormatMask(), 0x10120u);
}
