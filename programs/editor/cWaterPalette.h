// cWaterPalette: the "Water Palette": the game shader set's water settings and the water module in a grid.
#pragma once

#include "CPaletteBase.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

// The grid shows the water settings of the game shader set (perturbation, speed, scale, the colours, the
// Fresnel terms and the opacity) and the properties of the terrain's water module (its reflecting surface
// under "Surface"), editable: the water draws with them from the next frame on.
class cWaterPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 173;
    static constexpr uint32_t s_GridHostId = 1126;

    explicit cWaterPalette(pfDesktopWindow* parent);

    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }

    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
