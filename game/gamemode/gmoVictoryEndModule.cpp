// gmoVictoryEndModule: the victory and end screen: the medal won, three tabs of figures, the way back.
#include "gmoVictoryEndModule.h"

#include "entBase.h"
#include "entManager.h"
#include "entStanding.h"
#include "genCameraModule.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoGraphColors.h"
#include "gmoInterfacePanel.h"
#include "ovwMediaReportPanelModule.h"
#include "qgEngineDx.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "simCity.h"
#include "simMediaReportManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringEntity.h"
#include "simScoringHooks.h"
#include "uniUnitHooks.h"
#include "wdMessageCodes.h"
#include "wdSoundHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const s_EndOwner = "gmoVictoryEndModule";
// The four panels that Show and OnTab hide together. There are only three buttons, because the
// population tab uses two of them, its background and its graph.
const char* const s_Tabs[4] = {"WID_END_INFO_POPU_FOND", "WID_END_INFO_POGNON_FOND", "WID_END_INFO_BATIMENT_FOND",
                               "WID_END_INFO_POPU_GRAPH"};
const char* const s_TabButtons[3] = {"BUT_END_BATIMENTS_GRAPH", "BUT_END_POPU_GRAPH", "BUT_END_POGNON_GRAPH"};
// The position in this list is the culture number used as the column of m_Buildings and of the
// counts, so reordering the names would put the figures under the wrong culture.
const char* const s_CultureWords[6] = {"NB_SUITS", "NB_PREPPY", "NB_ALLAM", "NB_LOWLIFE", "NB_FRINGE", "NB_BOBOS"};
// One format per row of m_Buildings, in row order; the first %s takes the common prefix and the
// second the culture's word.
const char* const s_RowFormats[3] = {"%sRESIDENCE_%s", "%sTRAVAIL_%s", "%sLOISIR_%s"};
const char* const s_Medals[3] = {"..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\DEBRIEF\\DEBRIEF_MEDAL-CUIVRE.PNG",
                                 "..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\DEBRIEF\\DEBRIEF_MEDAL-SILVER.PNG",
                                 "..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\DEBRIEF\\DEBRIEF_MEDAL-GOLD.PNG"};
// The order in which the cultures are stacked, the bottom one first.
const int32_t s_StackOrder[6] = {3, 4, 2, 5, 0, 1};
// The service kind of the leisure buildings (entertainment).
constexpr uint32_t LEISURE_KIND = 4;

void EndShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void EndNumber(qoWidget* widget, int32_t value)
{
    if (widget == nullptr)
        return;
    // Room enough for any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    widget->SetText(qkToWideString(qkString(text)));
}

// Shows the background again at each draw of the root.
void EndOnDrawRoot(qoWidget*)
{
    EndShown(gmoFindWidget("WID_END_BACKGROUND", s_EndOwner), true);
}

// The callback tables take plain functions, so this one and those below reach the screen through
// its instance and do nothing once it is gone.
void EndOnDrawPopulation(qoWidget*, intptr_t)
{
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->DrawPopulation();
}

void EndOnDrawMoney(qoWidget*, intptr_t)
{
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->DrawMoney();
}

bool EndOnTab(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->OnTab(widget);
    return true;
}

bool EndOnQuit(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->OnQuit();
    return true;
}

// The selection module's developer keys end the game: a code of 0 or more is a victory with that medal.
void EndOnEndGame(int32_t code, const char*)
{
    if (gmoVictoryEndModule* screen = gmoVictoryEndModule::Get())
        screen->SetOutcome(code >= 0, code);
}

} // namespace

gmoVictoryEndModule::gmoVictoryEndModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
    // The hook is set at construction, not in Show, so that the outcome can be recorded before the
    // screen appears; Show then reads the result and the medal.
    uniGetUnitHooks().m_EndGame = EndOnEndGame;
}

