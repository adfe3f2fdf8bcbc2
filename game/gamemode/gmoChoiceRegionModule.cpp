// gmoChoiceRegionModule: the region choice screen of the campaign, and the unlock rule of regions and maps.
#include "gmoChoiceRegionModule.h"

#include "fwkFrameWnd.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoIntroBriefScreen.h"
#include "gmoSaveScreen.h"
#include "gmoTutorial.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"

#include <algorithm>

namespace {

// The fourteen widgets enabled and disabled together.
const char* const s_CrmTogether[] = {"BUT_REGIONSCREEN_MOUNTAIN",
                                     "BUT_REGIONSCREEN_TEMPERATE",
                                     "BUT_REGIONSCREEN_CANYON",
                                     "BUT_REGIONSCREEN_TROPICAL",
                                     "BUT_REGIONSCREEN_MEDITERRANEAN",
                                     "WID_REGIONSCREEN_MOUNTAIN_PLAY",
                                     "WID_REGIONSCREEN_TEMPERATE_PLAY",
                                     "WID_REGIONSCREEN_CANYON_PLAY",
                                     "WID_REGIONSCREEN_TROPICAL_PLAY",
                                     "WID_REGIONSCREEN_MEDITERRANEAN_PLAY",
                                     "WID_REGIONSCREEN_PROFIL_EN_COURS",
                                     "BUT_REGIONSCREEN_LOAD",
                                     "BUT_REGIONSCREEN_RETURN_MAINSCREEN",
                                     "BUT_REGIONSCREEN_EXIT"};

// One row ties a region to the game state its click enters and to the three widgets that stand for
// it. InitScreen, CrmOnClick and Show each loop over the rows, so a row's names have to belong to
// the same region.
struct CrmRegion
{
    gmoIntroBriefScreen::Region m_Region;
    int32_t m_State;
    const char* m_Button;
    const char* m_Play;
    const char* m_Lock;
};

// A new row here gets its callbacks, its click and its lock refresh from the loops. Its button and
// play widget also have to go into s_CrmTogether, or SetButtonsEnabled will pass them by.
const CrmRegion s_CrmRegions[] = {
    {gmoIntroBriefScreen::REGION_MOUNTAIN, 17, "BUT_REGIONSCREEN_MOUNTAIN", "WID_REGIONSCREEN_MOUNTAIN_PLAY",
     "WID_REGIONSCREEN_MOUTAIN_LOCK"},
    {gmoIntroBriefScreen::REGION_CANYON, 18, "BUT_REGIONSCREEN_CANYON", "WID_REGIONSCREEN_CANYON_PLAY",
     "WID_REGIONSCREEN_CANYON_LOCK"},
    {gmoIntroBriefScreen::REGION_TEMPERATE, 19, "BUT_REGIONSCREEN_TEMPERATE", "WID_REGIONSCREEN_TEMPERATE_PLAY",
     "WID_REGIONSCREEN_TEMPERATE_LOCK"},
    {gmoIntroBriefScreen::REGION_MEDITERRANEAN, 20, "BUT_REGIONSCREEN_MEDITERRANEAN",
     "WID_REGIONSCREEN_MEDITERRANEAN_PLAY", "WID_REGIONSCREEN_MEDITERRANEAN_LOCK"},
    {gmoIntroBriefScreen::REGION_TROPICAL, 21, "BUT_REGIONSCREEN_TROPICAL", "WID_REGIONSCREEN_TROPICAL_PLAY",
     "WID_REGIONSCREEN_TROPICAL_LOCK"},
};

constexpr int32_t s_CrmStateMain = 4;
constexpr int32_t s_CrmStateTutorial = 22;
constexpr int32_t s_CrmStateSandbox = 23;

qoWidget* CrmFind(const char* name)
{
    return gmoFindWidget(name, "gmoChoiceRegionModule");
}

// One callback serves each widget InitScreen wires and tells them apart by name. It returns true
// on every path, even when the click is ignored.
bool CrmOnClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoChoiceRegionModule* screen = gmoChoiceRegionModule::Get();
    // The IsEnabled test is what gives SetButtonsEnabled(false) its effect here: a click that
    // still arrives at a disabled widget does nothing.
    if (screen == nullptr || widget == nullptr || button != 0 || !widget->IsEnabled())
        return true;
    const qkString& name = widget->GetName();
    // The unlock rule is not asked here. A click on the lock enters the same state as a click on
    // the region's button.
    for (const CrmRegion& region : s_CrmRegions)
        if (name == region.m_Button || name == region.m_Play || name == region.m_Lock)
        {
            SetGameState(region.m_State);
            return true;
        }
    if (name == "BUT_REGIONSCREEN_LOAD")
    {
        // The buttons go off only when there is a save screen to open. Without one the screen
        // stays usable instead of being left disabled with nothing opened over it.
        if (gmoSaveScreen* saves = gmoSaveScreen::Get())
        {
            screen->SetButtonsEnabled(false);
            saves->OpenLoadScreen();
        }
    }
    else if (name == "BUT_REGIONSCREEN_RETURN_MAINSCREEN")
        SetGameState(s_CrmStateMain);
    else if (name == "BUT_REGIONSCREEN_EXIT")
        fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
    else if (name == "BUT_REGIONSCREEN_TUTORIAL")
    {
        // The return target is set before the state change, so it is already in place when the
        // tutorial state begins.
        if (gmoTutorial* tutorial = gmoTutorial::Get())
            tutorial->SetReturnTarget(gmoTutorial::RETURN_REGION_SCREEN);
        SetGameState(s_CrmStateTutorial);
    }
    else if (name == "BUT_REGIONSCREEN_SANDBOX")
        SetGameState(s_CrmStateSandbox);
    return true;
}

} // namespace

