// DemoForest: the forest of --forest: the sample tree designs' graphics standing in the sector graph.
#pragma once

#include <cstdint>

// Plants trees of the sample tree designs on a disc around the map's centre, each the sector graphic that the
// design's graphic loader makes (a tree node of the prototype controller's trees) on the ground, inserted in
// the sector graph's quad tree, once the forest set 0 gives the trees their composite and default trees. The
// near trees draw in full detail, the far ones as billboards, and they cast shadows.
class DemoForest
{
public:
    struct Planted
    {
        uint32_t m_Trees = 0;
        uint32_t m_Refused = 0;
        uint32_t m_Models = 0;
    };
    // The disc's radius in world units (centimetres).
    static constexpr float RADIUS = 60000.0f;
    static Planted Plant(uint32_t count);
};
