// gmoChoiceMapModule: a map choice screen of the campaign, one per region, each made from its row.
#include "gmoChoiceMapModule.h"

#include "fwkFrameWnd.h"
#include "gmoChoiceRegionModule.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoMainScreenModule.h"
#include "lcDataHandlerL.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"

#include <string>

namespace {

// Runs a region's map choice from its row: widget names are built from the row, and clicks are
// traced back to a screen and slot by comparing those names. Each screen registers itself by
// region in s_Screens, which the free callbacks search because they are handed just a widget.
// InitScreen attaches the callbacks, Show brings locks, medals and save pictures up to date, and
// the root's draw callback paints the pictures. Map clicks go on to the brief screen, resets to
// the main screen module.
constexpr int32_t s_CmmStateMain = 4;
constexpr int32_t s_CmmStateRegion = 16;

// The region screen's medal pictures and the hints of a locked map, by difficulty 1 to 3.
const char* const s_CmmMedalRefs[4] = {nullptr, "WID_REGIONSCREEN_MEDAL_BRONZE_REF",
                                       "WID_REGIONSCREEN_MEDAL_SILVER_REF", "WID_REGIONSCREEN_MEDAL_GOLD_REF"};
// Both tables are indexed directly by difficulty; entry 0 is null and must not be used.
const char* const s_CmmMedalHints[4] = {nullptr, "WID_BRONZE_UNLOCK", "WID_SILVER_UNLOCK", "WID_GOLD_UNLOCK"};

qoWidget* CmmFind(const qkString& name)
{
    return gmoFindWidget(name.c_str(), "gmoChoiceMapModule");
}

// Empty text when there is no widget manager.
qkUniString CmmText(const char* key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

// The screen and the map slot of a clicked widget: kind "" or "_PLAY" for a map click, "_RESET" for a reset.
bool CmmFindSlot(const qoWidget* widget, const char* kind, gmoChoiceMapModule*& screen, uint32_t& slot)
{
    // Regions without a live screen are skipped. On a match both outputs are set; otherwise they
    // stay untouched.
    for (uint32_t r = 0; r < gmoIntroBriefScreen::REGION_COUNT; ++r)
    {
        gmoChoiceMapModule* candidate = gmoChoiceMapModule::GetScreen(gmoIntroBriefScreen::Region(r));
        if (candidate == nullptr)
            continue;
        for (uint32_t m = 0; m < candidate->GetRow().m_MapCount; ++m)
            if (widget->GetName() == candidate->GetMapWidgetName(m, kind))
            {
                screen = candidate;
                slot = m;
                return true;
            }
    }
    return false;
}

// Acts on button 0 of an enabled widget; a click that is ignored returns true as well.
bool CmmOnClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    if (widget == nullptr || button != 0 || !widget->IsEnabled())
        return true;
    gmoChoiceMapModule* screen = nullptr;
    uint32_t slot = 0;
    if (CmmFindSlot(widget, "", screen, slot) || CmmFindSlot(widget, "_PLAY", screen, slot))
        screen->OnMapClick(slot);
    else if (CmmFindSlot(widget, "_RESET", screen, slot))
        screen->OnResetClick(slot);
    return true;
}

bool CmmOnScreenButton(qoWidget* widget, int32_t button, const qoMouseState*)
{
    if (widget == nullptr || button != 0 || !widget->IsEnabled())
        return true;
    const std::string name = widget->GetName().c_str();
    // The length test keeps size() - 20 from wrapping around on a short name. The suffix alone
    // decides, so one callback serves every region: BUT_REGIONSCREEN_CANYON_RETURN_MAINSCREEN
    // leads to the main state.
    if (name.size() > 20 && name.compare(name.size() - 20, 20, "_RETURN_REGIONSCREEN") == 0)
        SetGameState(s_CmmStateRegion);
    else if (name.size() > 18 && name.compare(name.size() - 18, 18, "_RETURN_MAINSCREEN") == 0)
        SetGameState(s_CmmStateMain);
    else if (name.size() > 5 && name.compare(name.size() - 5, 5, "_EXIT") == 0)
        fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
    return true;
}

// The drawn widget is matched against each screen's root to find whose pictures to paint.
void CmmOnDraw(qoWidget* widget)
{
    for (uint32_t r = 0; r < gmoIntroBriefScreen::REGION_COUNT; ++r)
        if (gmoChoiceMapModule* screen = gmoChoiceMapModule::GetScreen(gmoIntroBriefScreen::Region(r));
            screen != nullptr && screen->GetRoot() == widget)
            screen->DrawSavedMaps();
}

} // namespace

