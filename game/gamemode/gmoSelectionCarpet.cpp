// gmoSelectionCarpet: the carpet selection panel: the current ground carpet's surface and costs.
#include "gmoSelectionCarpet.h"

#include "gmoFindWidget.h"
#include "lcDataHandlerL.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "simBuildingColor.h"

#include <cstdio>

namespace {

// Turns the carpet manager's selected carpet into a box of figures at the right edge of the
// screen. Init must have found the widgets; Show then highlights the carpet and writes its surface
// and costs, so the figures date from the last Show. A missing carpet, manager or widget only
// skips its own step or gives a zero.
qkUniString CarpetNumber(int32_t value)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", value);
    return qkToWideString(qkString(number));
}

} // namespace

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
    m_Surface = gmoFindWidget("BOX_INT_CARPET_SURFAC", "gmoSelectionCarpet");
    m_Costs = gmoFindWidget("BOX_INT_CARPET_COUTS", "gmoSelectionCarpet");
    return true;
}

void gmoSelectionCarpet::Show(entBase*)
{
    simBuildingColor::SetDisplayFlag(0, 1);
    const scaCarpetManager* carpets = scaCarpetManager::Get();
    scaCarpetSurface* carpet = carpets != nullptr ? carpets->GetSelectedCarpet() : nullptr;
    if (carpet != nullptr)
        simBuildingColor::HighlightCarpet(carpet);
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    // The width is subtracted so that the box ends at the screen's right edge: a box 200 wide on a
    // screen of 1024 starts at 824.
    if (m_Root != nullptr && widgets != nullptr)
        m_Root->SetRelativePosition(widgets->GetScreenWidth() - m_Root->GetWidth(), 50.0f);
    SetShown(m_Root, true);
    // The cast drops the fraction: an area of 259999 shows as 25.
    if (m_Surface != nullptr)
        m_Surface->SetText(CarpetNumber(carpet != nullptr ? int32_t(carpet->GetArea() * 0.0001f) : 0));
    if (m_Costs != nullptr)
        m_Costs->SetText(CarpetNumber(0));
    if (m_Destruction != nullptr)
    {
        qkUniString text =
            widgets != nullptr ? widgets->GetTextTable().GetText("TEXT_DESTRUCTION_COST") : qkUniString();
        // The leading space separates the cost from the localised label.
        text.Append(qkToWideString(qkString(" 0")));
        m_Destruction->SetInfoString(text);
    }
}

void gmoSelectionCarpet::Hide()
{
    SetShown(m_Root, false);
}
