// meshview: loads tri-mesh files through the mesh bank, lays them side by side, draws them with their shaders and
// writes the frame as a 24-bit BMP; in a window it keeps drawing until the window closes.
#include "mshBank.h"
#include "mshMesh.h"
#include "pfMessage.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkProgramUsage.h"
#include "qmMatrix.h"
#include "shdShader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Draws a row of meshes with one fitted camera and can save the result as a picture. After
// parsing, main sets the environment and the window size before the engine starts, then loads each
// mesh, gives it a place in the row and widens a common box. Frame takes that list and box and
// draws one complete picture per call, and WriteBmp stores what is read back after the last one.
// The mesh list lives in an inner block so that it is gone before the engine ends.
const qkProgramUsage s_Usage("meshview",
                             "usage: meshview [--headless] [--device gl|null] [--size W H] [--frames N]\n"
                             "                [--morph PERCENT] [--screenshot FILE.bmp] MESH.tmsh...\n"
                             "Draws the tri-mesh files side by side through the mesh bank, each sub-mesh with its\n"
                             "shader from the folder's \"Shaders/\". --morph sets every morph target's weight;\n"
                             "--screenshot writes the last frame. Without --headless a window shows the meshes\n"
                             "until it is closed (or --frames frames were drawn).\n");

// The device's ambient colour (render state 139).
constexpr uint32_t s_AmbientState = 139;

// A mesh and the matrix that puts it in the row. main fills the list once, and Frame then draws
// from it without changing it.
struct Placed
{
    mshBank::Ref m_Mesh;
    qmMatrix m_World;
};

