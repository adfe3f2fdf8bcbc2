// gmoPannelManager: the panel manager, which owns the information panels and drives the lower interface.
#include "gmoPannelManager.h"

#include "FileDateList.h"
#include "LowInterfaceDomain_NewBudget.h"
#include "LowInterfaceDomain_NewPopulation.h"
#include "cVirtualTable.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "envWeatherModule.h"
#include "genModuleChrono.h"
#include "gmoCitizenHistoryPanel.h"
#include "gmoCloneWidgetTree.h"
#include "gmoConstructionPanel.h"
#include "gmoDistrictLabelSet.h"
#include "gmoFindWidget.h"
#include "gmoFormatThousands.h"
#include "gmoGraphColors.h"
#include "gmoNewCityPanel.h"
#include "gmoRegionPanel.h"
#include "gmoScoringPanel.h"
#include "gmoSelectionManager.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "ovwBookmarkCitizensModule.h"
#include "ovwMediaReportPanelModule.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "simCity.h"
#include "simCultureManager.h"
#include "simDemography.h"
#include "simMapManagerModule.h"
#include "simMediaReportManager.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "tcTerrainController.h"
#include "uniShowInfo.h"
#include "uniUnitHooks.h"

#include <cstdio>
#include <filesystem>

namespace {

// Drives the lower interface bar through one manager, which the free click and hover handlers
// reach through this pointer because they are plain functions with no object of their own. Init
// finds and binds the widgets, then creates the panels; InitPanels does its work only after that,
// and UpdateInfoBar refreshes the figures, the panels and the hints together. A tab opens its view
// by closing the others first. Hovers only record a pending hint, which the update shows once its
// delay has passed.
gmoPannelManager* s_PannelManager = nullptr;

const char* const s_Owner = "gmoPannelManager";
// The position is the tab index that OnTab uses for its table of open views and its switch, so a
// reordering here must be repeated there.
const char* const s_TabNames[gmoPannelManager::TAB_COUNT] = {
    "LOW_BUTTON_CITY", "LOW_BUTTON_FOOD", "LOW_BUTTON_TRANSPORT", "LOW_BUTTON_POPULATION", "LOW_BUTTON_REGION"};
// The position is stored on each button as its user number and handed to the weather module as the
// forced day effect, so the order carries meaning: the third button forces effect 2.
const char* const s_DayNames[gmoPannelManager::DAY_BUTTON_COUNT] = {"BUT_NAVIGATION_AUBE", "BUT_NAVIGATION_JOUR",
                                                                    "BUT_NAVIGATION_CYCLE", "BUT_NAVIGATION_NUIT"};
// The culture words of the widget names, in the culture order.
const char* const s_CultureWords[gmoPannelManager::CULTURE_COUNT] = {"SUITS",   "PREPPY", "ALLAM",
                                                                     "LOWLIFE", "FRINGE", "BOBOS"};
// This order differs from that of the culture words. Init only walks the list and never indexes it
// by culture, so it must not be paired with a culture number.
const char* const s_NameLists[gmoPannelManager::CULTURE_COUNT] = {
    "LISTBOX_LOW_INFO_NAME_PREPPY", "LISTBOX_LOW_INFO_NAME_SUITS",  "LISTBOX_LOW_INFO_NAME_BOBOS",
    "LISTBOX_LOW_INFO_NAME_ALLAM",  "LISTBOX_LOW_INFO_NAME_FRINGE", "LISTBOX_LOW_INFO_NAME_LOWLIFE"};
// Position matters for the last entry alone: FindWidgets makes its click consumed, while the
// clicks of the first four are passed on.
const char* const s_MapButtons[5] = {"LOW_BUY_NEIGHBOURHOOD", "LOW_SHOW_NEIGHBOURHOOD", "LOW_SHOW_SUBWAY",
                                     "LOW_SHOW_NEIGHBOURHOODTOSELL", "LOW_SHOW_DISTRICT"};

qoWidget* Find(const char* name)
{
    return gmoFindWidget(name, s_Owner);
}

// Puts the culture's word into a name pattern: "LOW_INFO_NOMBRE_%s" with culture 2 looks up
// LOW_INFO_NOMBRE_ALLAM. The culture is not checked, so it must lie in 0 to CULTURE_COUNT - 1.
qoWidget* FindCulture(const char* format, int32_t culture)
{
    char name[96];
    std::snprintf(name, sizeof(name), format, s_CultureWords[culture]);
    return Find(name);
}

// Accepts null, so callers can pass the result of a failed lookup straight in.
void SetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// A null widget, or one that is not a button, counts as not pushed. Callers that test for "not
// pushed" therefore take the released branch when the widget is absent.
bool IsPushed(const qoWidget* widget)
{
    const qoWidgetButton* button = dynamic_cast<const qoWidgetButton*>(widget);
    return button != nullptr && button->IsPushed();
}

// In this code state 1 marks a released button and state 2 the lit one. Anything that is not a
// button, null included, is left alone.
void SetState(qoWidget* widget, int32_t state)
{
    if (qoWidgetButton* button = dynamic_cast<qoWidgetButton*>(widget))
        button->SetButtonState(state);
}

qoWidgetCallbacks* Callbacks(qoWidget* widget)
{
    return widget != nullptr ? widget->CreateCallbackTable() : nullptr;
}

// Replaces the handler held in the widget's callback table, so a widget has one click handler and
// the last binding wins.
void BindClick(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (qoWidgetCallbacks* callbacks = Callbacks(widget))
        callbacks->m_OnButtonUp = handler;
}

void BindHover(qoWidget* widget, void (*handler)(qoWidget*, bool))
{
    if (qoWidgetCallbacks* callbacks = Callbacks(widget))
        callbacks->m_OnHighlight = handler;
}

// Without a widget manager there is no text table, and the result is a default-constructed string
// rather than an error.
qkUniString Text(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

qkUniString Number(int32_t value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold every result.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return qkToWideString(qkString(text));
}

// Finds the tab by comparing the widget's name with the table, since tabs are not given a user
// number as the day buttons are. Buttons other than 0 do nothing.
bool OnTabClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoPannelManager* manager = gmoPannelManager::Get();
    if (manager == nullptr || button != 0)
        return false;
    for (int32_t i = 0; i < gmoPannelManager::TAB_COUNT; ++i)
        if (widget->GetName() == s_TabNames[i])
            manager->OnTab(i);
    // The click also reaches the widget's script event.
    return false;
}

// Makes the day buttons behave as a group in which at most one is lit. Lighting one forces its day
// effect; releasing the lit one ends the forcing.
bool OnDayTimeClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoPannelManager* manager = gmoPannelManager::Get();
    if (manager == nullptr || button != 0)
        return true;
    envWeatherModule* weather = envWeatherModule::Get();
    // State 1 here is taken to mean that the click has just released the button. No other button
    // needs a change then, because the group had no second one lit.
    if (gmoInterfacePanel::GetButtonState(widget) == 1)
    {
        if (weather != nullptr)
            weather->SetForcedDayEffect(-1);
        return true;
    }
    // All buttons are released first, the clicked one included, so it must be set to 2 after this
    // loop and not before.
    for (const char* name : s_DayNames)
        SetState(Find(name), 1);
    SetState(widget, 2);
    // The user number set by FindWidgets is the effect: 0 for the first button, 3 for the fourth.
    // A widget without a number gives -1, the same value that a release sends.
    if (weather != nullptr)
        weather->SetForcedDayEffect(gmoUserValue::GetNumberOr(widget, -1));
    return true;
}

