// gmoSatisfactionDetail: the satisfaction of one inhabitant of a house, factor by factor.
#include "gmoSatisfactionDetail.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "gmoInterfacePanel.h"
#include "qoWidget.h"
#include "simCitoyen.h"

gmoSatisfactionDetail::gmoSatisfactionDetail()
{
    m_Prefix = "BOX_INT_HABITAT_SATISF_";
    m_Owner = "gmoSatisfactionDetail";
    // The Low Life title keeps the two underscores of its name.
    static const char* const titles[CULTURES] = {
        "BOX_INT_HABITAT_SATISF_TITLE_SUIT_ICO",   "BOX_INT_HABITAT_SATISF_TITLE_PREPPY_ICO",
        "BOX_INT_HABITAT_SATISF_TITLE_ALLAM_ICO",  "BOX_INT_HABITAT_SATISF__TITLE_LOWLIFE_ICO",
        "BOX_INT_HABITAT_SATISF_TITLE_FRINGE_ICO", "BOX_INT_HABITAT_SATISF_TITLE_BOBO_ICO"};
    for (int32_t c = 0; c < CULTURES; ++c)
        m_Titles[c] = titles[c];
}

bool gmoSatisfactionDetail::Init()
{
    m_Root = gmoFindWidget("BOX_INTERFACE_HABITATION_SATISFACTION", m_Owner);
    gmoAttractivityDetail::Init();
    m_HintButton = gmoFindWidget("BUT_OPENCLOSE_WID_INTERF_FLOT_RES_SATIS_HINTDETAIL", m_Owner);
    m_HintWindow = gmoFindWidget("WID_INTERF_FLOT_RES_SATIS_HINTDETAIL", m_Owner);
    return true;
}

void gmoSatisfactionDetail::Fill(entBase* house, const simCitoyen& citizen)
{
    const int32_t culture = citizen.GetCulture();
    gmoAttractivityDetail::Fill(house, culture);
    if (culture < 0 || culture >= CULTURES)
        return;
    // The work row: the inhabitant's own job satisfaction, over no culture demand.
    ShowRow(0, 0, BubbleCount(GetValues().m_JobSatisfaction(citizen), false));
}

void gmoSatisfactionDetail::SetShown(bool on)
{
    if (m_Root != nullptr)
        m_Root->SetVisibleAndEnable(on);
}

void gmoSatisfactionDetail::Hide()
{
    SetShown(false);
    if (m_HintWindow != nullptr)
        m_HintWindow->SetVisibleAndEnable(false);
    gmoInterfacePanel::SetButtonState(m_HintButton, 1);
}
