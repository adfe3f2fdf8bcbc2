// texmake: makes the sample data's textures (a rock picture with an alpha picture, six sky box faces) and their
// material file, and loads a material's textures through the texture manager with a cache folder, telling for
// each whether it was converted or served from the folder's Cache.pak.
#include "qgCubeTextureDx.h"
#include "qgDDSFile.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkProgramUsage.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapCube.h"
#include "texmakeBuildings.h"
#include "texmakeMaterials.h"
#include "texmakeOverlay.h"
#include "texmakePhotos.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs one command named by the first word of the command line: most write computed sample
// pictures, one loads a material's textures through the engine. The pictures are built pixel by
// pixel from one chain, where Lattice feeds Noise, Noise feeds Octaves, and Byte turns the result
// into a channel; the seeds are fixed, so a rerun computes the same pixels. The Make functions
// return false on failure, and the command functions turn that into a message and an exit code,
// stopping at the first failure with earlier files left in place. Load instead counts conversion
// traces in s_Generated, through a handler it installs and later takes out again.
const qkProgramUsage
    s_Usage("texmake",
            "usage: texmake samples FOLDER\n"
            "       texmake carpets FOLDER\n"
            "       texmake ground FOLDER\n"
            "       texmake posing FOLDER\n"
            "       texmake roads FOLDER\n"
            "       texmake lights FOLDER\n"
            "       texmake flare FOLDER [GLOW RING1 RING2]\n"
            "       texmake skyboxes FOLDER\n"
            "       texmake water FOLDER\n"
            "       texmake clouds FOLDER\n"
            "       texmake impostors FOLDER\n"
            "       texmake materials FOLDER\n"
            "       texmake buildings FOLDER\n"
            "       texmake overlay FOLDER\n"
            "       texmake photos FOLDER\n"
            "       texmake load [--cache FOLDER] DATA MATERIAL\n"
            "samples writes rock.tga (a rock picture with an alpha picture), the sky box faces sky_rt.png,\n"
            "sky_lf.png, sky_bk.png, sky_fr.png, sky_up.png and sky_dn.png, and rock.stdmat, the material of\n"
            "the rock with the sky as its cube map, into FOLDER. load reads the material (DATA/MATERIAL) and\n"
            "loads its bitmap maps as DXT5 and its cube maps from their six faces, the maps' paths taken from\n"
            "DATA, on the null device; with --cache the textures are kept in FOLDER's Cache.pak. Each texture\n"
            "is told as converted or served (from the cache; without --cache every texture is converted).\n"
            "ground writes the terrain's ground textures grass.tga, drygrass.tga, soil.tga, sand.tga,\n"
            "ground_rock.tga and cliff.tga with their bump pictures (*_bump.tga) and NoImage.tga into FOLDER.\n"
            "carpets writes the 23 ground-carpet tiles carpet_00.png to carpet_22.png into FOLDER: three grounds\n"
            "of each of the six cultures, four foundation borders and a plain pavement.\n"
            "posing writes the placement preview's textures into FOLDER: Water_grayscale.tga (128 x 128 grey\n"
            "ripples that tile, the decals' texture) and road_influence.tga (64 x 64 white, opaque along the middle\n"
            "of its width and fading to both sides, the texture of the roads' reach).\n"
            "roads writes the road atlas into FOLDER laid out as the road texture table: _RoadBase.tga (skirt,\n"
            "carriageway, crossroads and corner-fill bands), _RoadPavement.tga (eight pavement bands with their\n"
            "kerb faces, the boulevard median), _RoadDecals.tga (the markings), their alpha maps _RoadAlpha.tga\n"
            "and _RoadAlphaDecals.tga, and RoadInfluence.bmp.\n"
            "lights writes the street lights' spot RoadLight.tga into FOLDER (64 x 64 white, opaque at the centre\n"
            "and fading to clear at the edge of its circle).\n"
            "flare writes the sun's lens flare textures into FOLDER: SunGlow.tga (128 x 128 warm white, opaque\n"
            "at the centre and fading to clear towards its circle) and the two rings FlareRing1.tga (128 x 128\n"
            "white, a thin ring at three quarters of the radius) and FlareRing2.tga (128 x 128 pale blue, a wide\n"
            "ring at half the radius), clear inside and outside their rings; GLOW, RING1 and RING2 name the three\n"
            "files otherwise.\n"
            "skyboxes writes the sky boxes of the four day phases into FOLDER: sky_aube, sky_jour,\n"
            "sky_crepuscule and sky_nuit, each as six 128 x 128 faces _rt.png, _lf.png, _bk.png, _fr.png, _up.png\n"
            "and _dn.png (the phase's colour overhead, its horizon colour low on the sides, ground below).\n"
            "water writes the water's textures into FOLDER: wavesbump.dds (128 x 128 A8R8G8B8, the normals of\n"
            "waves that tile, x, y and z in red, green and blue around 128), Foam.tga (128 x 128 white foam\n"
            "streaks on light grey) and FoamAlpha.tga (128 x 128 grey, the foam's strength: bright streaks\n"
            "over a dim ground, the shore foam's alpha).\n"
            "clouds writes the weather's cloud layer clouds.tga into FOLDER (256 x 256 white clouds that tile,\n"
            "their alpha the cover: clear sky between soft patches).\n"
            "impostors writes the distant hills of the impostor ring into FOLDER: hills_0.tga to hills_3.tga\n"
            "(512 x 256, one a day phase from dawn to night: a ridge of hills in the phase's light, clear above\n"
            "the ridge).\n"
            "materials writes the sample standard materials into FOLDER/Shaders (Colour, Diffuse, Opacity (opacity\n"
            "1.0), Cutout (opacity 0.5), Additive (mode 1), LightMap (a light map on channel 2), VertexColour,\n"
            "Reflection (a cube) and Composite (four layers with alpha), each NAME.stdmat) and their pictures\n"
            "into FOLDER/Textures: checker.tga, opacity.tga, glow.tga, lightmap.tga, env_rt.png to env_dn.png and\n"
            "layer0.tga to layer3.tga.\n"
            "buildings writes the sample building's materials for the game's building shader into FOLDER/Shaders\n"
            "(BuildingWall (dirt on channel 2), BuildingGlass (an opacity map), BuildingFaded (opacity 0.5),\n"
            "BuildingWindows (self-illumination and specular), BuildingMetal (specular only) and BuildingRoof (a\n"
            "cube)) and their pictures into FOLDER/Textures: plaster.tga, dirt.tga, panes.tga, windows.tga,\n"
            "shine.tga and sky_rt.png to sky_dn.png.\n"
            "overlay writes the overlay's graphics file FOLDER/overlay_graphics.ini and its pictures into\n"
            "FOLDER/graphics: hint.tga (the nine pieces HINT_TEXTURE_0 to 8 of the hint frame), buttons.tga (the\n"
            "eight behaviour states of BUTTON_STANDARD in one row, each coloured and numbered), panel.tga (PANEL)"
            ", scroll.tga (SCROLL_UP, SCROLL_DOWN, SCROLL_TRACK, SCROLL_THUMB) and curseur01.tga (the nine\n"
            "numbered cursor arrows of the mouse cursor), TEMP_BOOKM_LIST_NAME_REGISTER.PNG (the bookmarked\n"
            "citizens' name tag), construction.tga (the construction panel's icons) and panels.tga (the region\n"
            "panel's flux arrows FLUX_ARROW_BACK, FLUX_ARROW_NORM, FLUX_ARROW_BIG and the budget panel's\n"
            "BUDGET_LOAN_ICON).\n"
            "photos writes the sample snapshots of a bookmarked citizen into FOLDER: 5-h-20090601.jpg (a house\n"
            "under a blue sky) and 5-w-20090601.jpg (a workshop with a chimney), 256 x 256 each.\n");