// The media report in progress stopped and ended, its list emptied.
void CloseMediaReport()
{
    if (ovwMediaReportPanelModule* panel = ovwMediaReportPanelModule::Get())
    {
        panel->StopFilm();
        panel->HidePanel();
    }
    if (simMediaReportManager* reports = simMediaReportManager::Get())
        reports->EndCurrent();
}

// The toggle hides when pushed: the report's background is visible only while the button is up.
// Hiding also ends the current report, so showing the background again does not bring that report
// back.
bool OnMediaToggle(qoWidget* widget, int32_t, const qoMouseState*)
{
    const bool shown = !IsPushed(widget);
    SetShown(Find("MEDIAREPORT_BACK"), shown);
    if (!shown)
        CloseMediaReport();
    return true;
}

// The construction toggle: pushed, the construction panel closes its open categories; released, it shows again.
bool OnConstructionToggle(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
    {
        if (IsPushed(widget))
            construction->HideSubPanels();
        else
            construction->Show();
    }
    return true;
}

bool OnPopulationInfo(qoWidget*, int32_t, const qoMouseState*)
{
    gmoPannelManager* manager = gmoPannelManager::Get();
    return manager != nullptr ? manager->TogglePopulationInfo() : true;
}

bool Consumed(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

bool OnTextureSetClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    return gmoPannelManager::OnTextureSet(widget);
}

// Returning false lets the click go on to the widget's script event, which is where these map
// buttons get their effect; returning true, as Consumed does, would stop it.
bool PassedOn(qoWidget*, int32_t, const qoMouseState*)
{
    return false;
}

// Leaving goes through ArmHint as well, with entering false, which is what cancels the pending
// hint.
void OnTreasureHover(qoWidget*, bool entering)
{
    if (gmoPannelManager* manager = gmoPannelManager::Get())
        manager->ArmHint(Find("WID_LOW_INFO_TREASURE_HINTDETAIL"), entering);
}

void OnBalanceHover(qoWidget*, bool entering)
{
    if (gmoPannelManager* manager = gmoPannelManager::Get())
        manager->ArmHint(Find("WID_LOW_INFO_TREASURE_BALANCE_DU_MOIS_HINTDETAIL"), entering);
}

void OnPopulationHover(qoWidget*, bool entering)
{
    if (gmoPannelManager* manager = gmoPannelManager::Get())
        manager->ArmHint(Find("WID_LOW_INFO_NOMBRE_TOTAL_CITOYENS_HINTDETAIL"), entering);
}

// One hint widget serves all the cultures. The hovered widget's culture number is copied onto it
// before arming, and FillCultureHint reads it back later to choose the title and text.
void OnCultureHover(qoWidget* widget, bool entering)
{
    gmoPannelManager* manager = gmoPannelManager::Get();
    qoWidget* hint = Find("WID_LOW_INFO_CULTURE_HINTDETAIL");
    if (manager == nullptr || hint == nullptr)
        return;
    gmoUserValue::SetNumber(hint, gmoUserValue::GetNumberOr(widget, 0));
    manager->ArmHint(hint, entering);
}

// A click skips the hover delay. The culture is read from the clicked widget's user number, with 0
// as the fallback.
bool OnCultureClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (gmoPannelManager* manager = gmoPannelManager::Get())
        manager->ShowCultureHintNow(gmoUserValue::GetNumberOr(widget, 0));
    return true;
}

