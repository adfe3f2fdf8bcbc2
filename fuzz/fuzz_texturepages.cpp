// Fuzz target of the overlay texture pages' definition file: the input is the file's bytes, read by the page
// builder for a fixed list of frames (two pictures shown by three widgets, five frames) whose pages were made
// once at the start (FUZZ_TEXTUREPAGES_SEED names a file to copy that first definition file to, for the
// corpus). The builder's promises are checked: a file it accepts gives every frame a rectangle of finite
// numbers within the page and a page it loaded, or none; a file it refuses leaves every frame without a page.
#include "FuzzHarness.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkMem.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicEntry.h"
#include "qoTexturePageBuilder.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<qoWidgetManager> s_Widgets;

qoTexturePageSettings Settings()
{
    qoTexturePageSettings settings;
    settings.m_DefinitionFile = "Pages.dat";
    settings.m_Format = 27;
    settings.m_PageWidth = 128;
    settings.m_PageHeight = 64;
    settings.m_LargestArea = 40000;
    return settings;
}

bool MakePicture(const char* name, uint32_t width, uint32_t height)
{
    qgImageClass image;
    if (!image.SetSize(width, height, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width * 4; ++x)
            image.GetRow(y)[x] = uint8_t(x * 5 + y * 11);
    if (!image.Save(name))
        return false;
    // A fixed time, so that the hash of the frames, and with it the corpus, is the same in every run.
    std::error_code ignored;
    std::filesystem::last_write_time(name, std::filesystem::file_time_type(std::chrono::hours(24 * 365 * 40)), ignored);
    return !ignored;
}

bool Ready()
{
    static bool s_Ready = false;
    static bool s_Tried = false;
    if (s_Tried)
        return s_Ready;
    s_Tried = true;
    FuzzSilenceReaderReports();
    setenv("VH_RENDER", "null", 1);
    setenv("VH_WINDOW", "headless", 1);
    if (chdir(FuzzProcessFolder("fuzz_texturepages").c_str()) != 0)
        return false;
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr || !engine->InitDirect3D() || !engine->Begin3D(nullptr))
        return false;
    if (!MakePicture("a.tga", 64, 32) || !MakePicture("b.tga", 48, 16))
        return false;
    std::ofstream("g.ini") << "[A]\nFILENAME = a.tga\nSIZE = 0 0 32 32\nNB_OBJECTS = 2\n"
                              "[B]\nFILENAME = b.tga\nSIZE = 0 0 16 16\nNB_OBJECTS = 4\nSKIP_LIST = 2\n";
    s_Widgets = std::make_unique<qoWidgetManager>();
    if (!s_Widgets->GetGraphicCtrl().Load("g.ini"))
        return false;
    for (const char* graphic : {"A", "B", "A"})
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        s_Widgets->AddWidget(widget);
        widget->SetTexture(graphic, 0);
    }
    qoTexturePageBuilder first(s_Widgets->GetGraphicCtrl());
    first.Build(Settings(), s_Widgets->GetRoot());
    if (!first.HasPacked() || first.GetFrameCount() != 5)
        return false;
    if (const char* seed = std::getenv("FUZZ_TEXTUREPAGES_SEED"))
        std::filesystem::copy_file("Pages.dat", seed, std::filesystem::copy_options::overwrite_existing);
    s_Ready = true;
    return s_Ready;
}

bool InUnit(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Ready() || size > 0x10000)
        return 0;
    if (!FuzzWriteFile("Pages.dat", data, size))
        return 0;
    qoTexturePageBuilder builder(s_Widgets->GetGraphicCtrl());
    builder.SetSettings(Settings());
    builder.CollectTextures(s_Widgets->GetRoot());
    builder.RegisterFrames();
    FUZZ_REQUIRE(builder.GetFrameCount() == 5);
    const bool loaded = builder.LoadPages();
    for (const qoTexturePageBuilder::Frame& frame : builder.GetFrames())
    {
        const qoGraphicEntry& entry = *frame.m_Entry;
        FUZZ_REQUIRE(frame.m_Slot < entry.m_FrameRects.size() && frame.m_Slot < entry.m_PageTextures.size());
        const qoFrameRect& rect = entry.m_FrameRects[frame.m_Slot];
        const auto& page = entry.m_PageTextures[frame.m_Slot];
        if (!loaded)
        {
            FUZZ_REQUIRE(!page);
            continue;
        }
        FUZZ_REQUIRE(InUnit(rect.m_U) && InUnit(rect.m_V) && InUnit(rect.m_Width) && InUnit(rect.m_Height));
        const auto& pages = builder.GetPages();
        FUZZ_REQUIRE(!page || std::find(pages.begin(), pages.end(), page) != pages.end());
    }
    return 0;
}
