// srdRoadManager: the road network's manager, so far its road parameters, its grid and the sampling of planned
// pieces.
#pragma once

#include "srdRoadGrid.h"
#include "srdRoadParameters.h"

#include <cstdint>

class qkINI;
struct srdRoadSubPiece;

// Holds the road parameters block and the road grid of the network. While it lives its parameters are the
// ones every road uses (srdRoadParameters::GetActive).
class srdRoadManager
{
public:
    srdRoadManager();
    ~srdRoadManager();
    srdRoadManager(const srdRoadManager&) = delete;
    srdRoadManager& operator=(const srdRoadManager&) = delete;

    // The start's settings: the road costs of section "ROAD_PARAMETERS" and the default influence colour
    // ("ROAD_DEFAULT", "InfluenceColor"), from the given settings or, with none, the program's global ones;
    // without settings the defaults stay.
    void ReadSettings(qkINI* settings);

    // Fills the piece's profile with terrain samples every subdivision step (plus the point lift) and thins
    // away the samples that lie on the slope of their neighbours.
    void SampleSubPieceProfile(srdRoadSubPiece& piece) const;

    const srdRoadParameters& GetParameters() const { return m_Parameters; }
    srdRoadParameters& GetParameters() { return m_Parameters; }
    const srdRoadGrid& GetGrid() const { return m_Grid; }
    srdRoadGrid& GetGrid() { return m_Grid; }
    uint32_t GetInfluenceColour() const { return m_InfluenceColour; }

private:
    srdRoadParameters m_Parameters;
    srdRoadGrid m_Grid;
    uint32_t m_InfluenceColour = 0;
};