// A new selection clears the budget panel's two map-colouring flags.
void ClearBudgetFlags()
{
    if (LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get())
        budget->ClearFlags();
}

// The city hall's look changed: the city panel refreshes at the next frame.
void ClearTownPanelRefresh()
{
    if (gmoNewCityPanel* city = gmoNewCityPanel::Get())
        city->RequestRefresh();
}

} // namespace

// The instance is published before anything else, so Get already returns it while the panels are
// still null. They are created by Init, which is why the methods test for them.
gmoPannelManager::gmoPannelManager()
{
    s_PannelManager = this;
    m_GraphColors = qkNEW(qkMEM_CAT_DEFAULT, gmoGraphColors);
    m_GraphColors->Load();
}

// Tears down the panels first and clears the instance last, so Get still returns this manager
// while they are being destroyed.
gmoPannelManager::~gmoPannelManager()
{
    qkDELETE(m_City);
    qkDELETE(m_Population);
    qkDELETE(m_History);
    qkDELETE(m_Budget);
    qkDELETE(m_Region);
    qkDELETE(m_GraphColors);
    // The selection manager needs its Shutdown before it is deleted, unlike the other objects
    // owned here.
    if (m_Selection != nullptr)
        m_Selection->Shutdown();
    qkDELETE(m_Selection);
    qkDELETE(m_DistrictLabels);
    qkDELETE(m_Scoring);
    // The hooks are global and point to functions of this file. Each is cleared only if it still
    // holds the function that Init put there, so a handler installed since by someone else
    // survives.
    if (uniGetUnitHooks().m_ClearBudgetFlags.Get() == &ClearBudgetFlags)
        uniGetUnitHooks().m_ClearBudgetFlags = nullptr;
    if (entGetInterfaceHooks().m_ClearTownPanelRefresh.Get() == &ClearTownPanelRefresh)
        entGetInterfaceHooks().m_ClearTownPanelRefresh = nullptr;
    if (s_PannelManager == this)
        s_PannelManager = nullptr;
}

gmoPannelManager* gmoPannelManager::Get()
{
    return s_PannelManager;
}

// The replaceable clock comes first, then the real time of the module clock. With neither, time
// stays at 0. Hint start and hint comparison both use this method, so they share one time base.
int64_t gmoPannelManager::Now() const
{
    if (s_Clock != nullptr)
        return s_Clock();
    genModuleChrono* clock = genModuleChrono::Get();
    return clock != nullptr ? clock->GetRealTime() : 0;
}

// The default is set before any test, so a null path, an absent file, a failed load or a missing
// key all leave a usable delay.
void gmoPannelManager::ReadHintDelay(const char* path)
{
    m_HintDelay = DEFAULT_HINT_DELAY;
    if (path == nullptr || !std::filesystem::is_regular_file(path))
        return;
    qkINI ini;
    if (!ini.Load(qkString(path), false, false))
        return;
    const int32_t delay = ini.GetInt("POSITIONS_SIZES", "TimeHintPanelUp", int32_t(DEFAULT_HINT_DELAY));
    // A negative delay would show every hint at once and for ever: the default stays.
    if (delay >= 0)
        m_HintDelay = delay;
}

// The order matters: widgets are found before the code that hides, numbers or measures them, and
// the hint is built last from the pieces found. InitPanels is a separate step that needs the
// panels created here.
void gmoPannelManager::Init()
{
    cVirtualTable* table = cVirtualTable::Get();
    // The virtual table may map the name to another path; when it has no entry, the plain file
    // name is used, relative to the working directory.
    const qkString* treeRoot = table != nullptr ? table->Find("tree_root.ini") : nullptr;
    ReadHintDelay(treeRoot != nullptr ? treeRoot->c_str() : "tree_root.ini");
    FindWidgets();
    m_PopulationText = Text("TEXT_DETAIL_POPULATION_CITY_POP");
    m_TreasureText = Text("TEXT_TREASURE_CITY");
    m_FoodText = Text("OVW_INGAME_FOOD");
    uniGetUnitHooks().m_ClearBudgetFlags = ClearBudgetFlags;
    entGetInterfaceHooks().m_ClearTownPanelRefresh = ClearTownPanelRefresh;
    // The eight objects are created together, so a non-null budget stands for all of them. Other
    // methods rely on this and test only m_Budget before using the rest. A second Init keeps the
    // existing objects.
    if (m_Budget == nullptr)
    {
        m_Budget = qkNEW(qkMEM_CAT_DEFAULT, LowInterfaceDomain_NewBudget);
        m_History = qkNEW(qkMEM_CAT_DEFAULT, gmoCitizenHistoryPanel);
        m_City = qkNEW(qkMEM_CAT_DEFAULT, gmoNewCityPanel);
        m_Population = qkNEW(qkMEM_CAT_DEFAULT, LowInterfaceDomain_NewPopulation);
        m_Region = qkNEW(qkMEM_CAT_DEFAULT, gmoRegionPanel);
        m_Selection = qkNEW(qkMEM_CAT_DEFAULT, gmoSelectionManager);
        m_DistrictLabels = qkNEW(qkMEM_CAT_DEFAULT, gmoDistrictLabelSet);
        m_Scoring = qkNEW(qkMEM_CAT_DEFAULT, gmoScoringPanel);
    }
    SetShown(Find("EDIT_INFO_FOOD"), false);
    SetShown(Find("EDIT_INFO_GOLD"), false);
    // Each button carries its set number, which OnTextureSet reads back on a click. They start
    // hidden.
    for (int32_t i = 0; i < 3; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "TEXTURE_SET%d", i);
        qoWidget* set = Find(name);
        gmoUserValue::SetNumber(set, i);
        BindClick(set, OnTextureSetClick);
        SetShown(set, false);
    }
    // Text keys count months from 1 and the array from 0: A__MONTH1 goes to entry 0 and A__MONTH12
    // to entry 11.
    for (int32_t month = 1; month <= 12; ++month)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "A__MONTH%d", month);
        m_MonthNames[month - 1] = Text(key);
    }
    m_YearName = Text("YEARNAME");
    SetShown(m_CultureMain, false);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        BindClick(m_CultureIcons[c], Consumed);
        gmoUserValue::SetNumber(m_CultureIcons[c], c);
    }
    // The distance the gauge travels in a full day, measured from the two widgets' positions
    // before UpdateInfoBar has moved the gauge. With the track at 260 and the gauge at 20 it is
    // 240.
    if (m_Gauge != nullptr && m_GaugeTrack != nullptr)
        m_GaugeOffset = m_GaugeTrack->GetX() - m_Gauge->GetX();
    // Lights the second day button at start without calling the weather module, so this changes
    // the display only.
    SetState(m_DayButtons[1], 2);
    // A name that fits on one line is moved down by one line height: a list at 100 with lines of
    // 16 goes to 116. Lists with any other number of lines keep their place.
    for (const char* name : s_NameLists)
        if (qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(Find(name));
            list != nullptr && list->GetNbLines() == 1)
        {
            list->SetPositionAndUpdate(list->GetX(), list->GetY() + list->GetLineHeight());
            list->SetStateFlag(true);
            list->SetEnable(false);
        }
    BuildCultureHint();
}

