// scaCarpetParameters: the carpet parameters of CarpetParameters.ini and the atlas layout.
#pragma once

#include "P2f.h"
#include "qkVector.h"
#include "scaCarpet.h"

class proPrototype;
class qkINI;

// The atlas tiles' texture origins and size, the texture repeat, the prototypes that automatic carpets are
// dressed with, and the area and timer limits of automatic and manual carpets.
struct scaCarpetParameters
{
    scaCarpetParameters();
    // Empties the automatic prototypes, reads [CARPETPARAMETERS], then [AUTOCARPET_PROTO] "Proto%d" from 0
    // while present, keeping the names that find a prototype.
    void Load(qkINI& ini);

    P2f m_TileOrigins[scaCARPET_TILE_COUNT];
    float m_TextureWorldSize = scaCARPET_TEXTURE_WORLD_SIZE;
    P2f m_TileSize;
    qkVector<proPrototype*> m_AutoPrototypes;
    float m_MinAutoCarpetArea = 200.0f;
    float m_MaxAutoCarpetArea = 6400.0f;
    float m_MinManualCarpetArea = 200.0f;
    float m_MaxManualCarpetArea = 6400.0f;
    float m_TimerUpdateAutoCarpet = 30.0f;
    float m_MinTimeBetweenAutoCarpet = 1.0f;
};

// The dressing of one ground type: the prototypes of its "Proto%d" keys (null for a name that finds none),
// its 6 x 6 tile grid, row-major, and its spacing.
struct scaCarpetDressing
{
    static constexpr uint32_t GRID_SIDE = 6;

    qkVector<proPrototype*> m_Prototypes;
    int32_t m_Grid[GRID_SIDE][GRID_SIDE] = {};
    float m_Spacing = 1000.0f;
};

// A pending automatic-carpet seed, also its 12-byte form in a situation: a point and the seconds left.
struct scaCarpetSeed
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Timer = 0.0f;
};
static_assert(sizeof(scaCarpetSeed) == 12, "a seed is saved as its three floats");