gmoChoiceMapModule::gmoChoiceMapModule(wdControllerBase* controller, const Row& row)
    : gmoScreenModule(controller), m_Row(row)
{
    // Keeps every loop over the slots inside the arrays of MAX_MAPS maps, names and pictures. The
    // row is copied, but its strings are not, so they must outlive the screen.
    if (m_Row.m_MapCount > MAX_MAPS)
        m_Row.m_MapCount = MAX_MAPS;
    if (m_Row.m_Region < gmoIntroBriefScreen::REGION_COUNT)
        s_Screens[m_Row.m_Region] = this;
}

gmoChoiceMapModule::~gmoChoiceMapModule()
{
    // The entry may already belong to a later screen of the same region, which must stay
    // registered.
    if (m_Row.m_Region < gmoIntroBriefScreen::REGION_COUNT && s_Screens[m_Row.m_Region] == this)
        s_Screens[m_Row.m_Region] = nullptr;
}

gmoChoiceMapModule* gmoChoiceMapModule::GetScreen(gmoIntroBriefScreen::Region region)
{
    return region < gmoIntroBriefScreen::REGION_COUNT ? s_Screens[region] : nullptr;
}

// For the canyon's slot 0, "" gives BUT_REGIONSCREEN_CAN_CANYON_BAY and "_LOCK" gives
// WID_REGIONSCREEN_CAN_CANYON_BAY_LOCK. A slot outside the row gives an empty name. The kind must
// not be null.
qkString gmoChoiceMapModule::GetMapWidgetName(uint32_t slot, const char* kind) const
{
    qkString name;
    if (slot < m_Row.m_MapCount)
        name.Sprintf("%s_REGIONSCREEN_%s_%s%s", kind[0] == '\0' || std::string(kind) == "_RESET" ? "BUT" : "WID",
                     m_Row.m_Abbreviation, m_Row.m_MapNames[slot], kind);
    return name;
}

qkString gmoChoiceMapModule::GetScreenWidgetName(const char* kind) const
{
    qkString name;
    // For the canyon, "_EXIT" gives BUT_REGIONSCREEN_CANYON_EXIT; the profile name is the one kind
    // with the WID prefix.
    name.Sprintf("%s_%s%s", std::string(kind) == "_PROFIL_EN_COURS" ? "WID" : "BUT", m_Row.m_Root, kind);
    return name;
}

// A widget that is not found is passed over, and the result is true all the same.
bool gmoChoiceMapModule::InitScreen()
{
    if (qoWidget* root = FindRoot(m_Row.m_Root))
        root->CreateCallbackTable()->m_OnDraw = CmmOnDraw;
    for (uint32_t m = 0; m < m_Row.m_MapCount; ++m)
    {
        for (const char* kind : {"", "_PLAY", "_RESET"})
            if (qoWidget* widget = CmmFind(GetMapWidgetName(m, kind)))
                widget->CreateCallbackTable()->m_OnButtonUp = CmmOnClick;
        CmmFind(GetMapWidgetName(m, "_LOCK"));
        CmmFind(GetMapWidgetName(m, "_UNLOCK"));
    }
    for (const char* kind : {"_RETURN_REGIONSCREEN", "_RETURN_MAINSCREEN", "_EXIT"})
        if (qoWidget* widget = CmmFind(GetScreenWidgetName(kind)))
            widget->CreateCallbackTable()->m_OnButtonUp = CmmOnScreenButton;
    CmmFind(GetScreenWidgetName("_PROFIL_EN_COURS"));
    return true;
}