// Looks up the widgets once and keeps the pointers, so the per-frame code does no searching by
// name. A widget that is not found stays null, and the users of these fields allow for that.
void gmoPannelManager::FindWidgets()
{
    BindClick(Find("LOW_SHOW_POP_INFO"), OnPopulationInfo);
    for (int32_t i = 0; i < 5; ++i)
    {
        m_MapButtons[i] = Find(s_MapButtons[i]);
        BindClick(m_MapButtons[i], i == 4 ? Consumed : PassedOn);
    }
    m_Treasure = Find("LOW_INFO_TREASURE_TEXT");
    BindHover(m_Treasure, OnTreasureHover);
    m_Balance = Find("LOW_INFO_TREASURE_BALANCE_DU_MOIS_TEXT");
    BindHover(m_Balance, OnBalanceHover);
    m_Standing = Find("LOW_INFO_STANDING_TEXT");
    m_Industry = Find("LOW_INFO_INDUSTRY_TEXT");
    m_Hobbies = Find("LOW_INFO_HOBBIES_TEXT");
    m_PlayerColour = Find("LOW_INFO_PLAYERCOLOR");
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        // The standing text and the background both carry the culture number and both start the
        // same hint, so hovering either gives the same result.
        m_CultureStanding[c] = FindCulture("LOW_INFO_STANDING_TEXT_%s", c);
        gmoUserValue::SetNumber(m_CultureStanding[c], c);
        BindHover(m_CultureStanding[c], OnCultureHover);
        BindClick(m_CultureStanding[c], OnCultureClick);
        qoWidget* back = FindCulture("WID_LOW_INFO_%s_FOND", c);
        gmoUserValue::SetNumber(back, c);
        BindHover(back, OnCultureHover);
        m_CultureCounts[c] = FindCulture("LOW_INFO_NOMBRE_%s", c);
        m_CultureGauges[c] = FindCulture("PROGRESS_JAUGE_SATISFACTION_%s", c);
        m_CultureIcons[c] = FindCulture("CULTURECITOYEN_%s", c);
    }
    m_Birth = Find("CITOYEN_BIRTHTIMER");
    m_Mortality = Find("CITOYEN_MORTALITYTIMER");
    for (int32_t i = 0; i < TAB_COUNT; ++i)
    {
        m_Tabs[i] = Find(s_TabNames[i]);
        BindClick(m_Tabs[i], OnTabClick);
    }
    m_CultureMain = Find("CULTURECITOYEN_MAIN");
    m_Date = Find("WID_NAVIGATION_DATE");
    m_Gauge = Find("WID_NAVIGATION_JAUGE");
    m_GaugeTrack = Find("WID_NAVIGATION_JAUGE_JOUR_NUIT");
    m_MediaBack = Find("MEDIAREPORT_BACK");
    m_MediaToggle = Find("BUT_CACHE_MEDIA");
    BindClick(m_MediaToggle, OnMediaToggle);
    m_ConstructionToggle = Find("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR");
    BindClick(m_ConstructionToggle, OnConstructionToggle);
    for (int32_t i = 0; i < DAY_BUTTON_COUNT; ++i)
    {
        m_DayButtons[i] = Find(s_DayNames[i]);
        gmoUserValue::SetNumber(m_DayButtons[i], i);
        BindClick(m_DayButtons[i], OnDayTimeClick);
    }
    m_PopulationLabel = Find("LOW_INFO_NOMBRE_CITOYENS_DANS_LA_VILLE");
    BindHover(m_PopulationLabel, OnPopulationHover);
    m_HintTreasure = Find("WID_LOW_INFO_TREASURE_HINTDETAIL");
    m_HintBalance = Find("WID_LOW_INFO_TREASURE_BALANCE_DU_MOIS_HINTDETAIL");
    m_HintPopulation = Find("WID_LOW_INFO_NOMBRE_TOTAL_CITOYENS_HINTDETAIL");
    m_HintCulture = Find("WID_LOW_INFO_CULTURE_HINTDETAIL");
    m_HintCultureTitle = Find("WID_LOW_INFO_CULTURE_TITLE_HINTDETAIL");
    m_HintCultureText = Find("LISTBOX_LOW_INFO_CULTURE_HINTDETAIL_TEXT");
    m_HintCultureBegin = Find("WID_LOW_INFO_CULTURE_HINTDETAIL_BEGIN");
    m_HintCultureEnd = Find("WID_LOW_INFO_CULTURE_HINTDETAIL_END");
    m_HintCultureLoop = Find("WID_LOW_INFO_CULTURE_HINTDETAIL_LOOP");
}