int32_t gmoGetUnlockLevel()
{
    // The max treats anything below -1 as no medal, so the level never drops under 0. A best medal
    // of -1 gives level 0, and a best medal of 1 gives level 2.
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? std::max(players->GetProfileMedal().GetBestMedal(), -1) + 1 : 0;
}

bool gmoIsUnlocked(int32_t difficulty)
{
    // A difficulty of 5 is clamped to 3 and so needs level 3, while -2 becomes 0 and is open to
    // every profile, since the level is at least 0.
    return gmoGetUnlockLevel() >= std::clamp(difficulty, 0, 3);
}

gmoChoiceRegionModule::gmoChoiceRegionModule(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoChoiceRegionModule::~gmoChoiceRegionModule()
{
    // Only the registered instance clears the pointer, so destroying an older screen leaves a
    // newer one reachable.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoChoiceRegionModule::InitScreen()
{
    FindRoot("REGIONSCREEN");
    // The locks get the callback too, because a locked region still opens its map choice. A widget
    // that is not found is skipped and does not fail the init.
    for (const CrmRegion& region : s_CrmRegions)
        for (const char* name : {region.m_Button, region.m_Play, region.m_Lock})
            if (qoWidget* widget = CrmFind(name))
                widget->CreateCallbackTable()->m_OnButtonUp = CrmOnClick;
    for (const char* name : {"BUT_REGIONSCREEN_LOAD", "BUT_REGIONSCREEN_RETURN_MAINSCREEN", "BUT_REGIONSCREEN_EXIT",
                             "BUT_REGIONSCREEN_TUTORIAL", "BUT_REGIONSCREEN_SANDBOX"})
        if (qoWidget* widget = CrmFind(name))
            widget->CreateCallbackTable()->m_OnButtonUp = CrmOnClick;
    for (const char* name :
         {"WID_REGIONSCREEN_MEDAL_BRONZE_REF", "WID_REGIONSCREEN_MEDAL_SILVER_REF", "WID_REGIONSCREEN_MEDAL_GOLD_REF"})
        CrmFind(name);
    return true;
}

void gmoChoiceRegionModule::SetButtonsEnabled(bool on)
{
    for (const char* name : s_CrmTogether)
        if (qoWidget* widget = CrmFind(name))
            widget->SetEnable(on);
}

void gmoChoiceRegionModule::Show()
{
    gmoScreenModule::Show();
    // This undoes the SetButtonsEnabled(false) made when the load screen was opened.
    SetButtonsEnabled(true);
    simPlayerManager* players = simPlayerManager::Get();
    // The name stays empty without a player manager, and the empty text is still written, so no
    // earlier profile's name remains on the screen.
    qkUniString profile;
    if (players != nullptr)
    {
        players->GetCurrentProfileName(profile);
        players->ListSaves();
    }
    if (qoWidget* name = CrmFind("WID_REGIONSCREEN_PROFIL_EN_COURS"))
        name->SetText(profile);
    // The locks are worked out anew each time the screen is shown, so a medal won since the last
    // visit counts. With level 1, regions of difficulty 0 and 1 lose their lock and those of 2 and
    // 3 keep it.
    for (const CrmRegion& region : s_CrmRegions)
        if (qoWidget* lock = CrmFind(region.m_Lock))
            lock->SetVisibleAndEnable(!gmoIsUnlocked(gmoIntroBriefScreen::GetRegionDifficulty(region.m_Region)));
}