// The position is the face number: MakeSkyFace and MakePhaseSkyFace treat 4 as up and 5 as down,
// so the order must be kept.
const char* const s_Faces[6] = {"_rt", "_lf", "_bk", "_fr", "_up", "_dn"};

// A smooth value noise of the integer lattice, 0 to 1.
float Lattice(int32_t x, int32_t y, uint32_t seed)
{
    // The arithmetic is unsigned so that overflow simply wraps. The shifts fold high bits down,
    // since multiplication carries changes only upwards. The low 16 bits over 65535 make both 0
    // and 1 reachable.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Noise of period `period` pixels, wrapping at `side` so that the texture tiles.
float Noise(float x, float y, uint32_t period, uint32_t side, uint32_t seed)
{
    // The period must divide the side for the noise to tile, and must not exceed it, or cells is 0
    // and the modulo below divides by zero. With side 128 and period 16 there are 8 cells; pixel
    // 127 lies in cell 7, whose right corner is 8 % 8 = 0, the value of the left edge.
    const int32_t cells = int32_t(side / period);
    const float fx = x / float(period), fy = y / float(period);
    const int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    // The smoothstep curve has slope 0 at both ends, so the noise crosses cell borders without a
    // visible crease.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // The % of a negative number stays negative in C++, so the wrap holds for coordinates from 0
    // up, which is what the callers pass.
    auto at = [&](int32_t cx, int32_t cy) { return Lattice(cx % cells, cy % cells, seed); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Sums noises of halving period and falling strength into one cloudy value. The side should be a
// power of two, so that each period divides it and the sum tiles as its parts do.
float Octaves(float x, float y, uint32_t side, uint32_t seed)
{
    float sum = 0, weight = 0, amplitude = 1;
    // For side 128 the periods are 64, 32, 16, 8 and 4, with amplitudes 1, 0.55, 0.3025 and so on.
    // A side below 8 would run no round and leave 0 / 0 in the return.
    for (uint32_t period = side / 2; period >= 4; period /= 2, amplitude *= 0.55f)
    {
        sum += amplitude * Noise(x, y, period, side, seed);
        weight += amplitude;
    }
    // Divided by the sum of the amplitudes, the result stays within 0 to 1 however many octaves
    // were added.
    return sum / weight;
}

// Clamps before rounding, and callers lean on that: many pass ramps that run below 0 or above 1 to
// get a flat clear or opaque part. 0.5 becomes 128. A NaN becomes 0, because fmax returns its
// other argument.
uint8_t Byte(float value)
{
    return uint8_t(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

// 128 x 128 grey-brown rock with darker cracks; its alpha is opaque rock with moss-like holes fading out.
bool MakeRock(const std::string& path)
{
    const uint32_t side = 128;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    // The holes' noise spread to 0 to 1 over the picture: above 0.7 clear, below 0.5 opaque.
    std::vector<float> holes(size_t(side) * side);
    // The two start at opposite ends so that the first values pull them in. The whole picture must
    // be measured before the second pass can scale a hole value.
    float low = 1.0f, high = 0.0f;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            const float hole = Octaves(float(x), float(y), side, 3);
            holes[size_t(y) * side + x] = hole;
            low = std::fmin(low, hole);
            high = std::fmax(high, hole);
        }
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float base = Octaves(float(x), float(y), side, 1);
            // The noise crosses 0.5 along winding contour lines; the narrow band of 0.03 to either
            // side of them becomes the cracks, at 55% of the brightness.
            const float crack = std::fabs(Noise(float(x), float(y), 16, side, 2) - 0.5f) < 0.03f ? 0.55f : 1.0f;
            const float shade = (0.35f + 0.5f * base) * crack;
            // Stretches the measured range to 0 to 1, so that the thresholds of the alpha do not
            // depend on how far this seed's noise happens to spread.
            const float hole = (holes[size_t(y) * side + x] - low) / (high - low);
            // Pixels are stored blue, green, red, alpha. Red gets the full shade and blue the
            // least, which gives the grey its brown tint.
            row[x * 4 + 0] = Byte(shade * 0.85f);
            row[x * 4 + 1] = Byte(shade * 0.92f);
            row[x * 4 + 2] = Byte(shade);
            // A ramp that Byte clips at both ends: a hole value of 0.7 gives 0, 0.6 gives a half,
            // and 0.5 or less gives 1.
            row[x * 4 + 3] = Byte((0.7f - hole) * 5.0f);
        }
    }
    return image.Save(path.c_str());
}

// 64 x 64 sky face: deep blue overhead, paler to the horizon, grey ground below; the side faces run from the
// horizon (bottom rows paler) up, each tinted a little apart so that their places can be told.
bool MakeSkyFace(const std::string& path, uint32_t face)
{
    const uint32_t side = 64;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            float r, g, b;
            // The seed includes the face, so the six faces carry different clouds.
            const float cloud = Octaves(float(x), float(y), side, 10 + face);
            if (face == 4) // up
                r = 0.18f, g = 0.35f, b = 0.78f;
            else if (face == 5) // down
                r = g = b = 0.3f + 0.1f * cloud;
            else
            {
                // Height is 1 on the top row and exactly 0 on the bottom one, hence side - 1. Face
                // 0 runs from (0.75, 0.85, 0.95) at the bottom to (0.20, 0.35, 0.78) at the top,
                // close to the colour of the up face. The tint adds 0.04 red per face number, so
                // 0.12 for face 3.
                const float height = 1.0f - float(y) / float(side - 1);
                r = 0.75f - 0.55f * height + 0.04f * float(face);
                g = 0.85f - 0.5f * height;
                b = 0.95f - 0.17f * height;
            }
            if (face != 5 && cloud > 0.6f)
            {
                // Maps noise from 0.6 to 1 onto a blend weight from 0 to 1, so a cloud starts
                // without an edge at the threshold. The ground face has no clouds.
                const float white = (cloud - 0.6f) * 2.5f;
                r += (1 - r) * white, g += (1 - g) * white, b += (1 - b) * white;
            }
            row[x * 3 + 0] = Byte(b);
            row[x * 3 + 1] = Byte(g);
            row[x * 3 + 2] = Byte(r);
        }
    }
    return image.Save(path.c_str());
}

// The sky of one day phase: the colour overhead, the colour at the horizon and how bright its clouds are.
struct SkyPhase
{
    // Becomes part of the file names: SkyBoxes writes sky_ followed by this name and the face's
    // suffix.
    const char* m_Name;
    float m_Zenith[3];
    float m_Horizon[3];
    // Used twice in MakePhaseSkyFace: as the grey that clouds blend towards and as a factor on how
    // strongly they blend.
    float m_Cloud;
};