// Prepares the stretchable middle of the culture hint by cloning the loop widget HINT_PIECE_COUNT
// times. Pieces are stacked from the top edge and stay hidden until FillCultureHint decides how
// many the text needs.
void gmoPannelManager::BuildCultureHint()
{
    // A first piece that exists means the hint is already built; without this test a second Init
    // would add another set of clones.
    if (m_HintCulture == nullptr || m_HintCultureLoop == nullptr || m_HintPieces[0] != nullptr)
        return;
    SetShown(m_HintCultureLoop, false);
    // The stack starts at the top edge widget, or at the loop widget when that edge is absent.
    // With top 50 and height 10, piece 3 sits at 80.
    const float top = m_HintCultureBegin != nullptr ? m_HintCultureBegin->GetY() : m_HintCultureLoop->GetY();
    const float height = m_HintCultureLoop->GetHeight();
    for (int32_t i = 0; i < HINT_PIECE_COUNT; ++i)
    {
        m_HintPieces[i] = gmoCloneWidgetTree(m_HintCultureLoop, m_HintCulture, i);
        if (m_HintPieces[i] == nullptr)
            continue;
        m_HintPieces[i]->SetPositionAndUpdate(m_HintCultureLoop->GetX(), top + float(i) * height);
        SetShown(m_HintPieces[i], false);
    }
    SetShown(m_HintCulture, false);
    // The title, the text and the edges appear with the frame.
    for (qoWidget* part : {m_HintCultureTitle, m_HintCultureText, m_HintCultureBegin, m_HintCultureEnd})
        SetShown(part, true);
}

// Sizes the hint to its text. The text must be inserted before the lines are counted, because the
// count of middle pieces, the frame's position and the list's height all follow from it.
void gmoPannelManager::FillCultureHint()
{
    static const char* const s_Titles[CULTURE_COUNT] = {
        "WID_LOW_INFO_SUITS_TITLE_HINTDETAIL",  "WID_LOW_INFO_PREPPY_TITLE_HINTDETAIL",
        "WID_LOW_INFO_ALLAM_TITLE_HINTDETAIL",  "WID_LOW_INFO_LOWLIFE_TITLE_HINTDETAIL",
        "WID_LOW_INFO_FRINGE_TITLE_HINTDETAIL", "WID_LOW_INFO_BOBOS_TITLE_HINTDETAIL"};
    static const char* const s_Texts[CULTURE_COUNT] = {
        "WID_LOW_INFO_SUITS_HINTDETAIL_TEXT",  "WID_LOW_INFO_PREPPY_HINTDETAIL_TEXT",
        "WID_LOW_INFO_ALLAM_HINTDETAIL_TEXT",  "WID_LOW_INFO_LOWLIFE_HINTDETAIL_TEXT",
        "WID_LOW_INFO_FRINGE_HINTDETAIL_TEXT", "WID_LOW_INFO_BOBOS_HINTDETAIL_TEXT"};
    if (m_HintCulture == nullptr)
        return;
    // The number was put on the hint by OnCultureHover or ShowCultureHintNow. A value outside the
    // culture range stops here, before it can index the two name tables.
    const int32_t culture = gmoUserValue::GetNumberOr(m_HintCulture, 0);
    if (culture < 0 || culture >= CULTURE_COUNT)
        return;
    SetShown(m_HintCulture, true);
    qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(m_HintCultureText);
    if (list != nullptr)
        list->Reset();
    if (m_HintCultureTitle != nullptr)
        m_HintCultureTitle->SetText(Text(s_Titles[culture]));
    if (list != nullptr)
        list->InsertText(Text(s_Texts[culture]));
    // One piece covers two lines and the division rounds down: 7 lines give 3 pieces, if the cap
    // allows. Without a list there are no pieces.
    int32_t pieces = list != nullptr ? list->GetNbLines() / 2 : 0;
    if (pieces > HINT_PIECE_COUNT)
        pieces = HINT_PIECE_COUNT;
    m_ShownPieces = pieces;
    const float height = m_HintCultureLoop != nullptr ? m_HintCultureLoop->GetHeight() : 0.0f;
    if (m_HintPieces[0] != nullptr)
        m_HintCulture->SetPositionAndUpdate(m_HintCulture->GetX(), m_HintPieces[0]->GetY() - float(pieces) * height);
    // The list is one piece taller than the middle, which leaves room for an odd last line: 3
    // pieces of height 20 give a list of 80.
    if (list != nullptr)
        list->SetSizeAndUpdate(list->GetWidth(), float(pieces + 1) * height);
    for (int32_t i = 0; i < HINT_PIECE_COUNT; ++i)
        SetShown(m_HintPieces[i], i < pieces);
    // The bottom edge goes directly under the last shown piece. With no pieces it keeps its
    // position, which also avoids reading index -1.
    if (m_HintCultureEnd != nullptr && pieces > 0 && m_HintPieces[pieces - 1] != nullptr)
        m_HintCultureEnd->SetPositionAndUpdate(m_HintCultureEnd->GetX(), m_HintPieces[pieces - 1]->GetY() + height);
}

