// gmoIntroBriefMapTable: the campaign's map table of the briefing screen, its level files and "LvlDifficult.ini".
#include "cVirtualTable.h"
#include "gmoIntroBriefScreen.h"
#include "qkINI.h"
#include "qkPath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Keeps one shared table of the campaign's maps, where a map is known by its row index from 0 to
// 21. FillNames derives the upper-cased identifiers and level file names from the fixed rows and
// zeroes the values, then the loader overwrites the values from the ini file. The getters turn an
// index into a name, path, text key, rating or region, and the Find functions go from a file name
// back to the index. Identifiers and file names are filled on first use if nothing was loaded
// before; ratings and difficulties read 0 until then.
struct MapRow
{
    const char* m_Identifier; // as written in the level file name
    const char* m_Name;       // the name the level file encodes
    gmoIntroBriefScreen::Region m_Region;
};

// A row's position is the map index used everywhere, so moving a row renumbers maps. The rows are
// not grouped in the order of the Region enum, so a region must be read from its row, not worked
// out from the index. A row left out would still compile but leave null names, which FillNames
// cannot read.
const MapRow s_MapRows[gmoIntroBriefScreen::MAP_COUNT] = {
    {"MOU_High_Plateau", "MOU_High_Plateau", gmoIntroBriefScreen::REGION_MOUNTAIN},
    {"MOU_Mountain_Lake", "MOU_Mountain_Lake", gmoIntroBriefScreen::REGION_MOUNTAIN},
    {"MOU_Sequoia_Mount", "MOU_Sequoia_Mount", gmoIntroBriefScreen::REGION_MOUNTAIN},
    {"MOU_Valley_Of_Peace", "MOU_Valley_Of_Peace", gmoIntroBriefScreen::REGION_MOUNTAIN},
    {"TEM_Cliff_Coast", "TEM_Cliff_Coast", gmoIntroBriefScreen::REGION_TEMPERATE},
    {"TEM_Dirty_Cliff_Coast", "TEM_Dirty_Cliff_Coast", gmoIntroBriefScreen::REGION_TEMPERATE},
    {"TEM_Estuary", "TEM_Estuary", gmoIntroBriefScreen::REGION_TEMPERATE},
    {"TEM_ROCK_LAKE", "TEM_Rock_Lake", gmoIntroBriefScreen::REGION_TEMPERATE},
    {"TEM_Swamp", "TEM_Swamp", gmoIntroBriefScreen::REGION_TEMPERATE},
    {"CAN_Canyon_Bay", "CAN_Canyon_Bay", gmoIntroBriefScreen::REGION_CANYON},
    {"CAN_Desert_Bigriver", "CAN_Desert_Bigriver", gmoIntroBriefScreen::REGION_CANYON},
    {"CAN_Isolated_Islands", "CAN_Isolated_Islands", gmoIntroBriefScreen::REGION_CANYON},
    {"CAN_Oasis_Temple", "CAN_Oasis_Temple", gmoIntroBriefScreen::REGION_CANYON},
    {"CAN_Red_Riverside", "CAN_Red_Riverside", gmoIntroBriefScreen::REGION_CANYON},
    {"TRO_Lagoon", "TRO_Lagoon", gmoIntroBriefScreen::REGION_TROPICAL},
    {"TRO_Paradise_Heights", "TRO_Paradise_Heights", gmoIntroBriefScreen::REGION_TROPICAL},
    {"TRO_Tropical_Beach", "TRO_Tropical_Beach", gmoIntroBriefScreen::REGION_TROPICAL},
    {"TRO_Volcano_Island", "TRO_Volcano_Island", gmoIntroBriefScreen::REGION_TROPICAL},
    {"MED_Quiet_Laguna", "MED_Quiet_Laguna", gmoIntroBriefScreen::REGION_MEDITERRANEAN},
    {"MED_Rock_Coast", "MED_Rock_Coast", gmoIntroBriefScreen::REGION_MEDITERRANEAN},
    {"MED_Sand_Link", "MED_Sand_Link", gmoIntroBriefScreen::REGION_MEDITERRANEAN},
    {"MED_Six_Islands", "MED_Six_Islands", gmoIntroBriefScreen::REGION_MEDITERRANEAN},
};