const SkyPhase s_SkyPhases[4] = {
    {"aube", {0.35f, 0.40f, 0.65f}, {0.95f, 0.70f, 0.55f}, 0.85f},
    {"jour", {0.18f, 0.35f, 0.78f}, {0.75f, 0.85f, 0.95f}, 1.0f},
    {"crepuscule", {0.25f, 0.20f, 0.45f}, {0.95f, 0.50f, 0.30f}, 0.7f},
    {"nuit", {0.02f, 0.03f, 0.10f}, {0.10f, 0.12f, 0.22f}, 0.2f},
};

// 128 x 128 face of a day phase's sky box: the phase's colour overhead, its horizon colour low on the side
// faces, dark ground below, and clouds of the phase's brightness.
bool MakePhaseSkyFace(const std::string& path, uint32_t face, const SkyPhase& phase)
{
    const uint32_t side = 128;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            float c[3];
            const float cloud = Octaves(float(x), float(y), side, 20 + face);
            // The up face takes the zenith colour throughout, and the side faces blend by row.
            // With the red of "jour", 0.75 at the horizon and 0.18 overhead, a height of one half
            // gives 0.465. The 0 of the down face is not used, because its colour comes from the
            // darkened horizon.
            const float height = face == 4 ? 1.0f : face == 5 ? 0.0f : 1.0f - float(y) / float(side - 1);
            for (int i = 0; i < 3; ++i)
                c[i] = face == 5 ? phase.m_Horizon[i] * (0.3f + 0.1f * cloud)
                                 : phase.m_Horizon[i] + (phase.m_Zenith[i] - phase.m_Horizon[i]) * height;
            if (face != 5 && cloud > 0.6f)
            {
                // The clouds blend towards the phase's own grey and not to white. For "nuit", with
                // a brightness of 0.2, noise of 0.8 gives a weight of 0.2 * 2.5 * 0.2 = 0.1, and
                // the zenith's red goes from 0.02 to 0.038.
                const float white = (cloud - 0.6f) * 2.5f * phase.m_Cloud;
                for (float& channel : c)
                    channel += (phase.m_Cloud - channel) * white;
            }
            // The colours are kept red first, the picture's bytes are blue first.
            row[x * 3 + 0] = Byte(c[2]);
            row[x * 3 + 1] = Byte(c[1]);
            row[x * 3 + 2] = Byte(c[0]);
        }
    }
    return image.Save(path.c_str());
}

// The ground colours of the carpet tiles 0 to 17, in the carpet types' order (AllAm 1 and 2, Bobo 1 and 2,
// Fringe, LowLife, Preppy, Suits, then the third of each culture), red, green and blue from 0 to 1.
const float s_CarpetColours[18][3] = {
    {0.36f, 0.55f, 0.25f}, {0.52f, 0.48f, 0.40f}, {0.62f, 0.42f, 0.30f}, {0.45f, 0.60f, 0.45f}, {0.55f, 0.35f, 0.55f},
    {0.70f, 0.62f, 0.30f}, {0.42f, 0.40f, 0.34f}, {0.38f, 0.34f, 0.28f}, {0.30f, 0.58f, 0.32f}, {0.76f, 0.74f, 0.68f},
    {0.50f, 0.52f, 0.56f}, {0.64f, 0.64f, 0.66f}, {0.46f, 0.62f, 0.30f}, {0.66f, 0.50f, 0.36f}, {0.48f, 0.30f, 0.44f},
    {0.50f, 0.44f, 0.30f}, {0.40f, 0.64f, 0.40f}, {0.58f, 0.58f, 0.62f},
};

// 64 x 64 carpet tile i that repeats across its edges. Grounds (0 to 17) mix their colour with a noise of
// their own; every third is paved, in stones of 16 pixels with darker joints. Borders (18 to 21) are kerb
// stones of 8, 16, 32 and 64 pixels; 22 is a plain grey pavement. The borders fade out towards the bottom
// rows, where they meet the ground.
bool MakeCarpetTile(const std::string& path, uint32_t tile)
{
    const uint32_t side = 64;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            float r = 0.55f, g = 0.55f, b = 0.55f, a = 1.0f;
            // Offsetting the seed by the tile number gives each tile a grain of its own.
            const float grain = Octaves(float(x), float(y), side, 40 + tile);
            if (tile < 18)
            {
                const float* c = s_CarpetColours[tile];
                // The shade runs from 0.75 to 1.25 around the tile's colour; Byte clips what a
                // pale colour pushes past 1.
                float shade = 0.75f + 0.5f * grain;
                // Picks tiles 2, 5, 8, 11, 14 and 17. Their joints fall on rows and columns 0, 16,
                // 32 and 48, and since 16 divides the side of 64, the stones run on across the
                // tile's edges.
                if (tile % 3 == 2 && (x % 16 == 0 || y % 16 == 0))
                    shade *= 0.6f;
                r = c[0] * shade, g = c[1] * shade, b = c[2] * shade;
            }
            else if (tile < 22)
            {
                // Doubles the stone width per border tile: 8 for tile 18, then 16, 32 and 64 for
                // tile 21. The shift relies on the branch for grounds above, as a tile below 18
                // would make the unsigned difference huge.
                const uint32_t stone = 8u << (tile - 18);
                // Upright joints stand at each multiple of the stone width, while the single lying
                // joint is the top row, so a border is one course of stones.
                const bool joint = x % stone == 0 || y == 0;
                const float shade = (0.62f + 0.3f * grain) * (joint ? 0.55f : 1.0f);
                r = shade, g = shade * 0.97f, b = shade * 0.92f;
                // Opaque down to row 32, then falling in a line: row 48 gives 0.5 and row 63 about
                // 0.03.
                a = std::fmin(1.0f, 2.0f * (1.0f - float(y) / float(side)));
            }
            else
                r = g = b = 0.5f + 0.15f * grain;
            row[x * 4 + 0] = Byte(b);
            row[x * 4 + 1] = Byte(g);
            row[x * 4 + 2] = Byte(r);
            row[x * 4 + 3] = Byte(a);
        }
    }
    return image.Save(path.c_str());
}

int Carpets(const std::string& folder)
{
    // The 23 tiles are 18 grounds, 4 borders and the pavement, and must match the branches of
    // MakeCarpetTile. A tile number from 22 up would get the plain pavement.
    for (uint32_t i = 0; i < 23; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/carpet_%02u.png", i);
        if (!MakeCarpetTile(folder + name, i))
            return s_Usage.Fail("cannot write %s%s", folder.c_str(), name);
    }
    std::printf("texmake: %s: carpet_00.png to carpet_22.png\n", folder.c_str());
    return qkEXIT_DONE;
}

// The terrain's ground materials, red, green and blue from 0 to 1, with the strength of their grain.
struct GroundTexture
{
    // The base of both file names: NAME.tga for the colour and NAME_bump.tga for the height.
    const char* m_Name;
    float m_Colour[3];
    // The full swing of the shade around 1, not the deviation to one side.
    float m_Grain;
};
// The index also goes into the noise seed in MakeGround, so moving an entry changes its pattern as
// well as its place. Grounds loops over six entries.
const GroundTexture s_Grounds[6] = {
    {"grass", {0.30f, 0.52f, 0.20f}, 0.35f},      {"drygrass", {0.62f, 0.58f, 0.30f}, 0.3f},
    {"soil", {0.45f, 0.33f, 0.22f}, 0.45f},       {"sand", {0.82f, 0.76f, 0.56f}, 0.2f},
    {"ground_rock", {0.50f, 0.50f, 0.48f}, 0.6f}, {"cliff", {0.38f, 0.36f, 0.34f}, 0.7f},
};