// Does nothing until Init has created the panels. Every object gets its own Init before the first
// root is initialised; the selection manager and the district labels have no root step here.
void gmoPannelManager::InitPanels()
{
    if (m_Budget == nullptr)
        return;
    m_City->Init();
    m_Population->Init();
    m_History->Init();
    m_Budget->Init();
    m_Region->Init();
    m_Selection->Init();
    m_DistrictLabels->Init();
    m_Scoring->Init();
    // A panel is shown until its root is initialised, which hides it.
    for (gmoInterfacePanel* panel :
         {static_cast<gmoInterfacePanel*>(m_City), static_cast<gmoInterfacePanel*>(m_Population),
          static_cast<gmoInterfacePanel*>(m_History), static_cast<gmoInterfacePanel*>(m_Budget),
          static_cast<gmoInterfacePanel*>(m_Region), static_cast<gmoInterfacePanel*>(m_Scoring)})
        panel->InitRoot();
}

bool gmoPannelManager::IsBudgetOpen() const
{
    return m_Budget != nullptr && m_Budget->IsShown();
}

bool gmoPannelManager::IsPopulationOpen() const
{
    return m_Population != nullptr && m_Population->IsShown();
}

bool gmoPannelManager::IsBookmarksOpen() const
{
    return m_BookmarksOpen;
}

// The flag is kept here even when the bookmark module is absent, so the tab logic still knows
// whether its third view counts as open.
void gmoPannelManager::SetBookmarksOpen(bool open)
{
    m_BookmarksOpen = open;
    if (ovwBookmarkCitizensModule* bookmarks = ovwBookmarkCitizensModule::Get())
        bookmarks->ShowBookmarkList(open);
}

bool gmoPannelManager::IsCityOpen() const
{
    return m_City != nullptr && m_City->IsShown();
}

bool gmoPannelManager::IsRegionOpen() const
{
    return m_Region != nullptr && m_Region->IsShown();
}

// Works as a toggle: a click on the tab of an open view closes it, and a click on another tab
// replaces the current view.
void gmoPannelManager::OnTab(int32_t index)
{
    if (index < 0 || index >= TAB_COUNT)
        return;
    for (qoWidget* tab : m_Tabs)
        SetState(tab, 1);
    // The open states are recorded before CloseAllPanels runs, since afterwards every view would
    // read as closed and a second click could never close its own. The order is that of the tab
    // names.
    const bool open[TAB_COUNT] = {IsBudgetOpen(), IsPopulationOpen(), IsBookmarksOpen(), IsCityOpen(), IsRegionOpen()};
    if (open[index])
    {
        CloseAllPanels();
        return;
    }
    // The floating icons over the buildings go before another view opens.
    if (uniShowInfo* labels = uniShowInfo::Get())
        labels->ClearAll();
    CloseAllPanels();
    switch (index)
    {
    case 0:
        m_Budget->Show();
        break;
    case 1:
        m_Population->Show();
        break;
    case 2:
        SetBookmarksOpen(true);
        break;
    case 3:
        m_City->Show();
        break;
    case 4:
        m_Region->Show();
        break;
    }
    // Lit last, because CloseAllPanels has set every tab back to 1.
    SetState(m_Tabs[index], 2);
}

// Tabs are released even when no panel exists yet. The district map is hidden along with the
// views, so callers need not do that separately.
void gmoPannelManager::CloseAllPanels()
{
    for (qoWidget* tab : m_Tabs)
        SetState(tab, 1);
    if (m_Budget == nullptr)
        return;
    m_City->Close();
    m_Population->Close();
    m_Budget->Close();
    m_Region->Close();
    m_History->HideWindow();
    SetBookmarksOpen(false);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
}

// Closes the windows and resets the tabs and hints inside the domain panels without calling Close
// on the panels themselves or touching the tab buttons.
void gmoPannelManager::CloseDomainWindows()
{
    if (m_Budget == nullptr)
        return;
    m_Budget->HideWindows();
    m_Population->HideWindows();
    m_City->ResetTabs();
    m_Region->ResetHints();
}

void gmoPannelManager::ClosePopupPanels()
{
    if (m_Selection != nullptr)
        m_Selection->ClosePopupPanels();
}

// Brings the bar back according to the toggles instead of showing everything: a pushed
// construction toggle keeps its categories closed, a pushed media toggle keeps the report's
// background hidden, and a pushed third tab opens the bookmarks.
void gmoPannelManager::ShowLowInterface()
{
    SetShown(Find("LOW_LIST_ADVISERS"), true);
    SetShown(Find("WID_NAVIGATION"), true);
    if (IsPushed(m_ConstructionToggle))
        if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
            construction->HideSubPanels();
    if (!IsPushed(m_MediaToggle))
        SetShown(m_MediaBack, true);
    if (IsPushed(m_Tabs[2]))
        SetBookmarksOpen(true);
    SetShown(m_MediaToggle, true);
    if (m_Scoring != nullptr)
        m_Scoring->Show();
    SetShown(m_ConstructionToggle, true);
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->HideMap();
}

