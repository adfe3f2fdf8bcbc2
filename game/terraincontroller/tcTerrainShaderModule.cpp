// tcTerrainShaderModule: the layer look-ups, the display switches and the rebuild requests of the drawing module.
#include "tcTerrainShaderModule.h"

#include "tcTerrainController.h"

tcTerrainShaderModule::tcTerrainShaderModule(tcTerrainController* controller)
    : wdModuleBase(controller), m_Terrain(controller)
{
}

void tcTerrainShaderModule::RebuildPatches(qkStreamIO* /*stream*/)
{
    ++m_Rebuilds;
    m_Changed = true;
}

void tcTerrainShaderModule::RefreshPatchesInRect(int32_t, int32_t, int32_t, int32_t)
{
    ++m_Refreshes;
    m_Changed = true;
}

void tcTerrainShaderModule::RefreshLayersInRect(int32_t, int32_t, int32_t, int32_t)
{
    ++m_Refreshes;
    m_Changed = true;
}

void tcTerrainShaderModule::RefreshLayersInRectQuiet(int32_t, int32_t, int32_t, int32_t)
{
    ++m_Refreshes;
}

const tcTerrainLayer* tcTerrainShaderModule::FindLayer(int32_t group, int32_t index) const
{
    for (const tcTerrainLayer& layer : m_Layers)
        if (layer.m_Group == group && layer.m_Index == index)
            return &layer;
    return nullptr;
}

const tcTerrainLayer* tcTerrainShaderModule::FindLayerWithMapping(int32_t group, const tcTerrainLayer& like,
                                                                  int32_t mapping) const
{
    for (const tcTerrainLayer& layer : m_Layers)
        if (layer.m_Group == group && layer.m_Mapping == mapping && layer.m_Texture[0] == like.m_Texture[0] &&
            layer.m_Texture[1] == like.m_Texture[1])
            return &layer;
    return nullptr;
}