// 64 x 64 ground texture that repeats across its edges: its colour shaded by a noise of its own; the bump
// picture is the same noise in grey (a height that the terrain turns into a normal map).
bool MakeGround(const std::string& folder, uint32_t index)
{
    const uint32_t side = 64;
    const GroundTexture& ground = s_Grounds[index];
    qgImageClass colour, bump;
    if (!colour.SetSize(side, side, qgImageClass::PixelFormat_24) ||
        !bump.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = colour.GetRow(y);
        uint8_t* height = bump.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float grain = Octaves(float(x), float(y), side, 60 + index);
            // Centred on the middle of the noise, so the material's colour is kept on the whole.
            // Grass, with a grain of 0.35, is shaded between 0.825 and 1.175.
            const float shade = 1.0f + ground.m_Grain * (grain - 0.5f);
            row[x * 3 + 0] = Byte(ground.m_Colour[2] * shade);
            row[x * 3 + 1] = Byte(ground.m_Colour[1] * shade);
            row[x * 3 + 2] = Byte(ground.m_Colour[0] * shade);
            // The height is the very noise that shades the colour, so light patches and raised
            // places coincide. It is written at full range, without the material's grain strength.
            height[x * 3 + 0] = height[x * 3 + 1] = height[x * 3 + 2] = Byte(grain);
        }
    }
    // The bump picture is saved only once the colour picture has been, so a failure can leave the
    // first of the two on disk.
    return colour.Save((folder + "/" + ground.m_Name + ".tga").c_str()) &&
           bump.Save((folder + "/" + ground.m_Name + "_bump.tga").c_str());
}

// 8 x 8 checks of magenta and black: what stands in for a ground texture that cannot be read.
bool MakeNoImage(const std::string& path)
{
    qgImageClass image;
    if (!image.SetSize(8, 8, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < 8; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < 8; ++x)
        {
            // Checks of 4 pixels, two by two in the picture, beginning with magenta at the top
            // left. Red and blue share one value and green stays 0.
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            row[x * 3 + 0] = row[x * 3 + 2] = on ? 255 : 0;
            row[x * 3 + 1] = 0;
        }
    }
    return image.Save(path.c_str());
}

int Grounds(const std::string& folder)
{
    for (uint32_t i = 0; i < 6; ++i)
        if (!MakeGround(folder, i))
            return s_Usage.Fail("cannot write %s/%s.tga", folder.c_str(), s_Grounds[i].m_Name);
    if (!MakeNoImage(folder + "/NoImage.tga"))
        return s_Usage.Fail("cannot write %s/NoImage.tga", folder.c_str());
    std::printf("texmake: %s: the ground textures, their bump pictures and NoImage.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// 128 x 128 grey ripples that tile: the placement decals' texture (the colour comes from the vertices).
bool MakeWaterGrayscale(const std::string& path)
{
    const uint32_t side = 128;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float ripple = Octaves(float(x), float(y), side, 21);
            // Keeps the grey between 0.55 and 1, bytes 140 to 255, so the ripples stay bright.
            const uint8_t grey = Byte(0.55f + 0.45f * ripple);
            row[x * 3 + 0] = row[x * 3 + 1] = row[x * 3 + 2] = grey;
        }
    }
    return image.Save(path.c_str());
}

// 64 x 64 white whose alpha is 1 along the middle column and falls to 0 at both sides (1 - d^2, d the distance
// from the middle over the half width), the same on every row: the roads' reach drawn along a road.
bool MakeRoadInfluence(const std::string& path)
{
    const uint32_t side = 64;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            // Measured from pixel centres, so the profile is symmetric: columns 31 and 32 are both
            // 1/64 from the middle and come out as 255, while columns 0 and 63 are at 0.984 and
            // come out as 8.
            const float d = std::fabs((float(x) + 0.5f) / float(side) * 2.0f - 1.0f);
            // The colour stays white where the alpha is 0 too, so that texture filtering mixes no
            // dark fringe into the fading sides.
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = Byte(1.0f - d * d);
        }
    }
    return image.Save(path.c_str());
}

// 64 x 64 white whose alpha is 1 at the centre and falls to 0 at the inscribed circle (1 - d^2, d the distance
// from the centre over the half side): the spot a street light paints into the light map.
bool MakeRoadLight(const std::string& path)
{
    const uint32_t side = 64;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float dx = (float(x) + 0.5f) / float(side) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(side) * 2.0f - 1.0f;
            // The fall-off needs the squared distance alone, so no root is taken. The clamp at 1
            // makes the corners beyond the circle fully clear.
            const float d2 = std::fmin(dx * dx + dy * dy, 1.0f);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = Byte(1.0f - d2);
        }
    }
    return image.Save(path.c_str());
}

int Lights(const std::string& folder)
{
    if (!MakeRoadLight(folder + "/RoadLight.tga"))
        return s_Usage.Fail("cannot write %s/RoadLight.tga", folder.c_str());
    std::printf("texmake: %s: RoadLight.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// A round picture of side `side`: each pixel's colour is `rgb` and its alpha the profile of its distance from
// the centre over the half side (0 at the centre, 1 at the inscribed circle; beyond it the profile of 1).
bool MakeRound(const std::string& path, uint32_t side, uint32_t rgb, float (*profile)(float))
{
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float dx = (float(x) + 0.5f) / float(side) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(side) * 2.0f - 1.0f;
            // Corner pixels lie farther than 1 from the centre, up to about 1.4. The clamp hands
            // them the profile of 1, so a profile must be 0 there for the picture to end in a
            // circle; the three used by Flare are.
            const float d = std::fmin(std::sqrt(dx * dx + dy * dy), 1.0f);
            // The colour is packed as 0xRRGGBB, with blue in the low byte. 0xFFF0D0 gives blue
            // 208, green 240 and red 255.
            row[x * 4 + 0] = uint8_t(rgb & 0xFF);
            row[x * 4 + 1] = uint8_t((rgb >> 8) & 0xFF);
            row[x * 4 + 2] = uint8_t((rgb >> 16) & 0xFF);
            row[x * 4 + 3] = Byte(profile(d));
        }
    }
    return image.Save(path.c_str());
}

// The glow: full at the centre, falling off as a square to nothing at the circle.
float GlowProfile(float d)
{
    // Halfway out the glow has fallen to a quarter. It expects d within 0 to 1, as MakeRound
    // clamps it; beyond 1 the square would rise again.
    return (1.0f - d) * (1.0f - d);
}

// A ring of a Gaussian cross-section around a radius.
float RingProfile(float d, float radius, float width)
{
    // The distance from the ring's radius in units of its width; the squared exponent makes the
    // ring fall off alike inwards and outwards.
    const float t = (d - radius) / width;
    const float a = std::exp(-t * t);
    // The Gaussian has no end of its own. The cut comes at about 1.98 widths from the radius, so
    // the thin ring spans about 0.59 to 0.91 and the wide one about 0.10 to 0.90. Both are
    // therefore 0 at the centre and at the circle.
    return a < 0.02f ? 0.0f : a;
}

