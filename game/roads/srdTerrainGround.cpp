// srdTerrainGround: the terrain controller's height field as the ground of the roads and the forests.
#include "srdTerrainGround.h"

#include "tcHeightField.h"
#include "tcTerrainController.h"

namespace {

// The terrain's height field, or null; with the field, the samples that lie inside it.
tcHeightField* Field(int32_t column = 0, int32_t row = 0)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    tcHeightField* field = terrain != nullptr ? terrain->GetHeightField() : nullptr;
    // Both limits are exclusive: in a field 5 samples wide, columns 0 to 4 pass and 5 gives null.
    // The default position 0, 0 asks only whether there is a field with at least one sample.
    if (field == nullptr || column < 0 || row < 0 || uint32_t(column) >= field->GetHeights().GetWidth() ||
        uint32_t(row) >= field->GetHeights().GetHeight())
        return nullptr;
    return field;
}

} // namespace

float srdTerrainGround::GetHeight(float x, float y) const
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    // The field is tested as well as the controller, so a terrain that has no field yet answers
    // the flat height 0.
    return terrain != nullptr && terrain->GetHeightField() != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}

float srdTerrainGround::GetCellSize() const
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    // This depends on the controller alone: a terrain without a field still gives its own cell
    // size while both sample counts are 0.
    return terrain != nullptr ? terrain->GetDimensions().m_CellSize : 800.0f;
}

float srdTerrainGround::GetHeightScale() const
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetDimensions().m_HeightScale : 1.0f;
}

int32_t srdTerrainGround::GetSamplesX() const
{
    const tcHeightField* field = Field();
    return field != nullptr ? int32_t(field->GetHeights().GetWidth()) : 0;
}

int32_t srdTerrainGround::GetSamplesY() const
{
    const tcHeightField* field = Field();
    return field != nullptr ? int32_t(field->GetHeights().GetHeight()) : 0;
}

uint16_t srdTerrainGround::GetRawHeight(int32_t column, int32_t row) const
{
    const tcHeightField* field = Field(column, row);
    // An outside position gives 0, just as a sample of raw height 0 does; a caller that must tell
    // them apart compares with GetSamplesX and GetSamplesY first.
    return field != nullptr ? field->GetHeights().At(uint32_t(column), uint32_t(row)) : 0;
}

void srdTerrainGround::SetRawHeight(int32_t column, int32_t row, uint16_t raw)
{
    // A write outside the field is dropped silently. A write inside only stores the sample; the
    // terrain hears of it through OnHeightsChanged.
    if (tcHeightField* field = Field(column, row))
        field->GetHeights().At(uint32_t(column), uint32_t(row)) = raw;
}

float srdTerrainGround::GetWaterHeight() const
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetWaterHeight() : 0.0f;
}

void srdTerrainGround::OnHeightsChanged(int32_t column0, int32_t row0, int32_t column1, int32_t row1)
{
    // Field() without a position checks that samples exist, not that the rectangle lies among
    // them; the corners are passed on unclipped.
    if (tcTerrainController* terrain = tcTerrainController::Get(); terrain != nullptr && Field() != nullptr)
        terrain->OnHeightsChanged(column0, row0, column1, row1, false);
}

void srdTerrainGround::GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const {}