// Ends the current media report as well as hiding the bar, and closes every view through
// CloseAllPanels, which also releases the tabs.
void gmoPannelManager::HideLowInterface()
{
    SetShown(Find("LOW_LIST_ADVISERS"), false);
    SetShown(Find("WID_NAVIGATION"), false);
    SetShown(m_MediaBack, false);
    CloseMediaReport();
    SetShown(m_MediaToggle, false);
    SetBookmarksOpen(false);
    if (m_Scoring != nullptr)
        m_Scoring->Hide();
    SetShown(m_ConstructionToggle, false);
    CloseAllPanels();
}

bool gmoPannelManager::OnTextureSet(const qoWidget* button)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    int32_t set = -1;
    // The number is read only when a terrain exists and is in editing mode, and set is used only
    // if the button really has a number. In every case the click is consumed.
    if (terrain != nullptr && terrain->IsEditingMode() && gmoUserValue::GetNumber(button, set))
        terrain->SelectTextureSet(set);
    return true;
}

// Negative money counts as falling whatever the history says. Otherwise the two copied counters
// decide: 40 in C against 60 in B gives true, equal values give false, and no history or no player
// gives false.
bool gmoPannelManager::IsMoneyFalling(const simPlayer* player)
{
    if (player == nullptr)
        return false;
    if (player->GetMoney() < 0)
        return true;
    const simPlayerHistoric* history = player->GetHistoric();
    return history != nullptr && history->m_CounterCLastCopy < history->m_CounterBLastCopy;
}

// Refreshes the whole bar from the simulation. Each source may be absent: its figures then show 0
// or keep their last text. The hints come last, after the texts and panels have been updated.
void gmoPannelManager::UpdateInfoBar()
{
    simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    const double money = player != nullptr ? double(player->GetMoney()) : 0.0;
    if (m_Treasure != nullptr)
    {
        m_Treasure->SetText(gmoFormatThousands(money));
        // The tooltip text is shown only while the money is neither negative nor falling.
        m_Treasure->SetInfoString(IsMoneyFalling(player) ? qkUniString() : m_TreasureText);
    }
    simCity* city = simCity::Get();
    if (city != nullptr && m_Date != nullptr)
    {
        int32_t day = 0, month = 0, year = 0;
        city->GetDate(day, month, year);
        qkUniString date;
        FormatDatePattern(date, Text("FORMAT_DATE"), day, month, year);
        m_Date->SetText(date);
    }
    int32_t housing = 0, jobs = 0, leisure = 0;
    if (const entManager* entities = entManager::Get())
    {
        const entManager::KindCounts& counts = entities->GetKindCounts();
        housing = counts.m_Housing;
        jobs = counts.m_Jobs;
        leisure = counts.m_Leisure;
    }
    if (m_Standing != nullptr)
        m_Standing->SetText(Number(housing));
    if (m_Industry != nullptr)
        m_Industry->SetText(Number(jobs));
    if (m_Hobbies != nullptr)
        m_Hobbies->SetText(Number(leisure));
    // A player record can only have come from the player manager, so players is known to be
    // non-null inside this block.
    if (m_PlayerColour != nullptr && player != nullptr)
    {
        const uint32_t colour = player->GetColour();
        // The colour is packed with one byte per channel and passed from high to low, with full
        // opacity: 0x336699 gives 51, 102, 153.
        m_PlayerColour->SetColor(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255);
        m_PlayerColour->SetText(Number(int32_t(players->GetCurrentPlayer())));
    }
    if (m_Gauge != nullptr)
    {
        // The starting position is captured once. The gauge is moved on each update, so reading
        // its position again every time would add the offset on top of the previous one.
        if (!m_GaugeXKnown)
        {
            m_GaugeX = int32_t(m_Gauge->GetX());
            m_GaugeXKnown = true;
        }
        const envWeatherModule* weather = envWeatherModule::Get();
        const float hours = weather != nullptr ? weather->GetHourOfDay() : 0.0f;
        // The hour is scaled to the day's travel: from 20 with an offset of 240, hour 6 gives 20 +
        // 6 * 240 / 24 = 80. Without a weather module the gauge stays at its start.
        m_Gauge->SetPositionAndUpdate(float(m_GaugeX) + hours * m_GaugeOffset / 24.0f, m_Gauge->GetY());
    }
    if (const simCultureManager* cultures = simCultureManager::Get())
    {
        simCulturePanel panel;
        cultures->FillCulturePanel(panel);
        // The panel's arrays are read with the same index as the widgets, so both must follow the
        // order of the culture words.
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        {
            if (m_CultureCounts[c] != nullptr)
                m_CultureCounts[c]->SetText(Number(panel.m_Counts[c]));
            if (qoWidgetProgressBar* gauge = dynamic_cast<qoWidgetProgressBar*>(m_CultureGauges[c]))
                gauge->SetMinMax(panel.m_Satisfaction[c], 0.0f, 100.0f);
        }
    }
    if (m_Population != nullptr)
        m_Population->ProcessFrame();
    // The budget's figures are computed open or not: the bar, the technology tree and scoring read them.
    if (m_Budget != nullptr)
        m_Budget->ProcessFrame();
    if (const simDemography* demography = simDemography::Get())
    {
        qkString birth, death;
        demography->ShowCountdowns(birth, death);
        if (m_Birth != nullptr)
            m_Birth->SetText(qkToWideString(birth));
        if (m_Mortality != nullptr)
            m_Mortality->SetText(qkToWideString(death));
    }
    if (m_Selection != nullptr)
        m_Selection->Refresh();
    if (m_Scoring != nullptr)
        m_Scoring->Update();
    if (m_PopulationLabel != nullptr && city != nullptr)
        m_PopulationLabel->SetText(gmoFormatThousands(city->GetDisplayPopulation()));
    UpdateHints();
}