float ThinRingProfile(float d)
{
    // Scaled after the cut, so the ring peaks at an alpha of 0.8 and keeps its extent.
    return RingProfile(d, 0.75f, 0.08f) * 0.8f;
}

float WideRingProfile(float d)
{
    return RingProfile(d, 0.5f, 0.2f) * 0.5f;
}

// When names is given it must hold three entries, in the order glow, first ring, second ring. They
// replace the file names alone; colours and profiles go by position.
int Flare(const std::string& folder, const char* const* names = nullptr)
{
    const struct
    {
        const char* m_Name;
        uint32_t m_Colour;
        float (*m_Profile)(float);
    } pictures[] = {
        {"SunGlow.tga", 0xFFF0D0u, &GlowProfile},
        {"FlareRing1.tga", 0xFFFFFFu, &ThinRingProfile},
        {"FlareRing2.tga", 0xC0D8FFu, &WideRingProfile},
    };
    for (int i = 0; i < 3; ++i)
    {
        const char* name = names != nullptr ? names[i] : pictures[i].m_Name;
        if (!MakeRound(folder + "/" + name, 128, pictures[i].m_Colour, pictures[i].m_Profile))
            return s_Usage.Fail("cannot write %s/%s", folder.c_str(), name);
        // Printed per file, so the output shows which were written before a failure.
        std::printf("texmake: %s/%s\n", folder.c_str(), name);
    }
    return qkEXIT_DONE;
}

