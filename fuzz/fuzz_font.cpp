// Fuzz target of the bitmap font reader: the input is a font file that the font reads from a mounted entry and
// then draws and measures every character of, 8-bit and wide, and writes into a texture and the text cache.
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qkClock.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkUniString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const uint8_t* s_Data = nullptr;
size_t s_Size = 0;

// The input stands as the one entry of the mounted archives, so that no file is written per run.
bool Contains(const char* name)
{
    return std::strcmp(name, "fuzz.fnt") == 0;
}

bool ExtractTo(const char* name, qkStreamBin& stream, bool)
{
    if (!Contains(name))
        return false;
    return s_Size == 0 || stream.CreateCopy(s_Data, static_cast<uint32_t>(s_Size));
}

// A clock that a test moves by hand: the glyphs' ages decide which cells are taken back.
class HandClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    static HandClock s_Clock;
    if (!s_Ready)
    {
        // The engine's drawing goes to its detached null device; its reports are silenced with the others.
        qgEngineDx::Create();
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        qkErrorManager::Get()->SetHandler({qkERR_OUT_OF_MEMORY, "Out of memory", nullptr});
        for (uint32_t code = 0x80000100; code <= 0x80000145; ++code)
            qkErrorManager::Get()->SetHandler({code, "Engine", nullptr});
        qkErrorManager::Get()->SetHandler({0xFFFFFFFCu, "Font", nullptr});
        qkFileArchiveHooks hooks;
        hooks.m_Contains = &Contains;
        hooks.m_ExtractTo = &ExtractTo;
        qkSetFileArchiveHooks(&hooks);
        s_Ready = true;
    }
    if (size > 0x40000)
        return 0;
    s_Data = data;
    s_Size = size;
    // Small pages, one of them: long texts take cells back, or find none to take.
    qgFontDx font(64, 1, 1);
    font.SetClock(&s_Clock);
    if (font.Load("fuzz.fnt"))
    {
        char text[257];
        for (uint32_t i = 0; i < 256; ++i)
            text[i] = char(i + 1);
        text[256] = 0;
        font.DrawTxt(3.0f, 4.0f, 0.0f, 0xFFFFFFFFu, text, 0);
        s_Clock.m_Now += 6000;
        font.DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFF00FF00u, text + 100, 2 * font.GetNominalSize() + 1);
        uint32_t extent[2] = {0, 0};
        font.GetTextExtent(text, extent, 0, uint32_t(-1));
        font.GetTextExtent(text, extent, 7, 12);
        font.GetCharHeight(5);

        // Wide: the 16-bit codes the file names, a line break among them, and a text longer than one ring
        // buffer holds.
        std::u16string units;
        for (uint32_t i = 0; i < 700; ++i)
            units.push_back(char16_t(i % 7 == 3 ? 10 : std::max<uint32_t>((i * 97 + 32) & 0xFFFF, 1)));
        const qkUniString wide(units.c_str());
        font.DrawGlyphs(1.0f, 2.0f, 0.0f, 0xFFFFFFFFu, wide.c_str(), 0);
        font.GetTextExtent(wide, extent, 9, 5, 0);
        font.GetTextExtent(wide.c_str(), extent, 0, 40);
        font.DrawTxtW(0.0f, 0.0f, 0.0f, 0xFF808080u, wide, 0, 0);
        std::u16string lineUnits;
        for (uint32_t i = 0; i < 30; ++i)
            lineUnits.push_back(char16_t(32 + i * 3));
        const qkUniString line(lineUnits.c_str());
        font.DrawTxtW(0.0f, 0.0f, 0.0f, 0xFF808080u, line, 0, 0);
        // Into a 256 x 32 texture, at a place and centred: a text larger than the texture stays inside it.
        static qgTextureDx s_Texture("fuzz");
        if (!s_Texture.IsCreated())
            s_Texture.Create(256, 32, 10, 1, false);
        font.DrawTxtToTexture(-5.0f, 20.0f, 0xFFFF0000u, line, s_Texture, 0, 0);
        font.DrawTxtToTexture(0.0f, 0.0f, 0xFFFF0000u, wide, s_Texture, 0, qgFontDx::TEXT_CENTRED);
        qgEngineDx::Get()->GetFontManager().BeginFrame();
    }
    qgEngineDx::Get()->GetFontManager().ResetCache();
    // The banks let go of the run's ring buffers and cache textures, which nobody holds any more.
    qgEngineDx::Get()->GetVBCtrl().RemoveUnused();
    qgEngineDx::Get()->FlushAllBank();
    qgEngineDx::Get()->ClearDrawList();
    return 0;
}