// The region sections of "LvlDifficult.ini", in the order of the regions.
const char* const s_RegionSections[gmoIntroBriefScreen::REGION_COUNT] = {
    "REGION_MONTAIN", "REGION_CANYON", "REGION_TEMPERATE", "REGION_MEDITERRANEAN", "REGION_TROPICAL"};

// Parallel arrays: entry i of the first three belongs to row i of s_MapRows, while
// m_RegionDifficulty is indexed by Region. Difficulties are stored as read and clamped only by
// their getters.
struct MapTable
{
    std::string m_Upper[gmoIntroBriefScreen::MAP_COUNT];
    std::string m_LevelFile[gmoIntroBriefScreen::MAP_COUNT];
    gmoMapRating m_Rating[gmoIntroBriefScreen::MAP_COUNT];
    int32_t m_RegionDifficulty[gmoIntroBriefScreen::REGION_COUNT] = {};
};

// The table is built on the first call and lives until the program ends. Its strings start empty,
// which the getters take as the sign that FillNames has not run yet.
MapTable& Table()
{
    static MapTable table;
    return table;
}

// Rebuilds every name and zeroes every value, so a second load cannot keep ratings from the first.
void FillNames()
{
    MapTable& table = Table();
    for (uint32_t i = 0; i < gmoIntroBriefScreen::MAP_COUNT; ++i)
    {
        std::string upper = s_MapRows[i].m_Identifier;
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        table.m_Upper[i] = upper;
        // For row 7 the file name starts "_TEM_ROCK_LAKE_" and goes on with "TEM_Rock_Lake" in
        // hex: T gives 0054, E 0045, M 004D. The case matters, as o gives 006F but O 004F, so the
        // row keeps both spellings.
        std::string file = std::string("_") + s_MapRows[i].m_Identifier + "_";
        for (const char* c = s_MapRows[i].m_Name; *c != '\0'; ++c)
        {
            char hex[8];
            // The inner cast keeps the value at FF or below, so there are exactly four digits; a
            // negative char would otherwise widen to eight and be cut by the buffer.
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(static_cast<unsigned char>(*c)));
            file += hex;
        }
        table.m_LevelFile[i] = file + ".vhs";
        table.m_Rating[i] = gmoMapRating();
    }
    for (int32_t& value : table.m_RegionDifficulty)
        value = 0;
}

int32_t ClampDifficulty(int32_t value)
{
    return std::clamp(value, 0, 3);
}

// Cuts after the last separator of either kind, so "..//DATA//LEVELS//a.vhs" gives "a.vhs". A path
// without one is returned whole, and a path ending in one gives an empty name, which matches no
// map.
std::string FileNameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

bool gmoIntroBriefScreen::LoadMapTable()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("LvlDifficult.ini") : nullptr;
    if (path == nullptr)
    {
        // The names are filled even without the ini file, so lookups by name still work after a
        // false result.
        FillNames();
        return false;
    }
    return LoadMapTableFrom(*path);
}

bool gmoIntroBriefScreen::LoadMapTableFrom(const qkString& path)
{
    // This must come before the reads below: they use the upper-cased identifiers as section
    // names, and a failed load then leaves zeros.
    FillNames();
    qkINI ini;
    if (!ini.Load(path, false, false))
        return false;
    MapTable& table = Table();
    for (uint32_t i = 0; i < MAP_COUNT; ++i)
    {
        const char* section = table.m_Upper[i].c_str();
        gmoMapRating& rating = table.m_Rating[i];
        rating.m_Life = ini.GetInt(section, "LIFE", 0);
        rating.m_Tourism = ini.GetInt(section, "TOURISM", 0);
        rating.m_Road = ini.GetInt(section, "ROAD", 0);
        rating.m_Zoning = ini.GetInt(section, "ZONING", 0);
        rating.m_Difficulty = ini.GetInt(section, "DIFFICULTY", 0);
    }
    // s_RegionSections and m_RegionDifficulty share the index r, so the section list must keep the
    // enum's order.
    for (uint32_t r = 0; r < REGION_COUNT; ++r)
        table.m_RegionDifficulty[r] = ini.GetInt(s_RegionSections[r], "DIFFICULTY", 0);
    return true;
}

