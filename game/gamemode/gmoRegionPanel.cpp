// gmoRegionPanel: the region panel: each culture's migration trend and the town's tourists.
#include "gmoRegionPanel.h"

#include "genModuleChrono.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "lcDataHandlerL.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "simCity.h"
#include "simCultureManager.h"
#include "simMapManagerModule.h"
#include "simTouristModule.h"

#include <cmath>
#include <cstdio>

namespace {

// Shows per culture a trend arrow with one work or housing mark, and the tourist figures. Init
// looks up the widgets by name and hooks the root's update callback, which feeds game time to
// Tick; Tick and Show lead to Refresh, which reads the simulation afresh and sets the widgets. A
// widget that was not found stays null and is passed over. The two hint buttons share one handler
// that keeps at most one hint open.
const char* const s_RegionOwner = "gmoRegionPanel";
// In the order of the culture index, since Init uses the position here for the widget arrays that
// Refresh indexes by culture.
const char* const s_RegionCultures[6] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
// Indexed by the tourist level, 0 to 6; Refresh checks that range before it reads here.
const char* const s_AttractionWords[7] = {"VERY_VERY_BAD", "VERY_BAD",  "BAD",           "MIDDLE",
                                          "GOOD",          "VERY_GOOD", "VERY_VERY_GOOD"};

// Without a second argument the name is used as it is. Otherwise format must hold exactly one %s,
// which also takes POOR and RICH for the tourist widgets; the result is cut at 95 characters.
qoWidget* FindRegion(const char* format, const char* culture = nullptr)
{
    if (culture == nullptr)
        return gmoFindWidget(format, s_RegionOwner);
    char name[96];
    std::snprintf(name, sizeof(name), format, culture);
    return gmoFindWidget(name, s_RegionOwner);
}

void RegionShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// The fraction is cut off: 12.9 shows as 12. NaN and infinity show as 0, because converting them
// to an integer is undefined.
void RegionNumber(qoWidget* widget, float value)
{
    if (widget == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", std::isfinite(value) ? int32_t(value) : 0);
    widget->SetText(qkToWideString(qkString(text)));
}

void RegionOnUpdate(qoWidget*, bool, bool)
{
    if (gmoRegionPanel* panel = gmoRegionPanel::Get())
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        // Without a clock no time gathers.
        panel->Tick(clock != nullptr ? clock->GetGameFrameTime() : 0);
    }
}

bool RegionOnHint(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoRegionPanel* panel = gmoRegionPanel::Get())
        panel->OnHintButton(widget);
    return true;
}

} // namespace

gmoRegionPanel::gmoRegionPanel()
{
    s_Instance = this;
}

gmoRegionPanel::~gmoRegionPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoRegionPanel::Init()
{
    m_Panel = FindRegion("WID_REGION");
    if (m_Panel != nullptr)
    {
        SetRootId(m_Panel->GetId());
        m_Panel->CreateCallbackTable()->m_OnUpdate = RegionOnUpdate;
    }
    for (int32_t c = 0; c < 6; ++c)
    {
        const char* culture = s_RegionCultures[c];
        // The second index is the Flux value the arrow stands for: 0 leaving, 1 growing, 2
        // flooding. Refresh relies on this when it compares the two.
        m_Arrows[c][0] = FindRegion("WID_CITY_FLUX_DETAIL_ARRAY_%s_BACK", culture);
        m_Arrows[c][1] = FindRegion("WID_CITY_FLUX_DETAIL_ARRAY_%s_NORM", culture);
        m_Arrows[c][2] = FindRegion("WID_CITY_FLUX_DETAIL_ARRAY_%s_BIG", culture);
        // In the work, city and housing pairs, index 0 is the green mark and 1 the red one.
        m_Work[c][0] = FindRegion("WID_CITY_FLUX_DETAIL_%s_TRAVAIL_GREEN", culture);
        m_Work[c][1] = FindRegion("WID_CITY_FLUX_DETAIL_%s_TRAVAIL_RED", culture);
        m_City[c][0] = FindRegion("WID_CITY_FLUX_DETAIL_%s_CITY_GREEN", culture);
        m_City[c][1] = FindRegion("WID_CITY_FLUX_DETAIL_%s_CITY_RED", culture);
        m_Housing[c][0] = FindRegion("WID_CITY_FLUX_DETAIL_%s_HABITATIONS_GREEN", culture);
        m_Housing[c][1] = FindRegion("WID_CITY_FLUX_DETAIL_%s_HABITATIONS_RED", culture);
    }
    const char* const kinds[2] = {"POOR", "RICH"};
    for (int32_t k = 0; k < 2; ++k)
    {
        m_Attraction[k] = FindRegion("WID_CITY_FLUX_TOURISTS_ATTRACT_%s_NUMBER", kinds[k]);
        m_InPlace[k] = FindRegion("WID_CITY_FLUX_TOURISTS_INPLACE_%s_NUMBER", kinds[k]);
        m_FreeBeds[k] = FindRegion("WID_CITY_FLUX_TOURISTS_BED_FREE_%s_NUMBER", kinds[k]);
        m_Waiting[k] = FindRegion("WID_CITY_FLUX_TOURISTS_BED_WAITFOR_%s_NUMBER", kinds[k]);
    }
    m_HintButtons[0] = FindRegion("BUT_OPENCLOSE_WID_REGION_MIGRANT_HINTDETAIL");
    m_HintButtons[1] = FindRegion("BUT_OPENCLOSE_WID_REGION_TOURISM_HINTDETAIL");
    m_Hints[0] = FindRegion("WID_REGION_MIGRANT_HINTDETAIL");
    m_Hints[1] = FindRegion("WID_REGION_TOURISM_HINTDETAIL");
    for (qoWidget* button : m_HintButtons)
        if (button != nullptr)
            button->CreateCallbackTable()->m_OnButtonUp = RegionOnHint;
    // The base Init comes after the root id is set.
    return gmoInterfacePanel::Init();
}

