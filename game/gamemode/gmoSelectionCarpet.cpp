// gmoSelectionCarpet: the carpet selection panel: the current ground carpet's surface and costs.
#include "gmoSelectionCarpet.h"

#include "lcDataHandlerL.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "scaCarpetManager.h"
#include "simBuildingColor.h"

#include <cstdio>

gmoSelectionCarpet::gmoSelectionCarpet()
{
    s_Instance = this;
}

gmoSelectionCarpet::~gmoSelectionCarpet()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionCarpet::Init()
{
    FindCommon("gmoSelectionCarpet", "BOX_INTERFACE_CARPET", "BUT_INT_CARPET_DESTRUCTION", nullptr, nullptr);
    return true;
}

void gmoSelectionCarpet::Show(entBase*)
{
    simBuildingColor::SetDisplayFlag(0, 1);
    if (const scaCarpetManager* carpets = scaCarpetManager::Get(); carpets != nullptr)
        if (scaCarpetSurface* carpet = carpets->GetSelectedCarpet())
            simBuildingColor::HighlightCarpet(carpet);
    const int32_t cost = 0;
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

void gmoSelectionCarpet::Hide()
{
    SetShown(m_Root, false);
}
