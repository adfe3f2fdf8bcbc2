// gmoSelectionHotel: the hotel selection panel: a hotel's guests, accepted cultures, budget and energy.
#include "gmoSelectionHotel.h"

#include "entHotel.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoHotelAttractivityDetail.h"
#include "gmoInterfacePanel.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetProgressBar.h"
#include "simCultureFormulas.h"
#include "simTransmitterHotel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Fills the hotel panel from the selected hotel and runs its attractivity preview. Init looks the
// widgets up by name and hooks their callbacks, plain functions that reach the panel through
// Get(). Refresh rewrites the widgets from m_Entity, and the hover and click handlers share
// m_Locked with it. While the lock is set the culture buttons have no highlight callback, so the
// box stays until a click, a guest hover, Show(nullptr), or a Refresh that finds it hidden puts
// the callbacks back.
const char* const s_HotelOwner = "gmoSelectionHotel";
// The place in this table is the culture number used for GetCultureCount, m_CultureRooms, the
// formula and the buttons' user value, so the order can't be changed here alone.
const char* const s_HotelCultures[gmoSelectionHotel::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                       "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_HotelPositions[gmoSelectionHotel::ACCEPTED_POSITIONS] = {"RIGHT", "CENTER", "LEFT"};

// Index 0 asks for the bare name, the template's own; a higher one is appended, so
// "BOX_INT_HOTEL_CASE_TOURISTE_SUIT" with 3 ends in "SUIT3". Init uses the same k to clone a case
// and to look up its icons.
qoWidget* FindHotelWidget(const std::string& name, int32_t index)
{
    return gmoFindWidget((index > 0 ? name + std::to_string(index) : name).c_str(), s_HotelOwner);
}

void OnHotelCultureHighlight(qoWidget* widget, bool on)
{
    if (gmoSelectionHotel* panel = gmoSelectionHotel::Get())
        panel->OnCultureHover(widget, on);
}

bool OnHotelCultureButtonUp(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoSelectionHotel* panel = gmoSelectionHotel::Get())
        panel->OnCultureClick(widget);
    return true;
}

void OnGuestHighlight(qoWidget*, bool)
{
    if (gmoSelectionHotel* panel = gmoSelectionHotel::Get())
        panel->OnGuestHover();
}

// The tourists' satisfaction for the culture with the hotel as the formulas' subject.
float HotelAttractivity(entBase* hotel, int32_t culture)
{
    // The formula takes only the culture, so the hotel has to be made the subject before the call.
    if (entBuilding* subject = dynamic_cast<entBuilding*>(hotel))
        subject->SetAsCurrentSubject();
    return ComputeHotelCultureAttraction(culture);
}

} // namespace

gmoSelectionHotel::gmoSelectionHotel()
{
    s_Instance = this;
}

