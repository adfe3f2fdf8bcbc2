// gmoConstructionPanelSniffer: the culture sniffer's link from the placement point to the culture house, and
// its detail box shown while the mouse is over the house or a culture widget.
#include "gmoConstructionPanel.h"

#include "qoWidget.h"
#include "qoWidgetCallbacks.h"

namespace {

// Placement mode 11 lays a row of houses along a street: the sniffer shows no link then.
constexpr int32_t s_ModeHousingRow = 11;

} // namespace

// Connects the culture house and the culture widgets to the static handlers below. The widgets
// must already have been looked up, since a null one is skipped here and gets no handler later
// unless this runs again.
void gmoConstructionPanel::InstallSnifferHandlers()
{
    if (m_CultureHouseMain != nullptr)
    {
        qoWidgetCallbacks* callbacks = m_CultureHouseMain->CreateCallbackTable();
        callbacks->m_OnUserDraw = DrawSnifferLink;
        // The handlers find the panel through Get(), so the user value carries nothing.
        callbacks->m_UserData = 0;
        callbacks->m_OnHighlight = OnSnifferHover;
    }
    for (qoWidget* culture : m_CultureLevelWidgets)
        if (culture != nullptr)
            culture->CreateCallbackTable()->m_OnHighlight = OnSnifferHover;
    // The textures are asked for here so that they are there before the house's first draw.
    if (m_Services.m_LoadLinkTextures)
        m_Services.m_LoadLinkTextures();
}

// Makes the placement the script's subject first, then lets the overload without a point do the
// computation. When there is no building to ask about, the six values are set to 0, so the caller
// has defined numbers on both paths. If the subject service is not set, the computation runs
// directly.
void gmoConstructionPanel::ComputeSnifferValues(float (&values)[6], const P3f& point)
{
    if (m_Services.m_SetSnifferSubject && !m_Services.m_SetSnifferSubject(point))
    {
        for (float& value : values)
            value = 0.0f;
        return;
    }
    ComputeSnifferValues(values);
}

// Fills the link for one frame, or returns false when there is nothing to draw: no placement, a
// row of houses, a nonzero frame count or a point that cannot be projected. As a side effect it
// refreshes the panel's culture levels, so those follow the mouse only while the link can be
// drawn.
bool gmoConstructionPanel::MakeSnifferLink(const qoWidget& house, gmoSnifferLink& link)
{
    int32_t mode = -1, frames = 0;
    P3f point;
    if (!m_Services.m_GetPlacementState || !m_Services.m_GetPlacementState(mode, frames, point))
        return false;
    if (mode == s_ModeHousingRow || frames != 0)
        return false;
    float sx = 0.0f, sy = 0.0f;
    if (!m_Services.m_ProjectToScreen || !m_Services.m_ProjectToScreen(point, sx, sy))
        return false;
    const P2f s(sx - 0.5f, sy - 0.5f);
    // The centre of the house widget, moved by half a pixel. A house at x 380 with a width of 39
    // gives 380 + 19.5 + 0.5 = 400.
    const P2f c(house.GetX() + house.GetWidth() * 0.5f + 0.5f, house.GetY() + house.GetHeight() * 0.5f + 0.5f);
    float values[6];
    ComputeSnifferValues(values, point);
    SetCultureLevels(values);
    // The corners run round the band: two along one long side, two back along the other. With s at
    // (100, 200) and c at (400, 300) they are (105, 205), (395, 305), (405, 295) and (95, 195).
    link.m_Corners[0] = P2f(s.x + 5.0f, s.y + 5.0f);
    link.m_Corners[1] = P2f(c.x - 5.0f, c.y + 5.0f);
    link.m_Corners[2] = P2f(c.x + 5.0f, c.y - 5.0f);
    link.m_Corners[3] = P2f(s.x - 5.0f, s.y - 5.0f);
    // The first coordinate grows from the placement point to the house. The inset of 0.05 keeps
    // the outer edge of the picture out of the band.
    link.m_Coordinates[0] = P2f(0.05f, 0.05f);
    link.m_Coordinates[1] = P2f(0.95f, 0.05f);
    link.m_Coordinates[2] = P2f(0.95f, 0.95f);
    link.m_Coordinates[3] = P2f(0.05f, 0.95f);
    // A slight step from the house's own priority, so the two do not share one depth.
    link.m_Depth = house.GetZPriority() - 0.0001f;
    link.m_Culture = DominantCulture(values);
    link.m_Colour = 0xFFFFFFFFu;
    if (link.m_Culture >= 0 && m_Services.m_GetCultureColour)
        link.m_Colour = m_Services.m_GetCultureColour(link.m_Culture);
    return true;
}

// Runs as the house widget's user draw, so the link is computed anew at each draw and nothing is
// kept between frames.
void gmoConstructionPanel::DrawSnifferLink(qoWidget* widget, intptr_t)
{
    gmoConstructionPanel* panel = Get();
    gmoSnifferLink link;
    if (panel == nullptr || widget == nullptr || !panel->MakeSnifferLink(*widget, link))
        return;
    if (panel->m_Services.m_DrawLink)
        panel->m_Services.m_DrawLink(link);
}

// The same handler serves the house and the culture widgets; which one the mouse is over makes no
// difference to the box.
void gmoConstructionPanel::OnSnifferHover(qoWidget*, bool on)
{
    gmoConstructionPanel* panel = Get();
    if (panel != nullptr && panel->m_SnifferHintBox != nullptr)
        panel->m_SnifferHintBox->SetVisibleAndEnable(on);
}