gmoVictoryEndModule::~gmoVictoryEndModule()
{
    // The hook and the instance are released only by the screen still registered, so that
    // destroying an older one does not cut off its successor.
    if (s_Instance == this)
    {
        uniGetUnitHooks().m_EndGame = nullptr;
        s_Instance = nullptr;
    }
}

qoWidget* gmoVictoryEndModule::Find(const char* name) const
{
    return gmoFindWidget(name, s_EndOwner);
}

bool gmoVictoryEndModule::InitScreen()
{
    if (qoWidget* root = FindRoot("WID_END"))
        root->CreateCallbackTable()->m_OnDraw = EndOnDrawRoot;
    if (qoWidget* quit = Find("BUT_END_QUIT"))
        quit->CreateCallbackTable()->m_OnButtonUp = EndOnQuit;
    // The three buttons share one handler; OnTab recognises which was pressed by comparing
    // widgets.
    for (const char* name : s_TabButtons)
        if (qoWidget* button = Find(name))
            button->CreateCallbackTable()->m_OnButtonUp = EndOnTab;
    if (qoWidget* graph = Find("WID_END_INFO_POPU_GRAPH"))
        graph->CreateCallbackTable()->m_OnUserDraw = EndOnDrawPopulation;
    if (qoWidget* graph = Find("WID_END_INFO_POGNON_GRAPH"))
        graph->CreateCallbackTable()->m_OnUserDraw = EndOnDrawMoney;
    m_PopulationMax = Find("WID_END_INFO_POPU_GRAPH_MAX");
    m_MoneyMax = Find("WID_END_INFO_POGNON_GRAPH_MAX");
    m_Scores[0] = Find("WID_END_POGNON_SCORE_GLOBAL");
    m_Scores[1] = Find("WID_END_BATIMENT_SCORE_GLOBAL");
    m_Scores[2] = Find("WID_END_POPU_SCORE_GLOBAL");
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t culture = 0; culture < 6; ++culture)
        {
            char name[96];
            // Row 0 with culture 0 gives WID_END_INFO_BATIMENT_RESIDENCE_NB_SUITS. A name that is
            // not found leaves a null entry, which EndNumber skips.
            std::snprintf(name, sizeof(name), s_RowFormats[row], "WID_END_INFO_BATIMENT_", s_CultureWords[culture]);
            m_Buildings[row][culture] = Find(name);
        }
    m_VictoryOnly[0] = m_VictoryOnly[1] = Find("WID_END_INFO_POPU_GRAPH");
    return true;
}

void gmoVictoryEndModule::Show()
{
    gmoScreenModule::Show();
    if (ovwMediaReportPanelModule* media = ovwMediaReportPanelModule::Get())
    {
        // The film is stopped and both lists are emptied before the panel is hidden, so that no
        // report of the finished game goes on behind the end screen.
        media->StopFilm();
        if (qoWidgetListBox* titles = media->GetTitleList())
            titles->Reset();
        if (qoWidgetListBox* text = media->GetDetailText())
            text->Reset();
        media->HidePanel();
        // The report's window itself goes too: the lower interface showed it in the game, and nothing else hides
        // it before the end screen, which it would otherwise cover.
        EndShown(Find("MEDIAREPORT_BACK"), false);
    }
    if (simMediaReportManager* reports = simMediaReportManager::Get())
        reports->EndCurrent();
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->HideSubPanels();
    if (genCameraModule* camera = genCameraModule::Get())
        camera->SetCameraType(6, true);
    // All three buttons are released, in keeping with the tabs hidden below: the screen opens with
    // none chosen.
    for (const char* name : s_TabButtons)
        gmoInterfacePanel::SetButtonState(Find(name), 1);
    qoWidget* titles[2] = {Find("WID_END_MEDAILLE_TITLE_GAUCHE"), Find("WID_END_MEDAILLE_TITLE_DROITE")};
    // The overlay's graphics name a picture file by its file name. A medal outside 0 to 2 has no picture, so
    // that no medal of an earlier game stays on the titles.
    const char* picture = MedalPicture(m_Medal);
    for (qoWidget* title : titles)
        if (title != nullptr && picture != nullptr)
            title->SetTexture(qkString(std::strrchr(picture, '\\') + 1), 0);
        else if (title != nullptr)
            title->MakeTextureState(0)->SetGraphic(qoGraphicObject::s_None);
    // The titles carry the medal, so they are shown only after a victory; after a defeat they are
    // hidden whatever picture they were given.
    for (qoWidget* title : titles)
        EndShown(title, m_Won);
    for (qoWidget* widget : m_VictoryOnly)
        EndShown(widget, m_Won);
    // This has to follow the victory widgets above: the population graph is in both lists, and
    // hiding it last leaves the screen without an open tab even after a win.
    for (const char* tab : s_Tabs)
        EndShown(Find(tab), false);
    // The buildings are counted once, when the screen is shown. The two graphs, by contrast, are
    // rebuilt at each of their draws.
    int32_t counts[3][6] = {};
    CountBuildings(ListTownBuildings(), counts);
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t culture = 0; culture < 6; ++culture)
            EndNumber(m_Buildings[row][culture], counts[row][culture]);
}