// Writes the 0xAARRGGBB pixels, top row first, as a 24-bit bottom-up BMP.
bool WriteBmp(const char* path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t row = (width * 3 + 3) & ~3u;
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
    const uint32_t size = 54 + row * height;
    // The bytes not set below stay zero, which among other things marks the pixels as
    // uncompressed.
    uint8_t header[54] = {'B', 'M'};
    // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&header](uint32_t at, uint32_t value) {
        for (uint32_t i = 0; i < 4; ++i)
            header[at + i] = uint8_t(value >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height tells readers that the rows run from the bottom up, which the loop below
    // must match.
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    put32(34, row * height);
    std::fwrite(header, 1, sizeof(header), file);
    // The buffer is reused for all rows. Its padding bytes are never written, so they stay zero.
    std::vector<uint8_t> line(row, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t* source = pixels.data() + size_t(height - 1 - y) * width;
        for (uint32_t x = 0; x < width; ++x)
        {
            // BMP wants blue, green, red: 0xFF8098B0 becomes B0 98 80, and the alpha is dropped.
            line[x * 3 + 0] = uint8_t(source[x]);
            line[x * 3 + 1] = uint8_t(source[x] >> 8);
            line[x * 3 + 2] = uint8_t(source[x] >> 16);
        }
        std::fwrite(line.data(), 1, row, file);
    }
    // The stream remembers a failed write, so one check before closing covers them all. Closing
    // flushes the rest and can fail as well.
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// The meshes in a row along x, each moved so that its box begins where the last one ended (a gap of a tenth of
// the widest box between them), and centred on y; the camera looks at the row's middle from the front and above.
void Frame(qgEngineDx& engine, const std::vector<Placed>& meshes, const P3f& low, const P3f& high)
{
    const P3f centre = (low + high) * 0.5f;
    // The lower limit of 1 keeps the camera away from the centre and the clip planes apart when
    // the box is tiny or flat.
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1.0f});
    qmMatrix view, projection;
    // A row of 6 x 2 x 3 has an extent of 6: the camera stands 8.4 in front of the centre and 4.8
    // above it, with clip planes at 0.3 and 60.
    view.LookAtRH(P3f(centre.x, centre.y - extent * 1.4f, centre.z + extent * 0.8f), centre, P3f(0, 0, 1));
    projection.PerspectiveFovYRH(0.8f, float(engine.GetWidth()) / float(engine.GetHeight()), extent * 0.05f,
                                 extent * 10.0f);
    engine.SetViewMatrix(view, true);
    engine.SetProjectionMatrix(projection, true);
    pfRenderDevice& device = engine.GetDevice();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF8098B0u, 1.0f, 0);
    engine.BeginScene();
    // A white sun from the front, left and above, and a grey ambient, so that the materials show their colours.
    pfD3DLIGHT9 sun;
    for (uint32_t i = 0; i < 3; ++i)
        sun.Diffuse[i] = 1.0f;
    sun.Diffuse[3] = 1.0f;
    // The vector points the way the light travels, so positive x and y with negative z mean light
    // from the left, the front and above.
    sun.Direction[0] = 0.4f;
    sun.Direction[1] = 0.6f;
    sun.Direction[2] = -0.7f;
    device.SetLight(0, sun);
    device.LightEnable(0, true);
    device.SetRenderState(s_AmbientState, 0xFF404040u);
    qgRenderContext context;
    context.SetNbAttributes(qgRenderContext::AttributeKinds);
    // The pass is the outer loop, so all meshes finish pass 1 before one of them starts pass 2.
    for (uint32_t pass : {1u, 2u})
    {
        context.m_PassKind = pass;
        for (const Placed& placed : meshes)
            placed.m_Mesh->Render(context, placed.m_World);
    }
    engine.EndScene();
    engine.SwapBuffers();
    engine.FlushPipeline();
}

} // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string device = "gl", screenshot;
    uint32_t width = 640, height = 480, frames = 0;
    // A negative value means that no weight was given. Zero is a real weight and is applied.
    float morph = -1.0f;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return s_Usage.Help();
        if (arg == "--headless")
            headless = true;
        else if (arg == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (arg == "--size" && i + 2 < argc)
        {
            // The first value is the width, the second the height. With a value missing, the
            // option falls through to the "unknown option" branch.
            width = uint32_t(std::strtoul(argv[++i], nullptr, 10));
            height = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        }
        else if (arg == "--frames" && i + 1 < argc)
            frames = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--morph" && i + 1 < argc)
            morph = std::strtof(argv[++i], nullptr);
        else if (arg == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return s_Usage.Wrong("unknown option \"%s\"", arg.c_str());
        else
            files.push_back(arg);
    }
    // strtoul returns 0 for text without a number, so an unreadable size is refused here too.
    if (files.empty() || width == 0 || height == 0 || width > 8192 || height > 8192 ||
        (device != "gl" && device != "null"))
        return s_Usage.Wrong();

    // Both variables are set before the engine is created, and the last argument replaces a value
    // the caller may have set.
    setenv("VH_RENDER", device.c_str(), 1);
    if (headless)
        setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowed(true);
    engine->SetWindowRect(0, 0, int32_t(width), int32_t(height));
    engine->SetFullScreenSize(int32_t(width), int32_t(height));
    if (device == "null")
        engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
    {
        std::fprintf(stderr, "meshview: the %s device did not start\n", device.c_str());
        qgEngineDx::Destroy();
        return 1;
    }

    int result = 0;
    {
        std::vector<Placed> meshes;
        // The box starts at the origin, so height 0 is always in view: a mesh from z 5 to 7 is
        // framed from 0 to 7.
        P3f low(0, 0, 0), high(0, 0, 0);
        float x = 0.0f, gap = 0.0f;
        mshBank* bank = mshBank::GetEngineBank();
        for (const std::string& file : files)
        {
            mshLoadParams params;
            params.m_Path = file.c_str();
            Placed placed;
            placed.m_Mesh = bank->GetMesh(file.c_str(), params);
            if (!placed.m_Mesh || placed.m_Mesh->GetShaders().empty())
            {
                std::fprintf(stderr, "meshview: %s has no sub-mesh to draw\n", file.c_str());
                // A file that fails makes the exit code 1, but the remaining ones are still loaded
                // and drawn.
                result = 1;
                continue;
            }
            if (morph >= 0.0f && placed.m_Mesh->HasMorph())
            {
                // One equal weight per target, passed on as typed. The record points to this local
                // vector, so the setting must be applied within this block.
                const qkVector<float> weights(placed.m_Mesh->GetMorphTargetCount(), morph);
                shdSettings record;
                record.m_Kind = 4;
                record.m_Weights = &weights;
                placed.m_Mesh->ApplySetting(record);
            }
            const qmBox3f& box = placed.m_Mesh->GetBoundingBox();
            // The gap is a tenth of the widest box so far. Widths 10 and 20 put the first mesh at
            // 0 to 10 and the second at 11 to 31.
            gap = std::max(gap, (box.m_Max.x - box.m_Min.x) * 0.1f);
            // A box from -3 to 7 placed at x = 11 is moved by 14 and then covers 11 to 21. Its
            // height is left alone.
            placed.m_World.SetTranslationMatrix(P3f(x - box.m_Min.x, -(box.m_Min.y + box.m_Max.y) * 0.5f, 0.0f));
            const float half = (box.m_Max.y - box.m_Min.y) * 0.5f;
            // The common box must take in this mesh before x moves on to the next place.
            low = P3f(std::min(low.x, x), std::min(low.y, -half), std::min(low.z, box.m_Min.z));
            high = P3f(std::max(high.x, x + box.m_Max.x - box.m_Min.x), std::max(high.y, half),
                       std::max(high.z, box.m_Max.z));
            x += box.m_Max.x - box.m_Min.x + gap;
            meshes.push_back(placed);
        }
        bool open = !meshes.empty();
        for (uint32_t frame = 0; open; ++frame)
        {
            Frame(*engine, meshes, low, high);
            // A headless run stops after one frame whatever --frames says. In a window 0 means no
            // limit, and 3 stops after the frame numbered 2.
            if (headless || (frames != 0 && frame + 1 >= frames))
                break;
            pfMsg message;
            // Empties the queue between frames. A quit message ends the outer loop once the queue
            // is drained.
            while (pfPeekMessage(message, true))
            {
                if (message.m_Message == pfWM_QUIT)
                    open = false;
                pfTranslateMessage(message);
                pfDispatchMessage(message);
            }
        }
        if (!screenshot.empty() && !meshes.empty())
        {
            std::vector<uint32_t> pixels;
            uint32_t w = 0, h = 0;
            // The size comes from the back buffer, not from the options. If reading it fails, no
            // file is created.
            if (!engine->ReadBackBuffer(pixels, w, h) || !WriteBmp(screenshot.c_str(), pixels, w, h))
            {
                std::fprintf(stderr, "meshview: the screenshot %s was not written\n", screenshot.c_str());
                result = 1;
            }
        }
    }
    engine->End3D();
    qgEngineDx::Destroy();
    return result;
}