// Writes both textures of the placement preview and reports them in one line once both are saved.
int Posing(const std::string& folder)
{
    if (!MakeWaterGrayscale(folder + "/Water_grayscale.tga"))
        return s_Usage.Fail("cannot write %s/Water_grayscale.tga", folder.c_str());
    if (!MakeRoadInfluence(folder + "/road_influence.tga"))
        return s_Usage.Fail("cannot write %s/road_influence.tga", folder.c_str());
    std::printf("texmake: %s: Water_grayscale.tga, road_influence.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// The waves' height: two long swells across the picture and a finer noise, all tiling at `side`.
float WaveHeight(float x, float y, uint32_t side)
{
    // The whole-number factors of x and y below make full turns across the side, so the sines meet
    // at the edges. A fractional factor would break the tiling.
    const float turn = 2.0f * 3.14159265f / float(side);
    // Stays between 0.1 and 0.9, as the two sines together add or take away at most 0.4.
    const float swell = 0.5f + 0.25f * std::sin(turn * (2.0f * x + y)) + 0.15f * std::sin(turn * (x - 3.0f * y));
    return 0.6f * swell + 0.4f * Octaves(x, y, side, 41);
}

// 128 x 128 A8R8G8B8 normals of the waves, one level, as a DDS file: the water surface's bump texture.
bool MakeWavesBump(const std::string& path)
{
    const uint32_t side = 128;
    const float strength = 6.0f;
    std::vector<uint8_t> texels(size_t(side) * side * 4);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            // The slope across two texels, with neighbours wrapped so that the normals tile like
            // the height. Adding the side before subtracting 1 keeps the unsigned value from going
            // below 0: x = 0 reads column 127.
            const float dx = WaveHeight(float((x + 1) % side), float(y), side) -
                             WaveHeight(float((x + side - 1) % side), float(y), side);
            const float dy = WaveHeight(float(x), float((y + 1) % side), side) -
                             WaveHeight(float(x), float((y + side - 1) % side), side);
            // The normal leans away from the rising side, hence the minus signs, and strength
            // exaggerates the slope before normalising. Still water gives (0, 0, 1).
            float n[3] = {-dx * strength, -dy * strength, 1.0f};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            uint8_t* texel = &texels[(size_t(y) * side + x) * 4];
            // Bytes blue, green, red, alpha.
            texel[2] = Byte(n[0] / length * 0.5f + 0.5f);
            // Each component is moved from -1 to 1 into 0 to 1 before it becomes a byte. The flat
            // normal is stored as red 128, green 128 and blue 255.
            texel[1] = Byte(n[1] / length * 0.5f + 0.5f);
            texel[0] = Byte(n[2] / length * 0.5f + 0.5f);
            texel[3] = 255;
        }
    std::vector<uint8_t> file;
    qgDDSFile::Write(file, side, side, qgSurface::Format_A8R8G8B8, {texels.data()});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first in the expression, so the file is closed after a short write as well. Its
    // result counts too, because buffered data may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

// The foam's streaks, 0 to 1, tiling at `side`: bands along u broken up by noise.
float FoamStreak(uint32_t x, uint32_t y, uint32_t side)
{
    const float turn = 2.0f * 3.14159265f / float(side);
    // Four bands over the side, 32 rows apart in a 128-pixel picture. The noise shifts the sine's
    // argument by up to 6, which moves a band by up to 1.5 rows and makes its edge waver.
    const float band =
        0.5f + 0.5f * std::sin(turn * (4.0f * float(y) + 6.0f * Noise(float(x), float(y), 32, side, 51)));
    const float bubbles = Octaves(float(x), float(y), side, 53);
    // Squaring narrows the bright crest of a band. Noise above 0.35 adds foam and noise below it
    // eats into the band. At exactly 0.35 a crest gives 0.7 and a trough 0.
    return std::fmin(std::fmax(band * band * 0.7f + (bubbles - 0.35f) * 0.9f, 0.0f), 1.0f);
}

// Foam.tga (the colour, white streaks on light grey) and FoamAlpha.tga (grey, the streaks' strength).
bool MakeFoam(const std::string& colourPath, const std::string& alphaPath)
{
    const uint32_t side = 128;
    qgImageClass colour, alpha;
    if (!colour.SetSize(side, side, qgImageClass::PixelFormat_24) ||
        !alpha.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* c = colour.GetRow(y);
        uint8_t* a = alpha.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float streak = FoamStreak(x, y, side);
            // Without foam the colour is (0.74, 0.78, 0.80) in red, green and blue, a slightly
            // cool grey, and all three channels reach 1 at full foam.
            c[x * 3 + 0] = Byte(0.80f + 0.20f * streak);
            c[x * 3 + 1] = Byte(0.78f + 0.22f * streak);
            c[x * 3 + 2] = Byte(0.74f + 0.26f * streak);
            // Both pictures take the same streak, so the white places are the strong ones. The
            // floor of 0.15 keeps a little foam between the streaks.
            a[x * 3 + 0] = a[x * 3 + 1] = a[x * 3 + 2] = Byte(0.15f + 0.85f * streak);
        }
    }
    return colour.Save(colourPath.c_str()) && alpha.Save(alphaPath.c_str());
}

int Water(const std::string& folder)
{
    if (!MakeWavesBump(folder + "/wavesbump.dds"))
        return s_Usage.Fail("cannot write %s/wavesbump.dds", folder.c_str());
    if (!MakeFoam(folder + "/Foam.tga", folder + "/FoamAlpha.tga"))
        return s_Usage.Fail("cannot write %s/Foam.tga and FoamAlpha.tga", folder.c_str());
    std::printf("texmake: %s: wavesbump.dds, Foam.tga, FoamAlpha.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// 256 x 256 clouds that tile: white, the alpha the cloud cover (clear below a threshold of the noise, soft
// towards full cover).
bool MakeClouds(const std::string& path)
{
    const uint32_t side = 256;
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            const float cover = Octaves(float(x), float(y), side, 71);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            // Clear up to a cover of 0.45 and solid from about 0.78, with a linear ramp between:
            // 0.6 gives 0.45. Raising the threshold opens more sky, and raising the factor hardens
            // the clouds' edges.
            row[x * 4 + 3] = Byte((cover - 0.45f) * 3.0f);
        }
    }
    return image.Save(path.c_str());
}

int Clouds(const std::string& folder)
{
    if (!MakeClouds(folder + "/clouds.tga"))
        return s_Usage.Fail("cannot write %s/clouds.tga", folder.c_str());
    std::printf("texmake: %s: clouds.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// One day phase of the distant hills, 512 x 256: a ridge whose height wanders along the width (tiling, so the
// ring's eight pictures meet), the hills' colour of the phase darkening towards their feet, clear above.
bool MakeHills(const std::string& path, uint32_t phase)
{
    // Indexed by the phase number, which is also the digit in the file name.
    static const float s_Light[4][3] = {
        {0.62f, 0.50f, 0.46f}, {0.36f, 0.52f, 0.34f}, {0.52f, 0.36f, 0.30f}, {0.10f, 0.12f, 0.20f}};
    const uint32_t width = 512, height = 256;
    qgImageClass image;
    if (!image.SetSize(width, height, qgImageClass::PixelFormat_32Alpha))
        return false;
    // The mask keeps the index inside the four entries; a phase of 4 would take the first again.
    const float* light = s_Light[phase & 3];
    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < width; ++x)
        {
            // The ridge stands between a third and nine tenths of the height above the bottom row.
            const float ridge = float(height) * (0.35f + 0.55f * Octaves(float(x), 0.0f, width, 73));
            // Counts rows upwards from the bottom one, as the picture's rows run down and the
            // ridge is measured from below.
            const float above = float(height - 1 - y);
            // The noise wraps at the width, so the grain runs on across the left and right edges
            // as the ridge does.
            const float grain = 0.85f + 0.3f * Noise(float(x), float(y), 8, width, 79);
            // Goes from 0.55 at the foot to 1 at the ridge line, times the grain. The division
            // holds because the ridge is at least 0.35 * 256 = 89.6 rows high.
            const float shade = (0.55f + 0.45f * above / ridge) * grain;
            row[x * 4 + 0] = Byte(light[2] * shade);
            row[x * 4 + 1] = Byte(light[1] * shade);
            row[x * 4 + 2] = Byte(light[0] * shade);
            // Gives the ridge a soft edge one row wide: a pixel level with it is half opaque, one
            // half a row or more below is opaque, and one half a row or more above is clear.
            row[x * 4 + 3] = Byte(ridge - above + 0.5f);
        }
    }
    return image.Save(path.c_str());
}

int Impostors(const std::string& folder)
{
    for (uint32_t phase = 0; phase < 4; ++phase)
    {
        const std::string path = folder + "/hills_" + std::to_string(phase) + ".tga";
        if (!MakeHills(path, phase))
            return s_Usage.Fail("cannot write %s", path.c_str());
    }
    std::printf("texmake: %s: hills_0.tga to hills_3.tga\n", folder.c_str());
    return qkEXIT_DONE;
}

// The road atlas bands of V (the road texture table): 0 to 0.4 skirt, 0.4 to 0.6 carriageway, 0.6 to 0.8
// crossroads surface, 0.8 to 1 corner fill; the pavement bands are 45/512 high, the last 1/128 of each the kerb
// face; the median lies above the eight bands.
struct Rgba
{
    // Channels from 0 to 1, red first. MakeRoadPicture swaps them into the picture's blue-first
    // order.
    float r, g, b, a;
};

Rgba RoadBaseTexel(float u, float v, float grain)
{
    // Shared by the carriageway and the crossroads, so the two surfaces differ only by a slight
    // tint.
    const float asphalt = 0.26f + 0.1f * grain;
    if (v < 0.4f)
        return {0.42f + 0.1f * grain, 0.36f + 0.08f * grain, 0.28f, 1.0f};
    if (v < 0.6f)
    {
        // The carriageway's edge lines, a little inside the band's two borders.
        const float across = (v - 0.4f) / 0.2f;
        // Each line covers 0.04 of the band's height, centred 0.06 in from its border. In the
        // 128-pixel atlas the band is 25.6 rows high, so a line is about one row.
        const bool line = std::fabs(across - 0.06f) < 0.02f || std::fabs(across - 0.94f) < 0.02f;
        (void)u;
        return line ? Rgba{0.85f, 0.85f, 0.8f, 1.0f} : Rgba{asphalt, asphalt, asphalt * 1.05f, 1.0f};
    }
    return {asphalt * 1.04f, asphalt * 1.04f, asphalt * 1.08f, 1.0f};
}

// The pavement bands' stones: band 0 the plain verge, 1 the finished crossroads, 2 to 7 the six cultures' tints.
const float s_PavementTints[8][3] = {
    {0.62f, 0.62f, 0.6f}, {0.7f, 0.68f, 0.64f},  {0.66f, 0.6f, 0.5f},   {0.6f, 0.62f, 0.7f},
    {0.7f, 0.6f, 0.6f},   {0.56f, 0.64f, 0.56f}, {0.68f, 0.66f, 0.52f}, {0.64f, 0.58f, 0.66f},
};

Rgba PavementTexel(float u, float v, float grain)
{
    const float band = 45.0f / 512.0f;
    // The bands end at 8 * 45 / 512 = 0.703; a larger v gives k of 8 or more and falls through to
    // the median, which also keeps the tint table in range. v = 0.1 gives band 1.
    const int32_t k = int32_t(v / band);
    if (k < 8)
    {
        const float* tint = s_PavementTints[k];
        // The last 1/128 of the band, a single row in the 128-pixel atlas.
        const bool kerb = v > float(k + 1) * band - 0.0078125f;
        // Eight stones across the picture. Of the 16 columns of a stone, only the first has its
        // centre, at 0.031, below 0.04, so the joint is one pixel wide.
        const bool joint = std::fmod(u * 8.0f, 1.0f) < 0.04f;
        // The kerb is tested first, so its lighter face runs unbroken past the joints.
        const float shade = (0.8f + 0.3f * grain) * (kerb ? 1.15f : joint ? 0.7f : 1.0f);
        return {tint[0] * shade, tint[1] * shade, tint[2] * shade, 1.0f};
    }
    // The boulevard median: grass with a stone border.
    return {0.3f + 0.1f * grain, 0.5f + 0.12f * grain, 0.25f, 1.0f};
}

// The markings: zebra stripes over the square crossing (U and V 0 to 0.5), dashes in the other quarters.
Rgba DecalTexel(float u, float v)
{
    bool paint = false;
    // The crossing has eight stripes, each as wide as the gap after it, with a margin of 0.05
    // before and after. Elsewhere a line runs along v = 0.25 or 0.75, painted for the first 60% of
    // each quarter of u.
    if (u < 0.5f && v < 0.5f)
        paint = std::fmod(u * 16.0f, 1.0f) < 0.5f && v > 0.05f && v < 0.45f;
    else
        paint = std::fabs(std::fmod(v, 0.5f) - 0.25f) < 0.03f && std::fmod(u * 4.0f, 1.0f) < 0.6f;
    return paint ? Rgba{0.92f, 0.92f, 0.88f, 1.0f} : Rgba{0.0f, 0.0f, 0.0f, 0.0f};
}

// Draws one picture of the atlas, with kind choosing the texel function. The kinds are those in
// the table of Roads, and the two must be changed together.
bool MakeRoadPicture(const std::string& path, uint32_t side, int kind, bool withAlpha)
{
    qgImageClass image;
    if (!image.SetSize(side, side, withAlpha ? qgImageClass::PixelFormat_32Alpha : qgImageClass::PixelFormat_24))
        return false;
    // Bytes per pixel, which must agree with the format passed to SetSize, as the row is written
    // through plain offsets.
    const uint32_t stride = withAlpha ? 4 : 3;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            // Texel rows from the top: V = 0 is the picture's first row.
            const float u = (float(x) + 0.5f) / float(side), v = (float(y) + 0.5f) / float(side);
            // The seed follows the kind, so the surfaces do not share a grain. It is computed for
            // the plain kinds too, where it goes unused.
            const float grain = Octaves(float(x), float(y), side, 70 + uint32_t(kind));
            Rgba c{1.0f, 1.0f, 1.0f, 1.0f};
            switch (kind)
            {
            case 0:
                c = RoadBaseTexel(u, v, grain);
                break;
            case 1:
                c = PavementTexel(u, v, grain);
                break;
            case 2:
                c = DecalTexel(u, v);
                break;
            // Keeps the white, opaque value that c starts with.
            case 3: // the alpha maps: opaque
                break;
            default: // the influence map of the roads: none
                c = {0.0f, 0.0f, 0.0f, 1.0f};
                break;
            }
            row[x * stride + 0] = Byte(c.b);
            row[x * stride + 1] = Byte(c.g);
            row[x * stride + 2] = Byte(c.r);
            // With three bytes per pixel, offset 3 would already be the next pixel's blue, or lie
            // past the end of the row for the last one.
            if (withAlpha)
                row[x * stride + 3] = Byte(c.a);
        }
    }
    return image.Save(path.c_str());
}

