// texmakeOverlay: draws the overlay's sample pictures and writes the graphics file that names their pieces.
#include "texmakeOverlay.h"

#include "qgImageClass.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A colour as its bytes blue, green, red, alpha.
struct Colour
{
    uint8_t b, g, r, a;
};

bool Save(const std::string& path, uint32_t width, uint32_t height,
          const std::function<Colour(uint32_t x, uint32_t y)>& pixel)
{
    qgImageClass image;
    if (!image.SetSize(width, height, qgImageClass::PixelFormat_32Alpha))
        return false;
    for (uint32_t y = 0; y < height; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < width; ++x)
        {
            const Colour c = pixel(x, y);
            row[x * 4 + 0] = c.b;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.r;
            row[x * 4 + 3] = c.a;
        }
    }
    if (!image.Save(path.c_str()))
    {
        std::fprintf(stderr, "texmake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The digits 0 to 9 in 3 x 5 pixels, one row of three bits a line, the top row first.
const uint8_t s_Digits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                 {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Whether the pixel (x, y) of a digit drawn twice its size with its top left at (left, top) is ink.
bool DigitInk(uint32_t digit, int32_t left, int32_t top, int32_t x, int32_t y)
{
    const int32_t cx = (x - left) / 2, cy = (y - top) / 2;
    if (x < left || y < top || cx >= 3 || cy >= 5)
        return false;
    return (s_Digits[digit % 10][cy] >> (2 - cx) & 1) != 0;
}

// The hint frame: a 24 x 24 box of rounded corners, a light rim and a half transparent dark blue inside, cut into
// nine 8 x 8 pieces.
Colour HintPixel(uint32_t x, uint32_t y)
{
    const float dx = x < 4 ? 4.0f - float(x) - 0.5f : (x >= 20 ? float(x) - 19.5f : 0.0f);
    const float dy = y < 4 ? 4.0f - float(y) - 0.5f : (y >= 20 ? float(y) - 19.5f : 0.0f);
    const float d = dx * dx + dy * dy;
    if (d > 16.0f)
        return {0, 0, 0, 0};
    if (d > 9.0f || x == 0 || y == 0 || x == 23 || y == 23)
        return {240, 230, 200, 255};
    return {96, 32, 16, 200};
}

// The eight behaviour states of a button, one 48 x 20 frame each in one row: disabled (greys) then enabled
// (blues), up then down, each plain then highlighted. The inside is one plain colour: the button's own text is
// drawn over it, so a mark there would show through every button's text.
Colour ButtonPixel(uint32_t x, uint32_t y)
{
    const uint32_t frame = x / 48, fx = x % 48;
    const bool enabled = frame >= 4, down = (frame & 2) != 0, highlight = (frame & 1) != 0;
    if (fx == 0 || y == 0 || fx == 47 || y == 19)
        return down ? Colour{40, 40, 40, 255} : Colour{230, 230, 230, 255};
    uint8_t level = uint8_t(down ? 90 : 140);
    if (highlight)
        level = uint8_t(level + 50);
    return enabled ? Colour{uint8_t(level + 60), uint8_t(level / 2), uint8_t(level / 4), 255}
                   : Colour{level, level, level, 255};
}

// A 64 x 64 panel: a dark frame two pixels wide around a slate inside.
Colour PanelPixel(uint32_t x, uint32_t y)
{
    if (x < 2 || y < 2 || x >= 62 || y >= 62)
        return {30, 30, 30, 255};
    return {110, 90, 80, 230};
}

// The scroll bar's four 16 x 16 pieces: the up arrow, the down arrow, the track and the thumb.
Colour ScrollPixel(uint32_t x, uint32_t y)
{
    const uint32_t piece = x / 16, px = x % 16;
    const int32_t half = int32_t(px) - 8;
    const int32_t w = half < 0 ? -half : half;
    switch (piece)
    {
    case 0:
        return int32_t(y) >= 4 + w && y < 12 ? Colour{220, 220, 220, 255} : Colour{80, 60, 50, 255};
    case 1:
        return int32_t(y) <= 11 - w && y > 3 ? Colour{220, 220, 220, 255} : Colour{80, 60, 50, 255};
    case 2:
        return px == 7 || px == 8 ? Colour{120, 100, 90, 255} : Colour{50, 40, 35, 180};
    default:
        return px < 2 || px > 13 ? Colour{0, 0, 0, 0} : Colour{200, 170, 150, 255};
    }
}

// The cursor sheet: 224 x 128, nine 32 x 32 arrows with their tip at the square's top-left pixel, each of its own
// colour and with the image's number written beside its stem; the rest is clear.
const uint32_t s_CursorSquares[9][2] = {{0, 0},  {32, 0},   {160, 0},  {64, 32}, {64, 64},
                                        {0, 96}, {128, 32}, {128, 64}, {192, 32}};
const Colour s_CursorColours[9] = {{255, 255, 255, 255}, {0, 200, 255, 255}, {0, 220, 0, 255},
                                   {255, 128, 0, 255},   {200, 0, 200, 255}, {0, 128, 255, 255},
                                   {0, 0, 255, 255},     {255, 255, 0, 255}, {128, 255, 128, 255}};

Colour CursorPixel(uint32_t x, uint32_t y)
{
    for (uint32_t i = 0; i < 9; ++i)
    {
        const int32_t cx = int32_t(x) - int32_t(s_CursorSquares[i][0]);
        const int32_t cy = int32_t(y) - int32_t(s_CursorSquares[i][1]);
        if (cx < 0 || cy < 0 || cx >= 32 || cy >= 32)
            continue;
        // The head: the triangle below the tip; its two long edges are outlined in black.
        const bool head = cy < 18 && cx <= cy * 2 / 3;
        const bool edge = head && (cx == 0 || cx == cy * 2 / 3 || cy == 17);
        // The stem, down and to the right of the head.
        const bool stem = cy >= 12 && cy < 26 && cx >= cy / 2 && cx < cy / 2 + 4;
        if (edge)
            return {0, 0, 0, 255};
        if (head || stem)
            return s_CursorColours[i];
        if (DigitInk(i, 20, 4, cx, cy))
            return s_CursorColours[i];
        return {0, 0, 0, 0};
    }
    return {0, 0, 0, 0};
}

// The bookmarked citizen's name tag, 96 x 24: a box of rounded corners with a light rim and a half transparent dark
// inside, the portrait's square on the left framed by a second rim.
Colour NameTagPixel(uint32_t x, uint32_t y)
{
    const float dx = x < 4 ? 4.0f - float(x) - 0.5f : (x >= 92 ? float(x) - 91.5f : 0.0f);
    const float dy = y < 4 ? 4.0f - float(y) - 0.5f : (y >= 20 ? float(y) - 19.5f : 0.0f);
    const float d = dx * dx + dy * dy;
    if (d > 16.0f)
        return {0, 0, 0, 0};
    if (d > 9.0f || x == 0 || y == 0 || x == 95 || y == 23 || x == 24)
        return {250, 240, 230, 255};
    return x < 24 ? Colour{60, 40, 30, 160} : Colour{110, 50, 30, 210};
}

// The construction panel's button pictures, 48 x 48 each in one row: the roots, the road types, the categories
// and the sample buildings' menu icons (named as their designs name them). Each is a rounded square of its own
// colour with a light rim and a sign of its kind.
struct ConstructionIcon
{
    const char* m_Name;
    Colour m_Fill;
    // 0 plain, 1 a road (a grey band with a dashed middle), 2 a house (a roof over a wall), 3 a cross (the
    // demolition), 4 a border (a dotted frame), 5 a tree (the huts of the woods), 6 a wave (the fishing hut).
    uint32_t m_Sign;
};

const ConstructionIcon s_ConstructionIcons[] = {
    {"CONSTR_ROADS", {90, 90, 90, 255}, 1},           {"CONSTR_HOUSING", {40, 120, 200, 255}, 2},
    {"CONSTR_SERVICES", {170, 120, 40, 255}, 0},      {"CONSTR_DESTRUCTION", {40, 40, 190, 255}, 3},
    {"CONSTR_FRONTIER", {60, 150, 60, 255}, 4},       {"CONSTR_ROAD1", {110, 110, 110, 255}, 1},
    {"CONSTR_ROAD1_2", {130, 120, 100, 255}, 1},      {"CONSTR_ROAD2", {100, 110, 140, 255}, 1},
    {"CONSTR_ROAD3", {80, 80, 120, 255}, 1},          {"CONSTR_HOUSES", {60, 140, 220, 255}, 2},
    {"CONSTR_HEALTH", {80, 80, 220, 255}, 0},         {"CONSTR_EDUCATION", {200, 150, 60, 255}, 0},
    {"CONSTR_SAFETY", {150, 60, 40, 255}, 0},         {"MENU_SAWMILL.TGA", {40, 100, 140, 255}, 5},
    {"MENU_FISHING_HUT.TGA", {160, 110, 40, 255}, 6}, {"MENU_HUNTING_HUT.TGA", {40, 110, 70, 255}, 5},
    {"MENU_HOUSE0.TGA", {50, 170, 230, 255}, 2},
};
constexpr uint32_t s_IconSize = 48;
constexpr uint32_t s_IconCount = sizeof(s_ConstructionIcons) / sizeof(s_ConstructionIcons[0]);

bool IconSign(uint32_t sign, int32_t x, int32_t y)
{
    switch (sign)
    {
    case 1:
        return y >= 18 && y < 30 && !(y >= 23 && y < 25 && (x / 4) % 2 == 0);
    case 2:
        return (y >= 10 && y < 24 && std::abs(x - 24) <= y - 10) || (y >= 24 && y < 38 && x >= 14 && x < 34);
    case 3:
        return x >= 10 && x < 38 && (std::abs(x - y) <= 2 || std::abs(x + y - 47) <= 2);
    case 4:
        return ((x == 10 || x == 37) && y >= 10 && y < 38 && y % 4 < 2) ||
               ((y == 10 || y == 37) && x >= 10 && x < 38 && x % 4 < 2);
    case 5:
        return (y >= 8 && y < 32 && std::abs(x - 24) <= (y - 8) / 2) || (y >= 32 && y < 40 && x >= 22 && x < 26);
    case 6:
        return y >= 20 && y < 28 && std::abs((x % 12) - 6) + 20 <= y + 2 && std::abs((x % 12) - 6) + 20 >= y - 2;
    default:
        return false;
    }
}

Colour ConstructionIconPixel(uint32_t x, uint32_t y)
{
    const ConstructionIcon& icon = s_ConstructionIcons[x / s_IconSize];
    const int32_t ix = int32_t(x % s_IconSize), iy = int32_t(y);
    const int32_t edge =
        std::min(std::min(ix, iy), std::min(int32_t(s_IconSize) - 1 - ix, int32_t(s_IconSize) - 1 - iy));
    // The corners are cut round: a pixel closer than 4 to two edges at once lies outside a radius of 4.
    const int32_t cx = std::max(0, 4 - std::min(ix, int32_t(s_IconSize) - 1 - ix));
    const int32_t cy = std::max(0, 4 - std::min(iy, int32_t(s_IconSize) - 1 - iy));
    if (cx * cx + cy * cy > 16)
        return {0, 0, 0, 0};
    if (edge < 2 || cx * cx + cy * cy > 9)
        return {235, 235, 235, 255};
    if (IconSign(icon.m_Sign, ix, iy))
        return {245, 245, 245, 255};
    return icon.m_Fill;
}

// The information panels' pictures, one 40 x 18 cell each in a row: the region panel's flux arrows (population
// leaving, growing, flooding in; 40 x 16) and the budget panel's loan icon (20 x 18, a stack of coins).
struct PanelPicture
{
    const char* m_Name;
    uint32_t m_Width;
    uint32_t m_Height;
};

const PanelPicture s_PanelPictures[] = {
    {"FLUX_ARROW_BACK", 40, 16}, {"FLUX_ARROW_NORM", 40, 16}, {"FLUX_ARROW_BIG", 40, 16}, {"BUDGET_LOAN_ICON", 20, 18}};
constexpr uint32_t s_PanelCellWidth = 40;
constexpr uint32_t s_PanelCellHeight = 18;
constexpr uint32_t s_PanelCount = sizeof(s_PanelPictures) / sizeof(s_PanelPictures[0]);

// An arrow pointing right along the middle row of a 40 x 16 cell: a shaft and a head whose tip is at tip.
bool ArrowInk(int32_t x, int32_t y, int32_t tip)
{
    const int32_t rise = std::abs(2 * y - 15);
    const bool shaft = x >= 4 && x < tip - 8 && rise <= 5;
    const bool head = x >= tip - 12 && x <= tip && rise <= 2 * (tip - x);
    return shaft || head;
}

Colour PanelPicturePixel(uint32_t x, uint32_t y)
{
    const uint32_t cell = x / s_PanelCellWidth;
    const int32_t lx = int32_t(x % s_PanelCellWidth), ly = int32_t(y);
    const Colour clear = {0, 0, 0, 0};
    if (cell >= s_PanelCount || uint32_t(lx) >= s_PanelPictures[cell].m_Width ||
        uint32_t(ly) >= s_PanelPictures[cell].m_Height)
        return clear;
    switch (cell)
    {
    case 0: // leaving: a red arrow pointing back
        return ArrowInk(39 - lx, ly, 35) ? Colour{50, 50, 210, 255} : clear;
    case 1: // growing: a green arrow
        return ArrowInk(lx, ly, 35) ? Colour{60, 190, 60, 255} : clear;
    case 2: // flooding in: a green double arrow
        return ArrowInk(lx, ly, 35) || ArrowInk(lx, ly, 25) ? Colour{40, 230, 90, 255} : clear;
    default: {
        // Three coins stacked, each a gold band with a darker rim line.
        const bool coin = lx >= 3 && lx < 17 && ly >= 3 && ly < 16;
        if (!coin)
            return clear;
        return (ly - 3) % 4 == 3 ? Colour{20, 110, 160, 255} : Colour{40, 190, 230, 255};
    }
    }
}

// The scoring detail's 77 icons, 24 x 24 each, eleven a row: domains, sub-icons, cultures and units, named after
// their icon widgets' values. Each is a disc of its group's colour with its number written in it.
const char* const s_ScoringIcons[] = {"POPULATION",
                                      "SURFACE",
                                      "BATIMENTS_MAISON",
                                      "BATIMENTS_INDUSTRY",
                                      "BATIMENTS_SERVICES",
                                      "BATIMENTS_UTILITIES",
                                      "PONT",
                                      "CULTURE",
                                      "CONFLITS",
                                      "BUDGET",
                                      "TOURISM",
                                      "SATISFACTION",
                                      "POPULATION_POP_TO_REACH",
                                      "SURFACE_BUY_ON_AVAILABLE",
                                      "SURFACE_BUILD_ON_GROUND",
                                      "BATIMENTS_MAISON_T1",
                                      "BATIMENTS_MAISON_T2",
                                      "BATIMENTS_MAISON_T3",
                                      "BATIMENTS_IND_LOWLIFE",
                                      "BATIMENTS_IND_ALLAM",
                                      "BATIMENTS_IND_FRINGE",
                                      "BATIMENTS_IND_SUIT",
                                      "BATIMENTS_IND_BOBO",
                                      "BATIMENTS_IND_PREPPY",
                                      "BATIMENTS_SERV_ENVIRONMENT",
                                      "BATIMENTS_SERV_SAFETY",
                                      "BATIMENTS_SERV_EDUCATION",
                                      "BATIMENTS_SERV_ENTERTAINMENT",
                                      "BATIMENTS_SERV_HEALTH",
                                      "BATIMENTS_SERV_PROCUREMENT",
                                      "BATIMENTS_UTIL_ELECTRICITY",
                                      "BATIMENTS_UTIL_WASTE",
                                      "BATIMENTS_HOSTEL",
                                      "PONT_LONG",
                                      "PONT_CUMUL",
                                      "CULTURE_POURCENT_MAX_1CULT",
                                      "CULTURE_POURCENT_MIN_1CULT",
                                      "CULTURE_POURCENT_MAX_X_CULT",
                                      "CULTURE_POURCENT_MIN_X_CULT",
                                      "CONFLITS_POLICE",
                                      "CONFLITS_POMPIERS",
                                      "CONFLITS_DESTRUCT_BY_FIRE",
                                      "BUDGET_INCOME_TO_REACH",
                                      "BUDGET_MAXCOST_SERV_BY_CITOYEN",
                                      "BUDGET_INCOME_HOUSES_VS_INCOME",
                                      "BUDGET_INCOME_INDUSTRY_VS_INCOME",
                                      "BUDGET_INCOME_ENTERT_VS_INCOME",
                                      "BUDGET_INCOME_ELEC_VS_INCOME",
                                      "BUDGET_INCOME_WASTE_VS_INCOME",
                                      "BUDGET_INCOME_HOSTEL",
                                      "NB_TOURISTS",
                                      "INCOME_HOSTEL_UPTO",
                                      "INCOME_HOSTEL_VS_COST_SERV",
                                      "INCOME_HOSTEL_VS_NB_CITOYEN",
                                      "SATISFACTION_RESID_CITY_OK_UPTO",
                                      "SATISFACTION_RESID_CITY_OK_LOWTO",
                                      "SATISFACTION_RESID_1CULT_OK_UPTO",
                                      "SATISFACTION_RESID_1CULT_OK_LOWTO",
                                      "SUIT",
                                      "PREPPY",
                                      "ALLAM",
                                      "LOWLIFE",
                                      "FRINGE",
                                      "BOBO",
                                      "AND",
                                      "UNIT_POURCENTAGE",
                                      "UNIT_NB_MONEY",
                                      "UNIT_NB_PEOPLE",
                                      "UNIT_NB_TOURISTS",
                                      "UNIT_NB_FRONTIERS",
                                      "UNIT_POURCENT_SURF",
                                      "UNIT_NB_BUILDINGS",
                                      "UNIT_DIST_LONG",
                                      "UNIT_NB_ACTIONS_POLICE",
                                      "UNIT_NB_ACTIONS_FIREMEN",
                                      "UNIT_NB_ACTIONS_FIRE",
                                      "UNIT_COST_BY_CITOYEN"};
constexpr uint32_t s_ScoringIconCount = sizeof(s_ScoringIcons) / sizeof(s_ScoringIcons[0]);
constexpr uint32_t s_ScoringIconSize = 24;
constexpr uint32_t s_ScoringIconColumns = 11;

Colour ScoringIconPixel(uint32_t x, uint32_t y)
{
    const uint32_t index = (y / s_ScoringIconSize) * s_ScoringIconColumns + x / s_ScoringIconSize;
    if (index >= s_ScoringIconCount)
        return {0, 0, 0, 0};
    const int32_t ix = int32_t(x % s_ScoringIconSize), iy = int32_t(y % s_ScoringIconSize);
    const int32_t dx = 2 * ix - 23, dy = 2 * iy - 23;
    const int32_t d = dx * dx + dy * dy;
    if (d > 22 * 22)
        return {0, 0, 0, 0};
    if (d > 19 * 19)
        return {235, 235, 235, 255};
    // The two digits of the number, 3 x 5 pixels each drawn twice their size, centred.
    if (DigitInk(index / 10, 5, 7, ix, iy) || DigitInk(index % 10, 13, 7, ix, iy))
        return {250, 250, 250, 255};
    const Colour groups[4] = {{160, 90, 40, 255}, {60, 130, 60, 255}, {40, 120, 190, 255}, {120, 60, 140, 255}};
    const uint32_t group = index < 12 ? 0 : index < 58 ? 1 : index < 65 ? 2 : 3;
    return groups[group];
}

// The end screen's medals, 64 x 64: a disc of copper, silver or gold with a lighter rim and a ribbon's notch.
Colour MedalPixel(uint32_t medal, uint32_t x, uint32_t y)
{
    const Colour faces[3] = {{50, 110, 190, 255}, {200, 200, 200, 255}, {40, 190, 235, 255}};
    const int32_t dx = 2 * int32_t(x) - 63, dy = 2 * int32_t(y) - 63;
    const int32_t d = dx * dx + dy * dy;
    if (d > 62 * 62)
        return {0, 0, 0, 0};
    const Colour face = faces[medal];
    if (d > 54 * 54)
        return {uint8_t(std::min(255, face.b + 40)), uint8_t(std::min(255, face.g + 40)),
                uint8_t(std::min(255, face.r + 40)), 255};
    if (std::abs(dx) < 8 && dy < -40)
        return {60, 40, 150, 255};
    return face;
}

const char* const s_MedalFiles[3] = {"DEBRIEF_MEDAL-CUIVRE.PNG", "DEBRIEF_MEDAL-SILVER.PNG", "DEBRIEF_MEDAL-GOLD.PNG"};

} // namespace

bool texmakeOverlay(const std::string& folder)
{
    const std::filesystem::path root(folder);
    std::error_code ignored;
    std::filesystem::create_directories(root / "graphics", ignored);
    if (!Save((root / "graphics" / "hint.tga").string(), 24, 24, HintPixel) ||
        !Save((root / "graphics" / "buttons.tga").string(), 8 * 48, 20, ButtonPixel) ||
        !Save((root / "graphics" / "panel.tga").string(), 64, 64, PanelPixel) ||
        !Save((root / "graphics" / "scroll.tga").string(), 64, 16, ScrollPixel) ||
        !Save((root / "graphics" / "curseur01.tga").string(), 224, 128, CursorPixel) ||
        !Save((root / "graphics" / "TEMP_BOOKM_LIST_NAME_REGISTER.PNG").string(), 96, 24, NameTagPixel) ||
        !Save((root / "graphics" / "construction.tga").string(), s_IconCount * s_IconSize, s_IconSize,
              ConstructionIconPixel) ||
        !Save((root / "graphics" / "panels.tga").string(), s_PanelCount * s_PanelCellWidth, s_PanelCellHeight,
              PanelPicturePixel) ||
        !Save((root / "graphics" / "scoring.tga").string(), s_ScoringIconColumns * s_ScoringIconSize,
              (s_ScoringIconCount + s_ScoringIconColumns - 1) / s_ScoringIconColumns * s_ScoringIconSize,
              ScoringIconPixel))
        return false;
    // The medals lie in the interface's picture folder beside the overlay's, where the end screen names them.
    const std::filesystem::path debrief = root / ".." / "interface" / "overlay_graph" / "debrief";
    std::filesystem::create_directories(debrief, ignored);
    for (uint32_t medal = 0; medal < 3; ++medal)
        if (!Save((debrief / s_MedalFiles[medal]).string(), 64, 64,
                  [medal](uint32_t x, uint32_t y) { return MedalPixel(medal, x, y); }))
            return false;

    const std::string where = "..\\Data\\Overlay\\graphics\\";
    std::string text = "; overlay_graphics.ini: the overlay's named graphics, made by `texmake overlay data/overlay`\n"
                       "; (tools/texmake). Each section is a graphic: its picture, the rectangle of its first frame\n"
                       "; (x, y, width, height) and how many frames follow it in a row.\n\n";
    // The hint frame's pieces: the corners, the edges top, bottom, left, right, and the centre.
    const uint32_t places[9][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}, {8, 0}, {8, 16}, {0, 8}, {16, 8}, {8, 8}};
    for (uint32_t i = 0; i < 9; ++i)
        text += "[HINT_TEXTURE_" + std::to_string(i) + "]\nFILENAME = " + where +
                "hint.tga\nSIZE = " + std::to_string(places[i][0]) + " " + std::to_string(places[i][1]) + " 8 8\n\n";
    text += "[BUTTON_STANDARD]\nFILENAME = " + where + "buttons.tga\nSIZE = 0 0 48 20\nNB_OBJECTS = 8\n\n";
    text += "[PANEL]\nFILENAME = " + where + "panel.tga\nSIZE = 0 0 64 64\n\n";
    const char* const scroll[4] = {"SCROLL_UP", "SCROLL_DOWN", "SCROLL_TRACK", "SCROLL_THUMB"};
    for (uint32_t i = 0; i < 4; ++i)
        text += std::string("[") + scroll[i] + "]\nFILENAME = " + where +
                "scroll.tga\nSIZE = " + std::to_string(16 * i) + " 0 16 16\n\n";
    // The construction panel's pictures stay out of the texture pages: the world editor makes no construction
    // panel, and its pages must hold the same pictures at the same places as the game's.
    for (uint32_t i = 0; i < s_IconCount; ++i)
        text += std::string("[") + s_ConstructionIcons[i].m_Name + "]\nFILENAME = " + where +
                "construction.tga\nSIZE = " + std::to_string(s_IconSize * i) + " 0 " + std::to_string(s_IconSize) +
                " " + std::to_string(s_IconSize) + "\nEXCLUDE = 1\n\n";
    // The information panels' pictures stay out of the pages for the same reason.
    for (uint32_t i = 0; i < s_PanelCount; ++i)
        text += std::string("[") + s_PanelPictures[i].m_Name + "]\nFILENAME = " + where +
                "panels.tga\nSIZE = " + std::to_string(s_PanelCellWidth * i) + " 0 " +
                std::to_string(s_PanelPictures[i].m_Width) + " " + std::to_string(s_PanelPictures[i].m_Height) +
                "\nEXCLUDE = 1\n\n";
    // The scoring icons and the medals stay out of the texture pages too, so that the pages the editor shares
    // with the game keep their pictures where they were.
    for (uint32_t i = 0; i < s_ScoringIconCount; ++i)
        text += std::string("[SCORING_") + s_ScoringIcons[i] + "]\nFILENAME = " + where +
                "scoring.tga\nSIZE = " + std::to_string(s_ScoringIconSize * (i % s_ScoringIconColumns)) + " " +
                std::to_string(s_ScoringIconSize * (i / s_ScoringIconColumns)) + " " +
                std::to_string(s_ScoringIconSize) + " " + std::to_string(s_ScoringIconSize) + "\nEXCLUDE = 1\n\n";
    for (uint32_t medal = 0; medal < 3; ++medal)
        text += std::string("[") + s_MedalFiles[medal] + "]\nFILENAME = ..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\DEBRIEF\\" +
                s_MedalFiles[medal] + "\nSIZE = 0 0 64 64\nEXCLUDE = 1\n" + (medal < 2 ? "\n" : "");
    const std::string path = (root / "overlay_graphics.ini").string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
    {
        std::fprintf(stderr, "texmake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