void gmoRegionPanel::Show()
{
    gmoInterfacePanel::Show();
    RegionShown(m_Panel, true);
    // Fills the widgets at once instead of waiting for the next interval in Tick.
    Refresh();
}

bool gmoRegionPanel::IsVisible() const
{
    // The root widget's own visibility decides; m_Shown serves only when the root was not found.
    return m_Panel != nullptr ? m_Panel->IsVisible() : m_Shown;
}

// Does more than Hide: it also hides the map, sets the road colour mode to -1 and display flag 1
// to 0, and closes the hints.
void gmoRegionPanel::Close()
{
    RegionShown(m_Panel, false);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
    simGetBuildingColorHooks().m_SetRoadColorMode(-1);
    simBuildingColor::SetDisplayFlag(1, 0);
    ResetHints();
    Hide();
}

void gmoRegionPanel::ResetHints()
{
    for (int32_t i = 0; i < 2; ++i)
    {
        // State 1 is the released button; OnHintButton reads and sets 2 for the pushed one.
        SetButtonState(m_HintButtons[i], 1);
        RegionShown(m_Hints[i], false);
    }
}

void gmoRegionPanel::OnHintButton(qoWidget* button)
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->HideSubPanels();
    // Read before ResetHints, which puts both buttons back to 1 and would lose the answer. A
    // button that was just released therefore ends with both hints closed.
    const bool pushed = GetButtonState(button) == 2;
    ResetHints();
    for (int32_t i = 0; i < 2 && pushed; ++i)
        if (m_HintButtons[i] == button)
        {
            SetButtonState(button, 2);
            RegionShown(m_Hints[i], true);
        }
}

// Time also gathers while the panel is hidden, and an interval that ends then passes without a
// refresh. The excess over the interval is dropped: at 16 ms a frame the refresh comes on the 32nd
// frame, at 512 ms. Since m_Elapsed starts above the limit, the first call refreshes a visible
// panel at once.
void gmoRegionPanel::Tick(int64_t gameFrameMs)
{
    m_Elapsed += gameFrameMs > 0 ? gameFrameMs : 0;
    if (m_Elapsed <= REFRESH_MS)
        return;
    m_Elapsed = 0;
    if (IsVisible())
        Refresh();
}

// Attraction wins over the samples, and an attracted culture of -1 matches none. With 100 before,
// 95 now is leaving (99.75 < 100), 106 is growing (100.7 > 100), and 96 to 105 is steady. From 0,
// any positive sample is growing.
int32_t gmoRegionPanel::ComputeFlux(float latest, float previous, int32_t culture, int32_t jobAttracted,
                                    int32_t housingAttracted)
{
    if (culture == jobAttracted || culture == housingAttracted)
        return FLUX_FLOODING;
    if (latest * 1.05f < previous)
        return FLUX_LEAVING;
    if (latest * 0.95f > previous)
        return FLUX_GROWING;
    return FLUX_STEADY;
}

