// gmoSelectionRoad: the road selection panel: the selected segment's costs, length, traffic and conversions.
#include "gmoSelectionRoad.h"

#include "lcDataHandlerL.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"

#include <cstdio>

gmoSelectionRoad::gmoSelectionRoad()
{
    s_Instance = this;
}

gmoSelectionRoad::~gmoSelectionRoad()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionRoad::Init()
{
    FindCommon("gmoSelectionRoad", "BOX_INTERFACE_ROAD", "BUT_INT_ROAD_DESTRUCTION", nullptr, nullptr);
    return true;
}

void gmoSelectionRoad::Show(entBase*)
{
    const srdRoadManager* roads = srdRoadManager::Get();
    const srdMeshSegment* segment = roads != nullptr ? roads->GetCurrentSegment() : nullptr;
    const int32_t cost = segment != nullptr ? int32_t(segment->GetDestructionCost()) : 0;
    SetShown(m_Root, true);
    if (m_Destruction == nullptr)
        return;
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    qkUniString text = widgets != nullptr ? widgets->GetTextTable().GetText("TEXT_DESTRUCTION_COST") : qkUniString();
    char number[24];
    std::snprintf(number, sizeof(number), " %d", cost);
    text.Append(qkToWideString(qkString(number)));
    m_Destruction->SetInfoString(text);
}

void gmoSelectionRoad::Hide()
{
    SetShown(m_Root, false);
}
