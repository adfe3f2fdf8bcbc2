// cWaterPalette: the shader set's water settings and the terrain water module's properties in the palette's grid.
#include "cWaterPalette.h"

#include "qpIterator.h"
#include "shdQKLoader.h"
#include "shdQKSettings.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"

namespace {

// The hidden static 1126 of the palette's template.
constexpr qxtpRect s_GridHost{7, 7, 233, 393};

} // namespace

cWaterPalette::cWaterPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Water Palette", parent)
{
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

void cWaterPalette::ShowProperties()
{
    m_Grid.Clear();
    m_Merger.Clear();
    m_Merger.AddIterator(GetShdQKLoader().GetSettings().m_Water.GetIterator());
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (tcWaterModule* water = terrain != nullptr ? terrain->GetWaterModule() : nullptr)
        m_Merger.AddIterator(water->GetIterator());
    // The two objects share no property: the grid shows the whole merged tree, each row bound to its object.
    qpIterator merged;
    m_Merger.GetUnionIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}
