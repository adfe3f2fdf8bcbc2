// mapmake: turns a grey height picture into a map saved as a situation that the game and worlddemo load.
#include "GameFrontiersModule.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkProgramUsage.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Scales the grey of a picture into raw terrain heights and saves the resulting terrain to an
// archive. The arguments, the picture's size and its pixel format are checked before the engine
// starts, so bad input leaves nothing to tear down. After that, main sizes the terrain, copies the
// pixels in through Grey, rebuilds what depends on the heights, reads the optional band sizes and
// saves. Later failures set the exit code instead of returning, so the terrain is still shut down
// before the engine.
const qkProgramUsage
    s_Usage("mapmake",
            "usage: mapmake [--low RAW] [--high RAW] [--cell-size F] [--frontiers FILE] height.png out.vhs\n"
            "Makes a map of one height sample per pixel (2 to 2048 a side): grey 0 gives the raw height\n"
            "--low (3200), grey 255 --high (6200); the top row of the picture is the north edge. The map is\n"
            "written as a situation holding the terrain's entries; --frontiers reads the band sizes of a\n"
            "GameFrontiers.ini into the map's own sizes.\n");

// The grey value of a pixel: the byte of an 8-bit picture, the palette entry's red of a paletted one, the mean
// of the colour channels otherwise.
float Grey(const qgImageClass& image, uint32_t x, uint32_t y)
{
    const uint8_t* pixel = image.GetRow(y) + size_t(x) * image.GetBytesPerPixel();
    switch (image.GetFormat())
    {
    case qgImageClass::PixelFormat_8:
        return pixel[0];
    case qgImageClass::PixelFormat_8Palette:
        // Without palette data the index itself serves as the grey value.
        return image.GetPalette().GetData() != nullptr ? float((image.GetPalette()[pixel[0]] >> 16) & 0xFF)
                                                       : float(pixel[0]);
    case qgImageClass::PixelFormat_24:
    case qgImageClass::PixelFormat_32:
    case qgImageClass::PixelFormat_32Alpha:
        return (float(pixel[0]) + float(pixel[1]) + float(pixel[2])) / 3.0f;
    default:
        // No real grey is negative, so main tries the first pixel and takes a negative result as
        // an unsupported format.
        return -1.0f;
    }
}

bool ParseFloat(const char* text, float& out)
{
    // The whole text must be one finite number: "12x", an empty text and "inf" are refused. A
    // refusal leaves out untouched, so the default stays.
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != 0 || !std::isfinite(value))
        return false;
    out = float(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    float low = 3200.0f, high = 6200.0f, cellSize = 800.0f;
    const char* frontiers = nullptr;
    const char* files[2] = {nullptr, nullptr};
    int fileCount = 0;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--low") == 0 && hasValue && ParseFloat(argv[i + 1], low))
            ++i;
        else if (std::strcmp(argv[i], "--high") == 0 && hasValue && ParseFloat(argv[i + 1], high))
            ++i;
        else if (std::strcmp(argv[i], "--cell-size") == 0 && hasValue && ParseFloat(argv[i + 1], cellSize))
            ++i;
        else if (std::strcmp(argv[i], "--frontiers") == 0 && hasValue)
            frontiers = argv[++i];
        else if (argv[i][0] != '-' && fileCount < 2)
            files[fileCount++] = argv[i];
        else
            return s_Usage.Wrong("unknown, incomplete or unreadable argument %s", argv[i]);
    }
    // These bounds keep each height within uint16_t, because a sample lies between low and high.
    // Equal values are allowed and give a flat map.
    if (fileCount != 2 || !(low >= 0.0f && high <= 65535.0f && low <= high) || !(cellSize > 0.0f))
        return s_Usage.Wrong();

    qgImageClass image;
    if (!image.Load(files[0]))
        return s_Usage.Fail("cannot read the picture %s", files[0]);
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    // Grey comes last in the chain, so no pixel is read from a picture that is too small.
    if (width < tcMapDimensions::MIN_CELLS || width > tcMapDimensions::MAX_CELLS ||
        height < tcMapDimensions::MIN_CELLS || height > tcMapDimensions::MAX_CELLS || Grey(image, 0, 0) < 0.0f)
    {
        std::fprintf(stderr, "mapmake: %s is %u x %u pixels of format %u; a map takes 2 to 2048 grey pixels a side\n",
                     files[0], width, height, image.GetFormat());
        return 1;
    }

    int result = 0;
    // An engine on the null device, so that the water builds the shore foam whose mesh the situation keeps (a
    // map saved without one shows no foam until the editor builds it).
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr))
    {
        qgEngineDx::Destroy();
        return s_Usage.Fail("cannot start the engine on the null device");
    }
    {
        // The default is set before the controller is constructed. The inner block makes sure the
        // controller is destroyed before End3D.
        tcTerrainController::SetDefaultCellSize(cellSize);
        tcTerrainController terrain;
        terrain.Ignite("");
        // Starting from the controller's own dimensions keeps the fields that are not set here.
        tcMapDimensions dimensions = terrain.GetDimensions();
        dimensions.m_CellsX = width;
        dimensions.m_CellsY = height;
        dimensions.m_CellSize = cellSize;
        terrain.SetMapDimensions(dimensions);
        tcHeightField* field = terrain.GetHeightField();
        for (uint32_t row = 0; row < height; ++row)
            for (uint32_t col = 0; col < width; ++col)
            {
                // Row 0 of the map is the picture's bottom row: with 4 rows, map row 0 reads
                // picture row 3 and map row 3 reads picture row 0.
                const float grey = Grey(image, col, height - 1 - row);
                // With the defaults, grey 128 gives 3200 + 128 / 255 * 3000 = 4705.9, stored as
                // 4706.
                field->GetHeights().At(col, row) = uint16_t(std::lround(low + grey / 255.0f * (high - low)));
            }
        // These updates follow the loop because they need the finished heights. The range passed
        // on ends at the last index, 255 and 127 for a 256 x 128 picture.
        field->RebuildSlopeMapClearOverrides();
        field->CountLand();
        terrain.OnHeightsChanged(0, 0, int32_t(width) - 1, int32_t(height) - 1, false);
        if (frontiers != nullptr)
        {
            qkINI settings;
            if (settings.Load(qkString(frontiers), false, false))
                terrain.GetFrontiersModule()->ReadSettings(settings);
            else
            {
                std::fprintf(stderr, "mapmake: cannot read the frontiers %s\n", frontiers);
                // A failed read skips the save, so the output file is not opened, yet the shutdown
                // below still runs.
                result = 1;
            }
        }
        if (result == 0)
        {
            qkFileZipDir archive;
            bool ok = archive.OpenZip(files[1], "wb");
            ok = ok && terrain.m_bSaveSituation(archive);
            // Close stands left of && so that it runs even after a failed open or save, and its
            // own failure counts too.
            ok = archive.Close() && ok;
            if (!ok)
            {
                std::fprintf(stderr, "mapmake: cannot write %s\n", files[1]);
                result = 1;
            }
            else
                std::printf("mapmake: %s: %u x %u samples, cell size %g, land ratio %.3f\n", files[1], width, height,
                            double(cellSize), double(field->GetLandRatio()));
        }
        terrain.Shutdown();
    }
    engine->End3D();
    qgEngineDx::Destroy();
    return result;
}