// The pointer refers to the table's own string, so the caller must not free it and should copy it
// if a later load may run.
const char* gmoIntroBriefScreen::GetIdentifier(uint32_t index)
{
    if (index >= MAP_COUNT)
        return "";
    if (Table().m_Upper[index].empty())
        FillNames();
    return Table().m_Upper[index].c_str();
}

bool gmoIntroBriefScreen::GetLevelFileName(uint32_t index, qkString& out)
{
    // Emptied first, so a caller that ignores a false result holds no old name.
    out.Assign("");
    if (index >= MAP_COUNT)
        return false;
    if (Table().m_LevelFile[index].empty())
        FillNames();
    out.Assign(Table().m_LevelFile[index].c_str());
    return true;
}

bool gmoIntroBriefScreen::GetLevelPath(uint32_t index, qkString& out)
{
    qkString name;
    if (!GetLevelFileName(index, name))
    {
        out.Assign("");
        return false;
    }
    out.Assign((std::string("..//DATA//LEVELS//") + name.c_str()).c_str());
    return true;
}

bool gmoIntroBriefScreen::GetTitleKey(uint32_t index, qkString& out)
{
    out.Assign("");
    if (index >= MAP_COUNT)
        return false;
    out.Sprintf("WID_%s_TITLE", GetIdentifier(index));
    return true;
}

bool gmoIntroBriefScreen::GetBriefKey(uint32_t index, qkString& out)
{
    out.Assign("");
    if (index >= MAP_COUNT)
        return false;
    out.Sprintf("WID_BRIEF_%s_TEXT", GetIdentifier(index));
    return true;
}

// Uses the plain upper-cased identifier, not the hex-encoded level name: index 7 gives
// "../Data/Levels/TEM_ROCK_LAKE.xml".
bool gmoIntroBriefScreen::GetScoringPath(uint32_t index, qkString& out)
{
    out.Assign("");
    if (index >= MAP_COUNT)
        return false;
    out.Sprintf("../Data/Levels/%s.xml", GetIdentifier(index));
    return true;
}

// The ratings are handed out unclamped; a value outside 0 to 4 simply lights no widget in the
// briefing's row.
gmoMapRating gmoIntroBriefScreen::GetRating(uint32_t index)
{
    return index < MAP_COUNT ? Table().m_Rating[index] : gmoMapRating();
}

int32_t gmoIntroBriefScreen::GetMapDifficulty(uint32_t index)
{
    return index < MAP_COUNT ? ClampDifficulty(Table().m_Rating[index].m_Difficulty) : 0;
}

int32_t gmoIntroBriefScreen::GetRegionDifficulty(Region region)
{
    return region < REGION_COUNT ? ClampDifficulty(Table().m_RegionDifficulty[region]) : 0;
}

gmoIntroBriefScreen::Region gmoIntroBriefScreen::GetMapRegion(uint32_t index)
{
    return index < MAP_COUNT ? s_MapRows[index].m_Region : REGION_COUNT;
}

// The comparison is exact, including case, so a level file renamed only in its letter case is not
// found.
uint32_t gmoIntroBriefScreen::FindMapByFileName(const qkString& path)
{
    const std::string name = FileNameOf(path.c_str());
    for (uint32_t i = 0; i < MAP_COUNT; ++i)
    {
        qkString level;
        GetLevelFileName(i, level);
        if (name == level.c_str())
            return i;
    }
    return NO_MAP;
}

uint32_t gmoIntroBriefScreen::FindMapByPath(const qkUniString& path)
{
    return FindMapByFileName(qkToNarrow(path));
}

// The -1 lets the caller test the sign before changing state. Adding a region needs a case here,
// or RETURN stays on the briefing.
int32_t gmoIntroBriefScreen::GetReturnState(uint32_t index)
{
    if (index >= MAP_COUNT)
        return -1;
    switch (s_MapRows[index].m_Region)
    {
    case REGION_MOUNTAIN:
        return 17;
    case REGION_CANYON:
        return 18;
    case REGION_TEMPERATE:
        return 19;
    case REGION_MEDITERRANEAN:
        return 20;
    case REGION_TROPICAL:
        return 21;
    default:
        return -1;
    }
}
