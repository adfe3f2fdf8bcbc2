// srdTerrainGround: the terrain controller's height field as the ground of the roads and the forests.
#pragma once

#include "srdRoadGround.h"

// Reads the terrain controller of the moment at every call, so that a map loaded later is the one answered;
// without a terrain controller or its height field the ground is flat at height 0 and holds no sample. It holds
// no carpet positions: the ground carpets' own query has not been offered to the roads yet.
class srdTerrainGround : public srdRoadGround
{
public:
    float GetHeight(float x, float y) const override;
    float GetCellSize() const override;
    float GetHeightScale() const override;
    int32_t GetSamplesX() const override;
    int32_t GetSamplesY() const override;
    uint16_t GetRawHeight(int32_t column, int32_t row) const override;
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override;
    float GetWaterHeight() const override;
    void OnHeightsChanged(int32_t column0, int32_t row0, int32_t column1, int32_t row1) override;
    void GetCarpetPositionsInRect(float xmin, float ymin, float xmax, float ymax,
                                  qkVector<P2f>& positions) const override;
};
