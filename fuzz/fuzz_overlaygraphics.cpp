// Fuzz target of the overlay's graphics file: the input is a graphics INI, loaded into a graphic bank on the
// null device beside two real pictures (f.tga, 100 x 40, and g.tga, 7 x 3); then every frame of every graphic
// (and one past its count) is drawn whole, measured with GetFrameRect and drawn in part at -150, -30, 30 and
// 150 per cent, and the frame's batches are flushed. The bank's promises are checked: a quad count never passes
// the buffer, every rectangle is made of finite numbers.
#include "FuzzHarness.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qoGraphicCtrl.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

bool MakePicture(const char* name, uint32_t width, uint32_t height)
{
    qgImageClass image;
    if (!image.SetSize(width, height, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width * 4; ++x)
            image.GetRow(y)[x] = uint8_t(x * 7 + y * 13);
    return image.Save(name);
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
    // The pictures and the input's file live in the process's own folder, which relative names reach.
    if (chdir(FuzzProcessFolder("fuzz_overlaygraphics").c_str()) != 0)
        return false;
    qgEngineDx* engine = qgEngineDx::Create();
    if (engine == nullptr || !engine->InitDirect3D() || !engine->Begin3D(nullptr))
        return false;
    s_Ready = MakePicture("f.tga", 100, 40) && MakePicture("g.tga", 7, 3);
    return s_Ready;
}

bool Finite(const qoRect& r)
{
    return std::isfinite(r.m_X) && std::isfinite(r.m_Y) && std::isfinite(r.m_Width) && std::isfinite(r.m_Height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Ready() || size > 0x10000)
        return 0;
    {
        std::ofstream file("graphics.ini", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    qgEngineDx::Get()->ClearDrawList();
    qoGraphicCtrl graphics;
    graphics.CreateVertexBuffer();
    graphics.Load("graphics.ini");
    graphics.BeginFrame();
    const uint32_t count = std::min<uint32_t>(graphics.GetGraphicCount(), 64);
    for (uint32_t index = 0; index < count; ++index)
    {
        const qoGraphicEntry* entry = graphics.GetGraphic(int32_t(index));
        FUZZ_REQUIRE(entry != nullptr && entry->m_FrameCount >= 1 && entry->m_FrameCount <= 32);
        FUZZ_REQUIRE(entry->m_Width >= 1 && entry->m_Height >= 1);
        for (uint32_t frame = 0; frame <= entry->m_FrameCount; ++frame)
        {
            const qoRect rect{float(frame * 3), float(index), 32.0f, 16.0f};
            graphics.DrawGraphic(rect, 0.5f, index, frame, 0xFFFFFFFFu, nullptr);
            qoRect source;
            graphics.GetFrameRect(*entry, frame, source);
            FUZZ_REQUIRE(Finite(source));
            for (float percent : {-150.0f, -30.0f, 30.0f, 150.0f})
                graphics.DrawGraphicPart(rect, percent, -percent, 0.5f, index, frame, 0xFFFFFFFFu);
            FUZZ_REQUIRE(graphics.GetQuadCount() * qoGraphicCtrl::s_QuadVertices <= qoGraphicCtrl::s_BufferVertices);
        }
    }
    graphics.EndFrame();
    graphics.Flush();
    return 0;
}