void gmoVictoryEndModule::Hide()
{
    m_Visible = false;
    // The game's sounds stop and their 3-D sources are freed, as the in-game menu's quit frees them.
    wdSoundHooks& sound = wdGetSoundHooks();
    // Both entries are called without a test, so each must hold a function by the time the screen
    // is hidden.
    sound.m_StopAllSounds();
    sound.m_Release3DSounds();
    gmoScreenModule::Hide();
}

void gmoVictoryEndModule::OnTab(const qoWidget* button)
{
    // All the panels are hidden before the button is looked at, so tabs exclude one another, and a
    // null or unknown button closes them all.
    for (const char* tab : s_Tabs)
        EndShown(Find(tab), false);
    if (button == nullptr)
        return;
    // The population tab is the one that needs two panels shown, its background and the graph
    // lying apart from it in s_Tabs.
    if (button == Find("BUT_END_POPU_GRAPH"))
    {
        EndShown(Find("WID_END_INFO_POPU_FOND"), true);
        EndShown(Find("WID_END_INFO_POPU_GRAPH"), true);
    }
    else if (button == Find("BUT_END_POGNON_GRAPH"))
        EndShown(Find("WID_END_INFO_POGNON_FOND"), true);
    else if (button == Find("BUT_END_BATIMENTS_GRAPH"))
        EndShown(Find("WID_END_INFO_BATIMENT_FOND"), true);
}

void gmoVictoryEndModule::OnQuit()
{
    // The same state that the tutorial enters for RETURN_MAIN_SCREEN.
    SetGameState(4);
}

const char* gmoVictoryEndModule::MedalPicture(int32_t medal)
{
    // Null for a medal outside 0 to 2, which Show turns into an empty graphic on the titles.
    return medal >= 0 && medal <= 2 ? s_Medals[medal] : nullptr;
}

