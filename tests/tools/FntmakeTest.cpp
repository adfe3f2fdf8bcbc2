// Tests of fntmake: the characters of a Debian font become a font file that the engine's font reads back; the
// sample data's debug font is such a file.
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Debian font (fonts-dejavu-core) the debug font is made from.
const char* const s_Mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class FntmakeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("FntmakeTool"));
        m_Root = m_Temp.Path();
        setenv("VH_MESSAGEBOX", "headless", 1);
        m_Engine = qgEngineDx::Create();
    }
    void TearDown() override { qgEngineDx::Destroy(); }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_FNTMAKE);
        return vhRunProgram(args, m_Root, m_Root);
    }
    vhTempFolder m_Temp;
    fs::path m_Root;
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(FntmakeTool, MakesAFontFileTheFontReadsAndDraws)
{
    if (!fs::exists(s_Mono))
        GTEST_SKIP() << s_Mono << " is missing (tools/install-deps installs fonts-dejavu-core)";
    const vhRunResult run = Run({"--size", "10", "--range", "65-67", "--range", "0x61-0x62", s_Mono, "abc.fnt"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    qgFontDx* font = qgFontDx::Create((m_Root / "abc.fnt").string().c_str(), 256, 0, 3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetNominalSize(), 10u);
    for (const char c : std::string("ABCab"))
    {
        SCOPED_TRACE(c);
        const qgFontGlyph* glyph = font->FindGlyph(uint8_t(c));
        ASSERT_NE(glyph, nullptr);
        // A monospaced font: every glyph is one cell wide and one line high.
        EXPECT_EQ(glyph->GetWidth(), font->GetCellWidth());
        EXPECT_EQ(glyph->GetHeight(), font->GetCellHeight());
    }
    EXPECT_EQ(font->FindGlyph('D'), nullptr);
    m_Engine->SetDebugFont(font);
    font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AbC", 0);
    ASSERT_EQ(font->GetPageCount(), 1u);
    EXPECT_NE(font->FindGlyph('b')->m_Page, nullptr);
}

TEST_F(FntmakeTool, RefusesAFontItCannotRead)
{
    const vhRunResult run = Run({"missing.ttf", "out.fnt"});
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_NE(run.m_Errors.find("fntmake: cannot read the font missing.ttf"), std::string::npos) << run.m_Errors;
    EXPECT_FALSE(fs::exists(m_Root / "out.fnt"));
    for (const char* range : {"70-65", "0-0x10000", "65", "a-b"})
    {
        SCOPED_TRACE(range);
        EXPECT_EQ(Run({"--range", range, s_Mono, "out.fnt"}).m_Exit, 2);
    }
}

TEST_F(FntmakeTool, TheSampleDebugFontHoldsThePrintableCharacters)
{
    qgFontDx* font = qgFontDx::Create((fs::path(VH_DATA_DIR) / "Fonte" / "debug.fnt").string().c_str(), 256, 1, 3);
    ASSERT_NE(font, nullptr);
    // Its lines fit the 18 pixels between two message lines.
    EXPECT_LE(font->GetCellHeight(), 18u);
    for (uint32_t code = 32; code <= 126; ++code)
        EXPECT_NE(font->FindGlyph(uint16_t(code)), nullptr) << code;
    EXPECT_NE(font->FindGlyph(0xE9), nullptr); // e acute
    qkDELETE(font);
}

TEST_F(FntmakeTool, TheSampleSubtitleFontDrawsTheLettersOfTheSubtitles)
{
    qgFontDx* font =
        qgFontDx::Create((fs::path(VH_DATA_DIR) / "Fonte" / "MedievalFont.fnt").string().c_str(), 256, 0, 3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetNominalSize(), 20u);
    for (const char16_t code : std::u16string(u"Az09?é\u0153\u2019\u2026"))
        EXPECT_NE(font->FindGlyph(uint16_t(code)), nullptr) << int(code);
    // A subtitle line is cached whole: it fits the cache's 32 pixels of height.
    EXPECT_LE(font->GetCellHeight(), 32u);
    uint32_t extent[2] = {0, 0};
    const qkUniString line(u"\u2018Le seigneur arrive\u2026\u2019 \u00e9crit-il.");
    ASSERT_EQ(font->GetTextExtent(line, extent, 0, 0, 0), 0u);
    EXPECT_GT(extent[0], 100u);
    EXPECT_LT(extent[0], 1024u);
    font->DrawTxtW(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, line, 0, 0);
    EXPECT_EQ(m_Engine->GetFontManager().GetCacheFills(), 1u);
    qkDELETE(font);
}