void gmoRegionPanel::LastTwoSamples(const float* ring, uint32_t size, uint32_t start, float& latest, float& previous)
{
    latest = 0.0f;
    previous = 0.0f;
    if (ring == nullptr || size == 0)
        return;
    // Adding size - 1 steps back by one without going below 0 in unsigned arithmetic. In a ring of
    // 60, start 0 gives last 59 and before 58; start 1 gives 0 and 59. A ring of one sample gives
    // the same value twice.
    const uint32_t last = (start % size + size - 1) % size;
    const uint32_t before = (last + size - 1) % size;
    latest = std::isfinite(ring[last]) ? ring[last] : 0.0f;
    previous = std::isfinite(ring[before]) ? ring[before] : 0.0f;
}

// Scales tourist counts like the shown population: with 200 citizens displayed as 1000 the factor
// is 5, and 3 tourists show as 15.
float gmoRegionPanel::DisplayFactor(int32_t citizens, int32_t displayed)
{
    // Without citizens the counts are shown as they are.
    return citizens > 0 ? float(displayed) / float(citizens) : 1.0f;
}

void gmoRegionPanel::Refresh()
{
    simCity* city = simCity::Get();
    simCultureManager* cultures = simCultureManager::Get();
    int32_t jobAttracted = -1, housingAttracted = -1;
    const int32_t* balance = nullptr;
    if (cultures != nullptr)
    {
        balance = cultures->ComputeJobBalance();
        jobAttracted = cultures->GetJobAttractedCulture();
        housingAttracted = cultures->GetHousingAttractedCulture();
    }
    for (int32_t c = 0; c < 6; ++c)
    {
        // All six marks are hidden first, so that only the one chosen below remains from this
        // refresh.
        for (qoWidget* widget :
             {m_Work[c][0], m_Work[c][1], m_City[c][0], m_City[c][1], m_Housing[c][0], m_Housing[c][1]})
            RegionShown(widget, false);
        float latest = 0.0f, previous = 0.0f;
        if (city != nullptr)
        {
            // Series 2 is the citizen history, the HISTORY_CITIZENS of gmoPopulationGraphs.
            // Without a city both samples stay 0, which ComputeFlux takes as steady unless the
            // culture is attracted.
            const simService& history = city->GetCultureSeries(2, c);
            LastTwoSamples(history.GetValues().data(), history.GetSize(), history.GetPosition(), latest, previous);
        }
        const int32_t flux = ComputeFlux(latest, previous, c, jobAttracted, housingAttracted);
        // FLUX_STEADY is 4 and equals no arrow index, so a steady culture shows none of the three.
        for (int32_t arrow = 0; arrow < 3; ++arrow)
            RegionShown(m_Arrows[c][arrow], flux == arrow);
        // A flooding culture gets a green mark, work before housing when both draw it. Any other
        // trend, growing included, gets a red one: work when the balance is below 1, housing
        // otherwise. A missing balance counts as 0 and so gives work.
        if (flux == FLUX_FLOODING)
            RegionShown(c == jobAttracted ? m_Work[c][0] : m_Housing[c][0], true);
        else
            RegionShown((balance != nullptr ? balance[c] : 0) < 1 ? m_Work[c][1] : m_Housing[c][1], true);
    }
    const simTouristModule* tourists = simTouristModule::Get();
    // Without the tourist module the tourist widgets keep their last texts.
    if (tourists == nullptr)
        return;
    const int32_t citizens = city != nullptr ? city->GetCitizenCount() : 0;
    const float factor = DisplayFactor(citizens, city != nullptr ? city->ComputeDisplayPopulation(citizens) : citizens);
    qoWidgetManager* widgets = qoWidgetManager::Get();
    const int32_t levels[2] = {tourists->m_PoorLevel, tourists->m_RichLevel};
    // A level outside 0 to 6 leaves the text as it was.
    for (int32_t k = 0; k < 2; ++k)
        if (m_Attraction[k] != nullptr && widgets != nullptr && levels[k] >= 0 && levels[k] <= 6)
        {
            char key[80];
            std::snprintf(key, sizeof(key), "WID_CITY_FLUX_TOURISTS_ATTRACT_RESULT_%s", s_AttractionWords[levels[k]]);
            m_Attraction[k]->SetText(widgets->GetTextTable().GetText(key));
        }
    RegionNumber(m_InPlace[0], float(tourists->m_PoorTourists) * factor);
    RegionNumber(m_InPlace[1], float(tourists->m_RichTourists) * factor);
    RegionNumber(m_FreeBeds[0], float(tourists->m_FreePoorCapacity) * factor);
    RegionNumber(m_FreeBeds[1], float(tourists->m_FreeRichCapacity) * factor);
    RegionNumber(m_Waiting[0], float(tourists->m_UnhousedPoor) * factor);
    RegionNumber(m_Waiting[1], float(tourists->m_UnhousedRich) * factor);
}