// Hides all the hints and then shows at most the pending one, so no hint needs its own closing
// code: it disappears at the next update after the pointer is cleared.
void gmoPannelManager::UpdateHints()
{
    for (qoWidget* hint : {m_HintTreasure, m_HintBalance, m_HintPopulation, m_HintCulture})
        SetShown(hint, false);
    // The comparison is strict, so the hint appears exactly when the delay is reached: started at
    // 1000 with a delay of 500, it is still hidden at 1499 and shown at 1500.
    if (m_PendingHint == nullptr || Now() < m_HintStart + m_HintDelay)
        return;
    SetShown(m_PendingHint, true);
    // The culture hint is filled again on each update while it is shown, so a change of culture
    // number is picked up at once.
    if (m_PendingHint == m_HintCulture)
        FillCultureHint();
}

// Only one hint can be pending. Entering replaces the previous one and restarts the delay; leaving
// clears whichever is pending, not just the one passed. A null hint changes nothing.
void gmoPannelManager::ArmHint(qoWidget* hint, bool entering)
{
    if (hint == nullptr)
        return;
    if (entering)
    {
        m_PendingHint = hint;
        m_HintStart = Now();
    }
    else
    {
        m_PendingHint = nullptr;
        m_HintStart = 0;
    }
}

void gmoPannelManager::ShowCultureHintNow(int32_t culture)
{
    if (m_HintCulture == nullptr)
        return;
    gmoUserValue::SetNumber(m_HintCulture, culture);
    m_PendingHint = m_HintCulture;
    // The start is set back by the whole delay so that the next update finds it already elapsed:
    // at 9000 with a delay of 500 the start is 8500. The hint then stays until a hover replaces or
    // clears it.
    m_HintStart = Now() - m_HintDelay;
}

// The visibility of the player colour widget serves as the state for the whole group, so there is
// no separate flag to keep in step. If that widget is absent, each call shows the group.
bool gmoPannelManager::TogglePopulationInfo()
{
    const bool on = !(m_PlayerColour != nullptr && m_PlayerColour->IsVisible());
    SetShown(m_PlayerColour, on);
    for (qoWidget* button : m_MapButtons)
        SetShown(button, on);
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
    {
        SetShown(m_CultureStanding[c], on);
        SetShown(m_CultureIcons[c], on);
    }
    SetShown(m_Birth, on);
    SetShown(m_Mortality, on);
    SetShown(m_CultureMain, on);
    return true;
}

void gmoPannelManager::OnSelectionChanged()
{
    if (m_Population != nullptr)
        m_Population->ClearOverlay();
    if (m_City != nullptr)
        m_City->ResetOverlays();
}

// With force, the overlay is brought to the state given by on, and nothing happens if it is
// already there. Without force, on is ignored and the overlay toggles. The restoreCamera argument
// matters only when an open overlay closes.
void gmoPannelManager::SwitchDistrictOverlay(bool force, bool on, bool restoreCamera)
{
    if (m_DistrictLabels == nullptr)
        return;
    if (force ? !on : m_DistrictLabels->IsOpen())
    {
        if (m_DistrictLabels->IsOpen())
            m_DistrictLabels->Close(restoreCamera);
    }
    else if (!m_DistrictLabels->IsOpen())
        m_DistrictLabels->Open();
}

bool gmoPannelManager::IsDistrictOverlayOpen() const
{
    return m_DistrictLabels != nullptr && m_DistrictLabels->IsOpen();
}

// Returns the first pushed button, or 5 when none is pushed. That value lies outside the four
// button indices, so callers must test the range before using the result as an index.
int32_t gmoPannelManager::GetDayTimeButton() const
{
    for (int32_t i = 0; i < DAY_BUTTON_COUNT; ++i)
        if (IsPushed(m_DayButtons[i]))
            return i;
    return 5;
}

// Brings the buttons in line with the weather module when the effect was changed elsewhere. An
// effect of -1, any other value out of range or an absent module leaves all of them released.
void gmoPannelManager::SyncDayTimeButtons()
{
    for (qoWidget* button : m_DayButtons)
        SetState(button, 1);
    const envWeatherModule* weather = envWeatherModule::Get();
    const int32_t phase = weather != nullptr ? weather->GetForcedDayEffect() : -1;
    if (phase >= 0 && phase < DAY_BUTTON_COUNT)
        SetState(m_DayButtons[phase], 2);
}

void gmoPannelManager::SetMonthBalance(int32_t balance)
{
    gmoSetMoneyText(m_Balance, balance);
}

void gmoPannelManager::ShowConstructionToggleButton(bool on)
{
    SetShown(m_ConstructionToggle, on);
}