void gmoChoiceMapModule::RefreshSavedMaps()
{
    // Released before loading, so a map whose save is gone does not keep showing its old picture.
    for (gmoMapPicture& picture : m_Pictures)
        picture.Release();
    const gmoMainScreenModule* main = gmoMainScreenModule::Get();
    for (uint32_t m = 0; m < m_Row.m_MapCount; ++m)
    {
        qkString save;
        // Without the main screen module no map counts as saved, and every reset button is hidden.
        const bool saved = main != nullptr && main->GetMapStartFile(m_Row.m_Maps[m], save);
        if (saved)
            m_Pictures[m].Load(qkToWideString(save));
        // The reset shows with a usable save, also one whose picture is missing or refused.
        if (qoWidget* reset = CmmFind(GetMapWidgetName(m, "_RESET")))
            reset->SetVisibleAndEnable(saved);
    }
}

void gmoChoiceMapModule::Show()
{
    gmoScreenModule::Show();
    RefreshSavedMaps();
    qkUniString profile;
    if (const simPlayerManager* players = simPlayerManager::Get())
        players->GetCurrentProfileName(profile);
    if (qoWidget* name = CmmFind(GetScreenWidgetName("_PROFIL_EN_COURS")))
        name->SetText(profile);
    for (uint32_t m = 0; m < m_Row.m_MapCount; ++m)
    {
        const int32_t difficulty = gmoIntroBriefScreen::GetMapDifficulty(m_Row.m_Maps[m]);
        qoWidget* lock = CmmFind(GetMapWidgetName(m, "_LOCK"));
        qoWidget* unlock = CmmFind(GetMapWidgetName(m, "_UNLOCK"));
        // For an unlocked map just the lock is hidden; the unlock widget keeps its texture and
        // hint.
        if (gmoIsUnlocked(difficulty))
        {
            if (lock != nullptr)
                lock->SetVisibleAndEnable(false);
            continue;
        }
        if (lock != nullptr)
            lock->SetVisibleAndEnable(true);
        // A locked map has a difficulty of 1 to 3 (the unlock level is never below 0).
        qoWidget* medal = CmmFind(qkString(s_CmmMedalRefs[difficulty]));
        // The medal picture is borrowed from a reference widget by its file. A locked map of
        // difficulty 2 gets the silver medal and the WID_SILVER_UNLOCK hint; if either widget is
        // missing, the texture stays as it was.
        qoGraphicObject* from = medal != nullptr ? medal->GetTextureState(0) : nullptr;
        if (from != nullptr && unlock != nullptr)
            unlock->SetTexture(from->GetFile(), 0);
        const qkUniString hint = CmmText(s_CmmMedalHints[difficulty]);
        if (lock != nullptr)
            lock->SetInfoString(hint);
        if (unlock != nullptr)
            unlock->SetInfoString(hint);
    }
}

void gmoChoiceMapModule::Hide()
{
    gmoScreenModule::Hide();
}

// Show does not disable the map and play widgets of a locked map, so the lock is enforced here.
void gmoChoiceMapModule::OnMapClick(uint32_t slot)
{
    if (slot >= m_Row.m_MapCount || !gmoIsUnlocked(gmoIntroBriefScreen::GetMapDifficulty(m_Row.m_Maps[slot])))
        return;
    if (gmoIntroBriefScreen* brief = gmoIntroBriefScreen::Get())
        brief->OpenMap(m_Row.m_Maps[slot]);
}

void gmoChoiceMapModule::OnResetClick(uint32_t slot)
{
    if (slot >= m_Row.m_MapCount)
        return;
    if (gmoMainScreenModule* main = gmoMainScreenModule::Get())
        main->ResetMap(m_Row.m_Maps[slot]);
    // Pictures and reset buttons are worked out again from the saves, so the screen follows the
    // reset at once.
    RefreshSavedMaps();
}

void gmoChoiceMapModule::DrawSavedMaps()
{
    // Slots without a loaded picture are skipped, which leaves their map button as it is.
    for (uint32_t m = 0; m < m_Row.m_MapCount; ++m)
        if (!m_Pictures[m].IsEmpty())
            m_Pictures[m].DrawOn(CmmFind(GetMapWidgetName(m, "")));
}