gmoSelectionHotel::~gmoSelectionHotel()
{
    // Cleared only while it still points here, so destroying an older panel doesn't unregister a
    // newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionHotel::Init()
{
    FindCommon(s_HotelOwner, "BOX_INTERFACE_HOTEL", "BUT_INT_HOTEL_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_HOT_HINTDETAIL", "WID_INTERF_FLOT_HOT_HINTDETAIL");
    FindTitle("BOX_INT_HOTEL_TEXT_TITLE");
    qoWidget* model = gmoFindWidget("BOX_INT_HOTEL_CASE_HABITANT01", s_HotelOwner);
    // Without the template the loop doesn't run and the cases stay null; the rest of Init still
    // goes on.
    for (int32_t k = 0; k < CASE_COUNT && model != nullptr; ++k)
    {
        if (k == 0)
            m_Cases[k] = model;
        else if (model->GetParent() != nullptr)
        {
            // As the house's cases: two rows of five sharing one pixel of border.
            m_Cases[k] = gmoCloneWidgetTree(model, model->GetParent(), k);
            // Case 7 falls in column 2 (7 % 5) of row 1 (7 / 5): with a template 40 wide it sits 2
            // * 39 = 78 to the right of the template and one height less a pixel below it.
            if (m_Cases[k] != nullptr)
                m_Cases[k]->SetPositionAndUpdate(model->GetX() + float(k % 5) * (model->GetWidth() - 1.0f),
                                                 model->GetY() + float(k / 5) * (model->GetHeight() - 1.0f));
        }
        // Looked up after the cloning, since the icons of case k above 0 only come into being with
        // its clone.
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            m_Tourists[k][c] = FindHotelWidget(std::string("BOX_INT_HOTEL_CASE_TOURISTE_") + s_HotelCultures[c], k);
        if (m_Cases[k] != nullptr)
            m_Cases[k]->CreateCallbackTable()->m_OnHighlight = OnGuestHighlight;
    }
    const char* const budget[3] = {"BOX_INT_HOTEL_BUDGET_TAXES", "BOX_INT_HOTEL_BUDGET_COUTS",
                                   "BOX_INT_HOTEL_BUDGET_TOTAL"};
    for (int32_t i = 0; i < 3; ++i)
        m_Budget[i] = gmoFindWidget(budget[i], s_HotelOwner);
    m_Electricity = gmoFindWidget("BOX_INT_HOTEL_ELECTRICITY", s_HotelOwner);
    m_Waste = gmoFindWidget("BOX_INT_HOTEL_WASTE", s_HotelOwner);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        const std::string word = s_HotelCultures[c];
        m_Gauges[c] = FindHotelWidget("PRO_INT_HOTEL_ATTRAC_CULT_" + word + "_JAUGE", 0);
        m_GaugeBacks[c] = FindHotelWidget("BOX_INT_HOTEL_ATTRAC_CULT_" + word + "_JAUGE_BACK", 0);
        m_Buttons[c] = FindHotelWidget("BUT_INT_HOTEL_ATTRAC_CULT_" + word + "_ICO", 0);
        m_Refused[c] = FindHotelWidget("BOX_INT_HOTEL_ATTRAC_NOT_CULT_" + word + "_ICO", 0);
        // The culture number travels on the button: the hover and click handlers read it back to
        // know which culture to detail.
        gmoUserValue::SetNumber(m_Buttons[c], c);
        if (m_Buttons[c] != nullptr)
            m_Buttons[c]->CreateCallbackTable()->m_OnButtonUp = OnHotelCultureButtonUp;
    }
    m_AttractivityBox = gmoFindWidget("BOX_INTERFACE_HOTEL_ATTRACTIVITE", s_HotelOwner);
    m_Detail = std::make_unique<gmoHotelAttractivityDetail>();
    m_Detail->Init();
    m_Locked = false;
    // Must follow the loop that fills m_Buttons, which it walks to set the callbacks.
    SetCultureHover(true);
    SetShown(m_AttractivityBox, false);
    for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            m_Accepted[p][c] = FindHotelWidget(
                std::string("BOX_INT_HOTEL_3CULTURES_ICO_") + s_HotelPositions[p] + "_" + s_HotelCultures[c], 0);
    return true;
}

void gmoSelectionHotel::Release()
{
    // Here the widget pointers are only dropped, while m_Detail is owned and destroyed. A culture
    // click arriving afterwards stops at the null m_AttractivityBox.
    gmoSelectionPanel::Release();
    for (int32_t k = 0; k < CASE_COUNT; ++k)
    {
        m_Cases[k] = nullptr;
        for (qoWidget*& tourist : m_Tourists[k])
            tourist = nullptr;
    }
    for (auto& position : m_Accepted)
        for (qoWidget*& icon : position)
            icon = nullptr;
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        m_Gauges[c] = m_GaugeBacks[c] = m_Buttons[c] = m_Refused[c] = nullptr;
    for (qoWidget*& text : m_Budget)
        text = nullptr;
    m_Electricity = m_Waste = m_AttractivityBox = nullptr;
    m_Detail.reset();
    m_Locked = false;
}

// The lock works by taking the callback away: with it gone, the mouse leaving the button no longer
// reaches OnCultureHover, which would hide the box.
void gmoSelectionHotel::SetCultureHover(bool on)
{
    for (qoWidget* button : m_Buttons)
        if (button != nullptr)
            button->CreateCallbackTable()->m_OnHighlight = on ? OnHotelCultureHighlight : nullptr;
}

void gmoSelectionHotel::ReleaseCultureButtons()
{
    for (qoWidget* button : m_Buttons)
        gmoInterfacePanel::SetButtonState(button, 1);
}

void gmoSelectionHotel::OnCultureHover(qoWidget* button, bool entering)
{
    ResetHint();
    // All buttons go back to state 1 before the entered one gets state 2, so moving from one
    // button to the next never leaves two marked.
    ReleaseCultureButtons();
    if (entering)
        gmoInterfacePanel::SetButtonState(button, 2);
    SetShown(m_AttractivityBox, entering);
    int32_t culture = -1;
    // Leaving a button only hides the box; the detail keeps its last content until the next fill.
    if (entering && gmoUserValue::GetNumber(button, culture) && m_Detail != nullptr)
        m_Detail->Fill(m_Entity, culture);
}

void gmoSelectionHotel::OnCultureClick(qoWidget* button)
{
    // While locked, a click on any culture button closes the box, even on a culture other than the
    // one shown. Switching culture therefore takes a click to unlock, then a new hover or click.
    if (m_AttractivityBox == nullptr)
        return;
    // As the house panel's: the click toggles the lock, the hover having shown the box already.
    if (m_Locked)
    {
        m_Locked = false;
        SetShown(m_AttractivityBox, false);
        SetCultureHover(true);
        return;
    }
    m_Locked = true;
    SetShown(m_AttractivityBox, true);
    gmoInterfacePanel::SetButtonState(button, 2);
    int32_t culture = -1;
    if (gmoUserValue::GetNumber(button, culture) && m_Detail != nullptr)
        m_Detail->Fill(m_Entity, culture);
    SetCultureHover(false);
}

