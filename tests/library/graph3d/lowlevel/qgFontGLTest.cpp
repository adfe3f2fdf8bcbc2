// Tests of the bitmap font on the GL device through EGL: the sample debug font's printable characters drawn
// on the picture, each pixel compared with the glyph's pixels in the font file blended over black, and the
// statistics overlay of bit 0 drawn as its text in white over its black shadow.
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qgStats.h"
#include "qgTestGLEngine.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A font file read independently of the font: the picture and each character's rectangle.
struct FontPicture
{
    uint32_t m_Width = 0, m_Height = 0, m_CellHeight = 0;
    std::vector<uint16_t> m_Codes;
    std::vector<uint16_t> m_Rects; // left, top, right, bottom a character
    std::vector<uint16_t> m_Pixels;

    bool Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u32 = [&bytes](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        auto u16 = [&bytes](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
        if (bytes.size() < 32)
            return false;
        m_Width = u32(4);
        m_Height = u32(8);
        m_CellHeight = u32(24);
        const uint32_t n = u32(28);
        const size_t picture = 36 + 10 * size_t(n);
        if (bytes.size() < picture + 2 * size_t(m_Width) * m_Height)
            return false;
        for (uint32_t i = 0; i < n; ++i)
            m_Codes.push_back(u16(32 + 2 * i));
        for (uint32_t i = 0; i < 4 * n; ++i)
            m_Rects.push_back(u16(36 + 2 * n + 2 * i));
        for (size_t i = 0; i < size_t(m_Width) * m_Height; ++i)
            m_Pixels.push_back(u16(picture + 2 * i));
        return true;
    }
    int Find(uint16_t code) const
    {
        for (size_t i = 0; i < m_Codes.size(); ++i)
            if (m_Codes[i] == code)
                return int(i);
        return -1;
    }
};

// A 4-bit channel widened to 8 bits.
uint32_t Widen(uint32_t nibble)
{
    return nibble * 17u;
}

} // namespace

TEST(qgFontGL, TheDebugFontsPrintableCharactersMatchTheFontFile)
{
    qgTestGLEngine engine(640, 480);
    if (!engine.IsReady())
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    const std::filesystem::path path = std::filesystem::path(VH_DATA_DIR) / "Fonte" / "debug.fnt";
    FontPicture file;
    ASSERT_TRUE(file.Read(path));
    qgFontDx* font = qgFontDx::Create(path.string().c_str(), 256, 1, 3);
    ASSERT_NE(font, nullptr);

    // The 95 printable characters in three lines of 32, drawn wide (the first line from the text cache)
    // and narrow.
    std::u16string lines[3];
    for (uint16_t code = 32; code <= 126; ++code)
        lines[(code - 32) / 32].push_back(char16_t(code));
    pfRenderDevice& device = engine->GetDevice();
    engine->BeginScene();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const float lineY[3] = {10.0f, 40.0f, 70.0f};
    font->DrawTxtW(20.0f, lineY[0], 0.0f, 0xFFFFFFFFu, qkUniString(lines[0].c_str()), 0, 0);
    font->GetVBRing().SetCursor(0);
    font->DrawTxtW(20.0f, lineY[1], 0.0f, 0xFFFFFFFFu, qkUniString(lines[1].c_str()), 16, 0);
    font->DrawTxt(20.0f, lineY[2], 0.0f, 0xFFFFFFFFu, qkToNarrow(qkUniString(lines[2].c_str())).c_str(), 0);
    engine->EndScene();
    EXPECT_EQ(engine->GetFontManager().GetCacheFills(), 1u);

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(engine->ReadBackBuffer(pixels, width, height));
    const uint32_t nominal = font->GetNominalSize();
    uint32_t compared = 0, wrong = 0;
    for (uint32_t l = 0; l < 3; ++l)
    {
        // The second line is drawn at size 16; only lines at the nominal size are compared pixel by pixel.
        if (l == 1 && nominal != 16)
            continue;
        float x = 20.0f;
        for (const char16_t c : lines[l])
        {
            const int i = file.Find(uint16_t(c));
            ASSERT_GE(i, 0) << int(c);
            const uint32_t left = file.m_Rects[4 * i], top = file.m_Rects[4 * i + 1];
            const uint32_t w = file.m_Rects[4 * i + 2] - left, h = file.m_Rects[4 * i + 3] - top;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t gx = 0; gx < w; ++gx)
                {
                    const uint16_t p = file.m_Pixels[size_t(top + y) * file.m_Width + left + gx];
                    const uint32_t alpha = Widen(p >> 12 & 0xF);
                    // Blended by its alpha over black, modulated by white.
                    const uint32_t red = Widen(p >> 8 & 0xF) * alpha / 255;
                    const uint32_t shown = pixels[size_t(uint32_t(lineY[l]) + y) * width + uint32_t(x) + gx];
                    const int difference = int(shown >> 16 & 0xFF) - int(red);
                    wrong += difference > 2 || difference < -2 ? 1u : 0u;
                    ++compared;
                }
            x += float(w);
        }
    }
    EXPECT_GT(compared, 1000u);
    EXPECT_EQ(wrong, 0u) << "of " << compared;
    // Nothing is drawn above the first line or left of the text.
    EXPECT_EQ(pixels[size_t(5) * width + 30] & 0xFFFFFFu, 0u);
    EXPECT_EQ(pixels[size_t(15) * width + 10] & 0xFFFFFFu, 0u);
    qkDELETE(font);
}

TEST(qgFontGL, TheStatisticsOverlayIsItsTextInWhiteOverItsBlackShadow)
{
    qgTestGLEngine engine(320, 120);
    if (!engine.IsReady())
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    const std::filesystem::path path = std::filesystem::path(VH_DATA_DIR) / "Fonte" / "debug.fnt";
    qgFontDx* font = qgFontDx::Create(path.string().c_str(), 256, 1, 3);
    ASSERT_NE(font, nullptr);
    engine->SetDebugFont(font);
    pfRenderDevice& device = engine->GetDevice();
    auto frame = [&](const std::function<void()>& draw, std::vector<uint32_t>& pixels) {
        engine->BeginScene();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF406080u, 1.0f, 0);
        draw();
        engine->EndScene();
        uint32_t width = 0, height = 0;
        engine->ReadBackBuffer(pixels, width, height);
    };
    // Bit 0 alone: the frame rate's lines.
    qgStats& stats = *engine->GetStats();
    stats.SetFlags(1);
    std::vector<uint32_t> overlay, expected;
    frame([&] { stats.Draw(); }, overlay);
    const std::string text = stats.GetOverlayText().c_str();
    ASSERT_FALSE(text.empty());
    frame(
        [&] {
            font->DrawTxt(6.0f, 1.0f, 0.0f, 0xFF000000u, text.c_str(), 0);
            font->DrawTxt(5.0f, 0.0f, 0.0f, 0xFFFFFFFFu, text.c_str(), 0);
        },
        expected);
    ASSERT_EQ(overlay.size(), expected.size());
    uint32_t white = 0, black = 0, wrong = 0;
    for (size_t i = 0; i < overlay.size(); ++i)
    {
        const uint32_t a = overlay[i] & 0xFFFFFFu;
        wrong += a != (expected[i] & 0xFFFFFFu) ? 1u : 0u;
        white += a == 0xFFFFFFu ? 1u : 0u;
        black += a == 0u ? 1u : 0u;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(white, 20u);
    EXPECT_GT(black, 20u);
    engine->SetDebugFont(nullptr);
}
