// srdRoadManager: the road network module (slot 7 of the simulation controller), so far its road parameters,
// its grid and the sampling of planned pieces.
#pragma once

#include "srdRoadGrid.h"
#include "srdRoadParameters.h"
#include "wdModuleBase.h"

#include <cstdint>

class qkINI;
struct srdRoadSubPiece;

// The road network's module, made by the simulation controller in its slot 7. It holds the road parameters block
// and the road grid of the network; while it lives its parameters are the ones every road uses
// (srdRoadParameters::GetActive). Its Render runs only through the world's road layer (RenderRoadModule), never
// in the controller's own render. The one instance is published through a global pointer while it lives.
class srdRoadManager : public wdModuleBase
{
public:
    // Without a controller (the road tests) the manager stands alone and registers nowhere.
    explicit srdRoadManager(wdControllerBase* controller = nullptr);
    ~srdRoadManager() override;
    srdRoadManager(const srdRoadManager&) = delete;
    srdRoadManager& operator=(const srdRoadManager&) = delete;

    // The published instance, or null.
    static srdRoadManager* Get();

    const char* GetName() override { return "srdRoadManager"; }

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