// Runs on entering and on leaving a case alike, as the callback drops the flag, and it ends a lock
// as well as a preview.
void gmoSelectionHotel::OnGuestHover()
{
    ReleaseCultureButtons();
    SetShown(m_AttractivityBox, false);
    m_Locked = false;
    SetCultureHover(true);
    ResetHint();
}

void gmoSelectionHotel::FillGauges(const proPrototype* prototype)
{
    // A hotel without a prototype or transmitter has every culture shown as refused.
    const simTransmitterHotel* rooms = prototype != nullptr ? prototype->m_TransmitterHotel : nullptr;
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        const bool accepted = rooms != nullptr && rooms->m_CultureRooms[c] > 0;
        SetShown(m_Gauges[c], accepted);
        SetShown(m_GaugeBacks[c], accepted);
        SetShown(m_Buttons[c], accepted);
        SetShown(m_Refused[c], !accepted);
        auto* gauge = dynamic_cast<qoWidgetProgressBar*>(m_Gauges[c]);
        if (gauge == nullptr)
            continue;
        const float value = (s_Formula != nullptr ? s_Formula : HotelAttractivity)(m_Entity, c);
        // Finiteness is tested first because std::clamp hands a NaN back unchanged. So 130 gives
        // 100 and -5 gives 0, but an infinite value gives 0 too, not 100.
        gauge->SetMinMax(std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f, 0.0f, 100.0f);
    }
}

void gmoSelectionHotel::Show(entBase* entity)
{
    ShowBuilding(entity, false);
    if (entity == nullptr)
    {
        // Ends the lock along with the panel, so the next hotel opens with the hover working and
        // no box left over.
        SetShown(m_AttractivityBox, false);
        m_Locked = false;
        SetCultureHover(true);
    }
}

void gmoSelectionHotel::Refresh()
{
    const entHotel* hotel = dynamic_cast<const entHotel*>(m_Entity);
    if (hotel == nullptr)
        return;
    // The box can be hidden without passing through the handlers. A lock left set would then keep
    // the hover off with nothing on screen, so it is dropped; a visible locked box keeps its lock
    // through the refresh.
    if (m_AttractivityBox == nullptr || !m_AttractivityBox->IsVisible())
    {
        m_Locked = false;
        SetCultureHover(true);
    }
    ReleaseCultureButtons();
    FillTitle(0);
    // One case a guest, cultures in order, while fewer than ten are used; the rest hidden.
    int32_t used = 0;
    // With 3 guests of culture 0 and 9 of culture 2, cases 0 to 2 go to the first and 3 to 9 to
    // the second, whose last two guests get no case.
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        for (int32_t g = 0; g < hotel->GetCultureCount(c) && used < CASE_COUNT; ++g, ++used)
        {
            SetShown(m_Cases[used], true);
            for (int32_t other = 0; other < CULTURE_COUNT; ++other)
                SetShown(m_Tourists[used][other], other == c);
        }
    for (int32_t k = used; k < CASE_COUNT; ++k)
        SetShown(m_Cases[k], false);
    // The cultures it has rooms for, in culture order, from the right.
    for (auto& position : m_Accepted)
        for (qoWidget* icon : position)
            SetShown(icon, false);
    const proPrototype* prototype = hotel->GetPrototype();
    const simTransmitterHotel* rooms = prototype != nullptr ? prototype->m_TransmitterHotel : nullptr;
    int32_t position = 0;
    // A hotel with rooms for cultures 1 and 4 shows 1 on the right and 4 in the centre, the left
    // staying empty; a fourth accepted culture isn't shown.
    for (int32_t c = 0; c < CULTURE_COUNT && rooms != nullptr && position < ACCEPTED_POSITIONS; ++c)
        if (rooms->m_CultureRooms[c] > 0)
            SetShown(m_Accepted[position++][c], true);
    // Budget: the guests' income, the upkeep, the balance; energy by the guests.
    int32_t total = 0, housing = 0, job = 0, activity = 0, upkeep = 0;
    entBase::ComputeIncome(m_Entity, total, housing, job, activity);
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_Budget[0], double(total));
    gmoSetMoneyText(m_Budget[1], -double(upkeep));
    // An income of 500 and an upkeep of 120 show as 500, -120 and 380. Converting before
    // subtracting keeps the balance clear of integer overflow.
    gmoSetMoneyText(m_Budget[2], double(total) - double(upkeep));
    // Counted anew because used stops at ten cases, while the energy has to cover every guest.
    int32_t guests = 0;
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        guests += hotel->GetCultureCount(c);
    FillEnergy(m_Electricity, m_Waste, guests);
    FillGauges(prototype);
    ApplyHint();
}