// Turns six separate histories into stacked curves: each series ends up holding its own culture
// plus those below it in s_StackOrder, so the last one holds the total and gives the label. The
// result stays indexed by culture number, not by place in the stack.
std::vector<gmoGraphSeries> gmoVictoryEndModule::StackPopulation(const std::vector<float> (&histories)[6],
                                                                 int32_t& label)
{
    std::vector<gmoGraphSeries> series(6);
    size_t length = 0;
    for (const std::vector<float>& history : histories)
        length = std::max(length, history.size());
    const gmoGraphColors* colours = gmoGraphColors::Get();
    for (int32_t k = 0; k < 6; ++k)
    {
        // All the series get the length of the longest history, with zeros after the end of a
        // shorter one, so that the sums below can index each of them up to the same length.
        series[k].m_Samples.assign(length, 0.0f);
        for (size_t j = 0; j < histories[k].size(); ++j)
            series[k].m_Samples[j] = gmoGraphSample(histories[k][j]);
        // The colour goes by culture number, 13 to 18 for cultures 0 to 5, so changing the stack
        // order does not recolour a culture.
        series[k].m_Colour = colours != nullptr ? colours->GetGraphColor(13u + uint32_t(k))
                                                : gmoGraphColors::GetDefaultColor(13u + uint32_t(k));
    }
    // The sums are made in place from the bottom up, so each step must find the series below it
    // already summed. Samples of 10, 5 and 2 for cultures 3, 4 and 2 become 10, 15 and 17.
    for (size_t j = 0; j < length; ++j)
        for (int32_t i = 1; i < 6; ++i)
            series[s_StackOrder[i]].m_Samples[j] += series[s_StackOrder[i - 1]].m_Samples[j];
    int32_t top = 0;
    // The total is capped at 2.0e9 before the conversion, since a float beyond the range of
    // int32_t has no defined result there.
    for (float total : series[s_StackOrder[5]].m_Samples)
        top = std::max(top, int32_t(std::fmin(total, 2.0e9f)));
    // With no samples, or a peak below 1 that is cut to 0, the label is 10, so the graph's maximum
    // is never given as zero.
    label = top != 0 ? top : 10;
    return series;
}

int32_t gmoVictoryEndModule::MoneyLabel(const std::vector<float>& samples)
{
    if (samples.empty())
        return 10;
    // The search starts from the first sample and not from zero, so a history wholly in debt keeps
    // a negative maximum: -500 and -200 give -200.
    float top = gmoGraphSample(samples.front());
    for (float sample : samples)
        top = std::fmax(top, gmoGraphSample(sample));
    // Clamped on both sides, unlike the population's total, because money can be far below zero as
    // well as far above it.
    const int32_t whole = int32_t(std::fmax(-2.0e9f, std::fmin(top, 2.0e9f)));
    // The fraction is cut off first, so a top of 0.6 or -0.6 also counts as zero and gives 10.
    return whole != 0 ? whole : 10;
}

void gmoVictoryEndModule::CountBuildings(const std::vector<Building>& buildings, int32_t (&counts)[3][6])
{
    // The counts are cleared here, so the caller's former contents do not matter and an empty list
    // gives all zeros.
    for (auto& row : counts)
        std::fill(std::begin(row), std::end(row), 0);
    // A row or culture out of range is left uncounted instead of being written outside the table;
    // a building without a valid culture therefore appears in no column.
    for (const Building& building : buildings)
        if (building.m_Row >= 0 && building.m_Row < 3 && building.m_Culture >= 0 && building.m_Culture < 6)
            ++counts[building.m_Row][building.m_Culture];
}

// Sorts the town's buildings into the three rows. The tests form a chain whose order decides:
// housing first, then service buildings, then whatever is left except hotels.
std::vector<gmoVictoryEndModule::Building> gmoVictoryEndModule::ListTownBuildings()
{
    std::vector<Building> list;
    const entManager* manager = entManager::Get();
    simScoringHooks& hooks = simGetScoringHooks();
    if (manager == nullptr)
        return list;
    for (entBase* entity : manager->GetList(entLIST_BUILDINGS))
    {
        simScoringEntity described;
        // The order matters: the entity is tested before the hook gets it, and m_InWorld is read
        // only after the hook has filled in the description.
        if (entity == nullptr || !hooks.m_DescribeEntity(entity, described) || !described.m_InWorld)
            continue;
        Building building;
        if (described.m_IsHousing)
        {
            building.m_Row = ROW_RESIDENCE;
            // For housing the culture comes from the entity itself, while the other rows take it
            // from the description. The cast is unchecked and relies on the entities described as
            // housing being entStanding.
            building.m_Culture = static_cast<const entStanding*>(entity)->GetCulture();
        }
        else if (described.m_IsServiceBuilding)
        {
            // A service building without leisure impact is skipped altogether; it does not fall
            // through to the work row.
            if (described.m_ServiceImpact[LEISURE_KIND] <= 0.0f)
                continue;
            building.m_Row = ROW_LEISURE;
            building.m_Culture = described.m_Culture;
        }
        else if (!described.m_IsHotel)
        {
            // Reached by buildings that are neither housing, service nor hotel: these are the
            // workplaces.
            building.m_Row = ROW_WORK;
            building.m_Culture = described.m_Culture;
        }
        else
            continue;
        list.push_back(building);
    }
    return list;
}