int Roads(const std::string& folder)
{
    const struct
    {
        const char* name;
        // Selects the case in MakeRoadPicture. Both alpha maps use kind 3 and so have the same
        // contents.
        int kind;
        bool alpha;
    } pictures[] = {{"_RoadBase.tga", 0, true},  {"_RoadPavement.tga", 1, true},    {"_RoadDecals.tga", 2, true},
                    {"_RoadAlpha.tga", 3, true}, {"_RoadAlphaDecals.tga", 3, true}, {"RoadInfluence.bmp", 4, false}};
    for (const auto& picture : pictures)
        if (!MakeRoadPicture(folder + "/" + picture.name, 128, picture.kind, picture.alpha))
            return s_Usage.Fail("cannot write %s/%s", folder.c_str(), picture.name);
    std::printf("texmake: %s: the road atlas\n", folder.c_str());
    return qkEXIT_DONE;
}

// The rock's material: the rock picture in slot 0, the sky box in slot 5 (the reflection).
bool MakeMaterial(const std::string& path)
{
    shdStdmat material;
    material.m_Name = "rock";
    material.m_Gloss = 0.25f;
    auto bitmap = std::make_unique<shdTexmapBitmap>();
    // Relative to the data folder: Load joins it as DATA/Textures/rock.tga, so the sample pictures
    // must lie in Textures for the material to find them.
    bitmap->m_Path = "Textures\\rock.tga";
    // The slot takes over ownership, and bitmap is empty afterwards, so its fields are set before
    // this line.
    material.m_Slots[0].m_Map = std::move(bitmap);
    auto cube = std::make_unique<shdTexmapCube>();
    cube->m_Path = "Textures\\sky";
    // The suffixes carry the extension and the path does not. Together they must spell the names
    // that Samples writes, such as sky_rt.png.
    for (const char* face : s_Faces)
        cube->m_FaceSuffixes.push_back(qkString(face) + ".png");
    material.m_Slots[5].m_Amount = 0.3f;
    material.m_Slots[5].m_Map = std::move(cube);
    // The material goes into memory first, so a failed Serialize leaves no file behind. Serialize
    // takes its direction from the stream's mode; Load uses the same call to read.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (!material.Serialize(stream))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Joined with the fclose below as in MakeWavesBump: a short write and a failed close both
    // count as failure.
    const bool written = std::fwrite(stream.GetBuffer(), 1, stream.GetLength(), file) == stream.GetLength();
    return std::fclose(file) == 0 && written;
}

// Conversions report "Generate DDS <entry>" as traces; they are counted while a texture loads.
uint32_t s_Generated = 0;
bool CountGenerated(const qkErrorInfo& info)
{
    // Compares the 12 characters of the prefix and ignores the entry name that follows. The length
    // must change along with the text.
    if (std::strncmp(info.m_Message, "Generate DDS", 12) == 0)
        ++s_Generated;
    return false;
}

// A map's path under the data folder, with '/' between its parts.
qkString DataPath(const std::string& data, const qkString& path)
{
    // Backslashes are replaced in the joined string, so those in the data folder's own name turn
    // as well. The map keeps its original path, which Load prints.
    std::string joined = data + "/" + path.c_str();
    for (char& c : joined)
        if (c == '\\')
            c = '/';
    return qkString(joined.c_str());
}

int SkyBoxes(const std::string& folder)
{
    // Writes 24 files, four phases of six faces, and stops at the first that fails.
    for (const SkyPhase& phase : s_SkyPhases)
        for (uint32_t i = 0; i < 6; ++i)
        {
            const std::string face = folder + "/sky_" + phase.m_Name + s_Faces[i] + ".png";
            if (!MakePhaseSkyFace(face, i, phase))
                return s_Usage.Fail("cannot write %s", face.c_str());
        }
    std::printf("texmake: %s: sky_aube, sky_jour, sky_crepuscule and sky_nuit, _rt.png to _dn.png\n", folder.c_str());
    return qkEXIT_DONE;
}

// Writes the pictures before the material that names them, so rock.stdmat appears only when the
// seven pictures have been saved.
int Samples(const std::string& folder)
{
    if (!MakeRock(folder + "/rock.tga"))
        return s_Usage.Fail("cannot write %s/rock.tga", folder.c_str());
    for (uint32_t i = 0; i < 6; ++i)
    {
        const std::string face = folder + "/sky" + s_Faces[i] + ".png";
        if (!MakeSkyFace(face, i))
            return s_Usage.Fail("cannot write %s", face.c_str());
    }
    if (!MakeMaterial(folder + "/rock.stdmat"))
        return s_Usage.Fail("cannot write %s/rock.stdmat", folder.c_str());
    std::printf("texmake: %s: rock.tga, sky_rt.png to sky_dn.png, rock.stdmat\n", folder.c_str());
    return qkEXIT_DONE;
}

