// DemoTown: the small town of --town, laid through the game's road edits and placement commands.
#pragma once

#include <cstdint>

// An avenue from west to east through the map's centre crossed by a street from south to north; houses stand
// along the avenue's north side and the street's west side, workplaces, shops and services mostly along the
// avenue's south side and the street's east side, each facing its road. The buildings are placed by the current
// player through the entity controller's placement command, in a game state that raises no construction site,
// so that the town stands finished; the game state is then set back. Once the town stands, the city's layers
// and the houses' attraction are computed and the job reach is spread along the roads for every culture, as
// the city's scheduler does, so that the saved map holds them.
class DemoTown
{
public:
    struct Placed
    {
        uint32_t m_Roads = 0;
        uint32_t m_Buildings = 0;
        uint32_t m_Linked = 0;
        uint32_t m_Refused = 0;
    };
    // Lays the town and returns what was laid; m_Refused counts the designs missing or the commands refused.
    static Placed Lay();

    struct Districts
    {
        uint32_t m_Count = 0;
        uint32_t m_Owned = 0;
        bool m_Refused = false;
    };
    // Cuts the map into three by three districts through the game's border edit: lines at a third and two
    // thirds of the map's width and height (512 m and 1,024 m on the sample map). The middle district, where the
    // town stands, is the current player's; the eight around it are left to buy. m_Refused when a line was
    // refused or the middle district is not found.
    static Districts LayDistricts();
};