// Runs at each draw of the population graph: it copies the six histories, stacks them, writes the
// maximum and then draws.
void gmoVictoryEndModule::DrawPopulation()
{
    std::vector<float> histories[6];
    simCity* city = simCity::Get();
    uint32_t start = 0;
    // The histories are stored by culture number, so the order of this loop affects only start,
    // which keeps the position of the last culture visited, culture 1. Without a city the
    // histories stay empty and the label is 10.
    for (int32_t k : s_StackOrder)
        if (city != nullptr)
        {
            const simService& history = city->GetCultureSeries(HISTORY_CITIZENS, k);
            if (!history.GetValues().empty())
                histories[k].assign(history.GetValues().begin(), history.GetValues().end());
            start = history.GetPosition();
        }
    int32_t label = 10;
    std::vector<gmoGraphSeries> series = StackPopulation(histories, label);
    // Written before the engine is looked up, so the figure is current even when nothing can be
    // drawn.
    EndNumber(m_PopulationMax, label);
    // All six series get the same position, so that the stacked curves are read in step with each
    // other.
    for (gmoGraphSeries& one : series)
        one.m_Next = start;
    qgEngineDx* engine = qgEngineDx::Get();
    const qoWidget* widget = Find("WID_END_INFO_POPU_GRAPH");
    if (engine == nullptr || widget == nullptr)
        return;
    gmoGraphDrawSeriesList(engine->GetQuadRenderer(), gmoGraphFrame::Of(*widget), series, POPULATION_SAMPLES,
                           POPULATION_STEP, 0xFF000000u);
}

void gmoVictoryEndModule::DrawMoney()
{
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    // Without a current player there is no history: the label falls back to 10, as it does for an
    // empty one, and no graph is drawn.
    if (player == nullptr)
    {
        EndNumber(m_MoneyMax, 10);
        return;
    }
    const simService& money = player->GetMoneyHistory();
    gmoGraphSeries series;
    // The samples are copied as they are; MoneyLabel passes them through gmoGraphSample itself
    // when it looks for the maximum.
    series.m_Samples.assign(money.GetValues().begin(), money.GetValues().end());
    series.m_Next = money.GetPosition();
    const gmoGraphColors* colours = gmoGraphColors::Get();
    series.m_Colour = colours != nullptr ? colours->GetGraphColor(2) : gmoGraphColors::GetDefaultColor(2);
    // With the switch on, the whole history is reported at each draw, one line per sample.
    if (s_MoneyLog)
        for (size_t i = 0; i < series.m_Samples.size(); ++i)
            qkREPORT(wdMSG_INFO, "Index:%d val=%f", int32_t(i), double(series.m_Samples[i]));
    qgEngineDx* engine = qgEngineDx::Get();
    const qoWidget* widget = Find("WID_END_INFO_POGNON_GRAPH");
    if (engine != nullptr && widget != nullptr)
        gmoGraphDrawTreasury(engine->GetQuadRenderer(), gmoGraphFrame::Of(*widget), {series}, MONEY_SAMPLES, MONEY_STEP,
                             0xFF000000u, nullptr);
    // Stands outside the test for the engine and the widget, so the maximum is updated even if the
    // curve was not drawn.
    EndNumber(m_MoneyMax, MoneyLabel(series.m_Samples));
}