int Load(const std::string& data, const std::string& materialName, const char* cache)
{
    qkStreamBin stream;
    const std::string materialPath = data + "/" + materialName;
    if (!stream.Open(materialPath.c_str()))
        return s_Usage.Fail("cannot read %s", materialPath.c_str());
    // Must come before Serialize, which would otherwise not know that it is to read.
    stream.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    // Both early returns lie before the engine is created, so there is nothing to take down.
    if (!material.Serialize(stream))
        return s_Usage.Fail("%s is no material file", materialPath.c_str());

    // The engine must exist before the texture controller and outlast it. The inner block ends the
    // lives of the controller and its textures before Destroy is called.
    qgEngineDx::Create();
    int result = qkEXIT_DONE;
    {
        qgTextureCtrl ctrl;
        if (cache != nullptr)
        {
            std::string folder = cache;
            // Makes sure that the folder handed to the controller ends in a slash.
            if (folder.empty() || folder.back() != '/')
                folder += '/';
            ctrl.SetCacheFolder(folder.c_str());
        }
        qkErrorManager* manager = qkErrorManager::Get();
        qkErrorEntry saved;
        // Traces reach the counter in one of two ways: a registered entry is copied and has just
        // its handler exchanged, otherwise the default handler is replaced. The flag is kept
        // because the restoring below must take the same branch.
        const bool registered = manager->IsRegistered(qkERR_TRACE);
        qkErrorHandler previous = nullptr;
        if (registered)
        {
            manager->GetError(qkERR_TRACE, saved);
            qkErrorEntry counting = saved;
            counting.m_Handler = &CountGenerated;
            manager->SetHandler(counting);
        }
        else
            previous = manager->SetDefaultHandler(&CountGenerated);

        for (uint32_t i = 0; i < shdStdmat::SlotCount; ++i)
        {
            qgTextureCtrl::Texture texture;
            qkString shown;
            // Cleared for each slot, so that an earlier map's conversion is not credited to this
            // one.
            s_Generated = 0;
            // The slot is asked for a cube map first and for a bitmap second; a slot with neither
            // is passed over without a line of output.
            if (auto* cube = static_cast<shdTexmapCube*>(material.GetCubeMap(i)))
            {
                qkVString names;
                // Builds the face names from the map's path and suffixes. DataPath then places
                // each under the data folder, in the same order.
                cube->BuildFaceNames(names, cube->m_Path);
                std::vector<qkString> faces;
                for (const qkString& name : names)
                    faces.push_back(DataPath(data, name));
                ctrl.LoadCubeTexture(texture, faces, 0, 0, qgSurface::Format_DXT1, 1);
                shown = cube->m_Path + " (cube)";
            }
            else if (auto* bitmap = static_cast<shdTexmapBitmap*>(material.GetBitmapMap(i)))
            {
                ctrl.LoadTextureDXT5(texture, DataPath(data, bitmap->m_Path), 0);
                shown = bitmap->m_Path;
            }
            else
                continue;
            // A load that ends in the controller's missing texture counts as a failure too. The
            // loop goes on, so one run names all the maps that are missing, and the exit code
            // still tells of them.
            if (!texture || texture == ctrl.GetMissingTexture())
            {
                std::fprintf(stderr, "texmake: %s: missing\n", shown.c_str());
                result = qkEXIT_FAILED;
                continue;
            }
            // With a cache folder, a load that raised no conversion trace is reported as served.
            // Without one the answer is always "converted", whatever the counter says.
            std::printf("texmake: %s: %u x %u, %u levels, %s\n", shown.c_str(), texture->GetWidth(),
                        texture->GetHeight(), texture->GetLevelCount(),
                        cache == nullptr || s_Generated > 0 ? "converted" : "served");
        }
        // Puts back what was there before, so that CountGenerated is no longer called once the
        // loop is done.
        if (registered)
            manager->SetHandler(saved);
        else
            manager->SetDefaultHandler(previous);
    }
    qgEngineDx::Destroy();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the other calls, and with the overwrite flag, so that a value from the user's
    // environment does not win.
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    const char* cache = nullptr;
    std::vector<const char*> words;
    for (int i = 1; i < argc; ++i)
    {
        // Takes the following argument as its folder and may stand anywhere; if repeated, the last
        // one counts. As the final argument it has no folder, falls through the tests and is
        // refused as incomplete.
        if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc)
            cache = argv[++i];
        else if (argv[i][0] != '-')
            words.push_back(argv[i]);
        else
            return s_Usage.Wrong("unknown or incomplete argument %s", argv[i]);
    }
    // The word count must match exactly. The writing commands also refuse --cache: the test fails,
    // no other branch matches, and the usage message at the end answers.
    if (words.size() == 2 && std::strcmp(words[0], "samples") == 0 && cache == nullptr)
        return Samples(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "carpets") == 0 && cache == nullptr)
        return Carpets(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "posing") == 0 && cache == nullptr)
        return Posing(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "roads") == 0 && cache == nullptr)
        return Roads(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "lights") == 0 && cache == nullptr)
        return Lights(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "flare") == 0 && cache == nullptr)
        return Flare(words[1]);
    // The five words are the command, the folder and three names. The vector stores its pointers
    // side by side, so the address of the third word serves as the array that Flare expects.
    if (words.size() == 5 && std::strcmp(words[0], "flare") == 0 && cache == nullptr)
        return Flare(words[1], &words[2]);
    if (words.size() == 2 && std::strcmp(words[0], "skyboxes") == 0 && cache == nullptr)
        return SkyBoxes(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "water") == 0 && cache == nullptr)
        return Water(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "clouds") == 0 && cache == nullptr)
        return Clouds(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "impostors") == 0 && cache == nullptr)
        return Impostors(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "ground") == 0 && cache == nullptr)
        return Grounds(words[1]);
    if (words.size() == 2 && std::strcmp(words[0], "materials") == 0 && cache == nullptr)
    {
        // The count is printed only after the writing has succeeded; the next three commands
        // follow the same pattern with their own functions.
        if (!texmakeMaterials(words[1]))
            return qkEXIT_FAILED;
        std::printf("texmake: %s: %u materials in Shaders, their pictures in Textures\n", words[1],
                    texmakeMaterialCount());
        return qkEXIT_DONE;
    }
    if (words.size() == 2 && std::strcmp(words[0], "buildings") == 0 && cache == nullptr)
    {
        if (!texmakeBuildings(words[1]))
            return qkEXIT_FAILED;
        std::printf("texmake: %s: %u building materials in Shaders, their pictures in Textures\n", words[1],
                    texmakeBuildingCount());
        return qkEXIT_DONE;
    }
    if (words.size() == 2 && std::strcmp(words[0], "photos") == 0 && cache == nullptr)
    {
        if (!texmakePhotos(words[1]))
            return qkEXIT_FAILED;
        std::printf("texmake: %s: 5-h-20090601.jpg, 5-w-20090601.jpg\n", words[1]);
        return qkEXIT_DONE;
    }
    if (words.size() == 2 && std::strcmp(words[0], "overlay") == 0 && cache == nullptr)
    {
        if (!texmakeOverlay(words[1]))
            return qkEXIT_FAILED;
        std::printf("texmake: %s: overlay_graphics.ini, its pictures in graphics\n", words[1]);
        return qkEXIT_DONE;
    }
    // The one command that accepts a cache, which stays null when none was given and then leaves
    // the controller without a cache folder.
    if (words.size() == 3 && std::strcmp(words[0], "load") == 0)
        return Load(words[1], words[2], cache);
    // Reached by an unknown command, a wrong number of words, no words at all, or --cache given to
    // a command that does not take it.
    return s_Usage.Wrong();
}
