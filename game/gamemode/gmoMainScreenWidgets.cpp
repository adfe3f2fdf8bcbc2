// gmoMainScreenWidgets: the main screen's buttons, profile boxes and list, version label and menu film.
#include "fwkFrameWnd.h"
#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "gmoMainScreenModule.h"
#include "gmoTutorial.h"
#include "ovwMinimapModule.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <string>

namespace {

// The seven main buttons, enabled and disabled together.
const char* const s_MswMainButtons[] = {"BUT_MAINSCREEN_CREATE_PROFIL", "BUT_MAINSCREEN_LOAD_PROFILE",
                                        "BUT_MAINSCREEN_OPTIONS",       "BUT_MAINSCREEN_EDITOR",
                                        "BUT_MAINSCREEN_CREDITS",       "BUT_MAINSCREEN_EXIT",
                                        "BUT_MAINSCREEN_TUTORIAL_TITLE"};
// The game states the buttons lead to.
constexpr int32_t s_MswStateCredits = 8;
constexpr int32_t s_MswStateOptions = 9;
constexpr int32_t s_MswStateRegion = 16;
constexpr int32_t s_MswStateTutorial = 22;
constexpr int32_t s_MswStateSandbox = 23;

// No caller below uses the result untested: a widget missing from the overlay only drops the step
// that needed it.
qoWidget* MswFind(const char* name)
{
    return gmoFindWidget(name, "gmoMainScreenModule");
}

void MswShow(const char* name, bool on)
{
    if (qoWidget* widget = MswFind(name))
        widget->SetVisibleAndEnable(on);
}

// Null when the widget is missing and also when it is not an edit box, so callers have one test
// for both.
qoWidgetEditText* MswNameBox()
{
    return dynamic_cast<qoWidgetEditText*>(MswFind("EDIT_SET_PROFIL"));
}

qoWidgetListBox* MswProfileList()
{
    return dynamic_cast<qoWidgetListBox*>(MswFind("LISTBOX_LOAD_PROFIL_LIST"));
}

gmoMainScreenModule* MswScreen()
{
    return gmoMainScreenModule::Get();
}

// A missing box reads as an empty name, the same as a box the player left empty.
qkUniString MswTypedName()
{
    const qoWidgetEditText* box = MswNameBox();
    return box != nullptr ? box->GetText() : qkUniString();
}

// The name box emptied and its focus taken, or given.
void MswEmptyNameBox(bool focus)
{
    qoWidgetEditText* box = MswNameBox();
    if (box == nullptr)
        return;
    // The text is emptied before the caret moves to 0, so the caret never points past the end of
    // the new text.
    box->SetText(qkUniString(u""));
    box->SetCaret(0);
    box->SetFocus(focus);
}

using MswAction = void (*)(gmoMainScreenModule& screen);

struct MswButton
{
    const char* m_Name;
    MswAction m_Action;
};

void MswCreateProfile(gmoMainScreenModule& screen)
{
    // Must come first: it also empties the name box and takes its focus, which the last step gives
    // back.
    screen.CloseProfileBoxes();
    MswShow("BOX_SET_PROFIL", true);
    if (qoWidgetEditText* box = MswNameBox())
        box->SetFocus(true);
}

void MswLoadProfile(gmoMainScreenModule& screen)
{
    screen.CloseProfileBoxes();
    // The list is rebuilt at each opening, so it follows profiles created or deleted since the
    // last one.
    screen.FillProfileList();
    MswShow("LOAD_PROFIL_LIST", true);
}

void MswOptions(gmoMainScreenModule& screen)
{
    screen.CloseProfileBoxes();
    SetGameState(s_MswStateOptions);
}

void MswCredits(gmoMainScreenModule& screen)
{
    screen.CloseProfileBoxes();
    SetGameState(s_MswStateCredits);
}

void MswTutorial(gmoMainScreenModule& screen)
{
    screen.CloseProfileBoxes();
    // The return target is set before the state changes, so the tutorial state starts with it in
    // place. Without a tutorial object the state still changes.
    if (gmoTutorial* tutorial = gmoTutorial::Get())
        tutorial->SetReturnTarget(gmoTutorial::RETURN_MAIN_SCREEN);
    SetGameState(s_MswStateTutorial);
}

void MswEditor(gmoMainScreenModule& screen)
{
    if (!wdGetProgramHooks().m_IsWorldEditor())
        screen.LaunchEditor();
}

void MswExit(gmoMainScreenModule& screen)
{
    screen.Exit(fwkFrameWnd::IsFullScreen());
}

void MswQuitNo(gmoMainScreenModule& screen)
{
    screen.AnswerQuit(false);
}

void MswQuitYes(gmoMainScreenModule& screen)
{
    screen.AnswerQuit(true);
}

void MswProfileValid(gmoMainScreenModule& screen)
{
    screen.ValidateTypedProfile();
}

void MswProfileExit(gmoMainScreenModule& screen)
{
    screen.CancelNewProfile();
}

// Goes back to typing: the name box returns empty and focused, and the main buttons that
// ValidateTypedProfile disabled for the question work again.
void MswAlreadyThereNo(gmoMainScreenModule& screen)
{
    MswShow("BOX_ATTENTION_PROFIL_ALREADY_THERE", false);
    MswShow("BOX_SET_PROFIL", true);
    MswEmptyNameBox(true);
    screen.EnableMainButtons(true);
}

void MswAlreadyThereYes(gmoMainScreenModule& screen)
{
    // The name is read before the box is emptied: while the question is shown, the hidden name box
    // is the one place these handlers keep it.
    const qkUniString name = MswTypedName();
    MswEmptyNameBox(false);
    MswShow("BOX_ATTENTION_PROFIL_ALREADY_THERE", false);
    screen.EnableMainButtons(true);
    screen.ChooseExistingProfile(name);
}

void MswListValid(gmoMainScreenModule& screen)
{
    const qkUniString name = screen.GetSelectedListProfile();
    // Without a selected line the list stays open and the click has no effect.
    if (name.IsEmpty())
        return;
    MswShow("LOAD_PROFIL_LIST", false);
    screen.ChooseExistingProfile(name);
}

void MswListExit(gmoMainScreenModule& screen)
{
    MswShow("LOAD_PROFIL_LIST", false);
    // Opening the list hid the current-profile box; reading the profile again brings it back when
    // there is one.
    screen.RefreshCurrentProfile();
}

void MswListDelete(gmoMainScreenModule& screen)
{
    if (screen.GetSelectedListProfile().IsEmpty())
        return;
    // The list is hidden but not reset, so its selected line is still there for MswEraseYes to
    // read.
    MswShow("LOAD_PROFIL_LIST", false);
    MswShow("BOX_ATTENTION_ERASE_PROFIL", true);
}

void MswEraseNo(gmoMainScreenModule&)
{
    MswShow("BOX_ATTENTION_ERASE_PROFIL", false);
    // Nothing was deleted, so the list comes back as it was, without a refill.
    MswShow("LOAD_PROFIL_LIST", true);
}

void MswEraseYes(gmoMainScreenModule& screen)
{
    const qkUniString name = screen.GetSelectedListProfile();
    if (simPlayerManager* players = simPlayerManager::Get(); players != nullptr && !name.IsEmpty())
        players->DeleteProfile(name);
    // Refilled after the deletion, so that the erased name is gone from the list before it is
    // shown again.
    screen.FillProfileList();
    MswShow("BOX_ATTENTION_ERASE_PROFIL", false);
    MswShow("LOAD_PROFIL_LIST", true);
    // The erased profile may have been the current one; reading it again drops a name whose
    // profile no longer exists.
    screen.RefreshCurrentProfile();
}

// The current profile selected, and the campaign's region screen or the sandbox.
void MswLaunch(gmoMainScreenModule& screen, bool sandbox)
{
    simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr || screen.GetCurrentProfile().IsEmpty())
        return;
    // The profile and the sandbox flag are both set before the state change, so the screen that
    // follows finds them ready. With no player manager or no current profile, none of the three
    // steps happens.
    players->SelectProfile(screen.GetCurrentProfile());
    players->m_Sandbox = sandbox;
    SetGameState(sandbox ? s_MswStateSandbox : s_MswStateRegion);
}

void MswLaunchCampaign(gmoMainScreenModule& screen)
{
    MswLaunch(screen, false);
}

void MswLaunchSandbox(gmoMainScreenModule& screen)
{
    MswLaunch(screen, true);
}

// BindWidgets walks this table to bind the clicks and MswOnClick walks it to find the action, so a
// new button needs just one row here. Names must match the widgets' names exactly; if a name stood
// twice, only its first row would run. The first seven rows are the buttons that EnableMainButtons
// switches, which are listed separately in s_MswMainButtons.
const MswButton s_MswButtons[] = {
    {"BUT_MAINSCREEN_CREATE_PROFIL", MswCreateProfile},
    {"BUT_MAINSCREEN_LOAD_PROFILE", MswLoadProfile},
    {"BUT_MAINSCREEN_OPTIONS", MswOptions},
    {"BUT_MAINSCREEN_EDITOR", MswEditor},
    {"BUT_MAINSCREEN_CREDITS", MswCredits},
    {"BUT_MAINSCREEN_EXIT", MswExit},
    {"BUT_MAINSCREEN_TUTORIAL_TITLE", MswTutorial},
    {"BUT_ATTENTION_QUIT_GAME_EXIT", MswQuitNo},
    {"BUT_ATTENTION_QUIT_GAME_VALID", MswQuitYes},
    {"SAUVEGARDE_PROFIL_VALID", MswProfileValid},
    {"SAUVEGARDE_PROFIL_EXIT", MswProfileExit},
    {"BUT_ATTENTION_PROFIL_ALREADY_THERE_EXIT", MswAlreadyThereNo},
    {"BUT_ATTENTION_PROFIL_ALREADY_THERE_VALID", MswAlreadyThereYes},
    {"BUT_LOAD_PROFIL_VALID", MswListValid},
    {"BUT_LOAD_PROFIL_EXIT", MswListExit},
    {"BUT_LOAD_PROFIL_DELETE", MswListDelete},
    {"SAUVEGARDE_ATTENTION_ERASE_PROFIL_EXIT", MswEraseNo},
    {"SAUVEGARDE_ATTENTION_ERASE_PROFIL_VALID", MswEraseYes},
    {"BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL", MswLaunchCampaign},
    {"BUT_MAINSCREEN_LAUNCH_SANDBOX", MswLaunchSandbox},
};

// A button's click runs the action of its row of the table.
bool MswOnClick(qoWidget* widget, int32_t button, const qoMouseState*)
{
    gmoMainScreenModule* screen = MswScreen();
    // Only button 0 on an enabled widget acts, which is what keeps the main buttons quiet while a
    // question is open. An ignored click still returns true, like a handled one.
    if (screen == nullptr || widget == nullptr || button != 0 || !widget->IsEnabled())
        return true;
    for (const MswButton& entry : s_MswButtons)
        if (widget->GetName() == entry.m_Name)
        {
            entry.m_Action(*screen);
            break;
        }
    return true;
}

bool MswOnListPress(qoWidget*, int32_t, const qoMouseState*)
{
    // This does not select anything itself: PlaceListSelection asks the list for its selected line
    // and moves the highlight there.
    if (gmoMainScreenModule* screen = MswScreen())
        screen->PlaceListSelection();
    return true;
}

// The name box's characters: Enter validates; a character a file name refuses is taken out again.
void MswOnNameKey(qoWidget* widget, int32_t kind, intptr_t a, intptr_t, intptr_t, intptr_t)
{
    gmoMainScreenModule* screen = MswScreen();
    if (screen == nullptr || kind != qoWidget::State_KeyDown)
        return;
    const uint32_t code = static_cast<uint32_t>(a);
    // Only the low 16 bits are compared, so a code such as 0x1000D also counts as Enter (0x1000D &
    // 0xFFFF = 13). This test must stay before the next one, which drops codes above 0xFFFF.
    if ((code & 0xFFFFu) == 13u)
    {
        screen->ValidateTypedProfile();
        return;
    }
    // Control characters (31 and below, such as backspace, 8) and accepted characters leave the
    // text alone; only a refused character goes on.
    if (code <= 31 || code > 0xFFFFu || qkIsFileNameChar(static_cast<char16_t>(code)))
        return;
    // The text already holds the typed character here. If '?' is refused, "AB?" becomes "AB" and
    // the caret goes to 2, the end of the shortened text.
    std::u16string text = widget->GetText().c_str();
    if (!text.empty() && text.back() == static_cast<char16_t>(code))
        text.pop_back();
    widget->SetText(qkUniString(text.c_str()));
    if (qoWidgetEditText* box = dynamic_cast<qoWidgetEditText*>(widget))
        box->SetCaret(static_cast<int32_t>(text.size()));
}

} // namespace

void gmoMainScreenModule::BindWidgets()
{
    // Widgets that are not found are skipped, so an overlay without some of the buttons still gets
    // the others bound.
    for (const MswButton& entry : s_MswButtons)
        if (qoWidget* widget = MswFind(entry.m_Name))
            widget->CreateCallbackTable()->m_OnButtonUp = MswOnClick;
    if (qoWidget* list = MswFind("LISTBOX_LOAD_PROFIL_LIST"))
        list->CreateCallbackTable()->m_OnButtonDown = MswOnListPress;
    if (qoWidget* box = MswFind("EDIT_SET_PROFIL"))
    {
        box->CreateCallbackTable()->m_OnStateChange = MswOnNameKey;
        if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(box))
            edit->SetEditType(qoWidgetEditText::Edit_AlphaNum);
    }
    if (qoWidget* version = MswFind("MAINSCREEN_VERSION"))
    {
        version->SetText(qkUniString(u""));
        const qoWidgetManager* widgets = qoWidgetManager::Get();
        // On a screen of 1024 by 768 the label is given the position 924, 738. Without a widget
        // manager it keeps the place it had.
        if (widgets != nullptr)
            version->SetRelativePosition(widgets->GetScreenWidth() - 100.0f, widgets->GetScreenHeight() - 30.0f);
    }
    for (const char* name :
         {"BOX_SET_PROFIL", "LOAD_PROFIL_LIST", "WID_LOAD_PROFIL_LIST_SELECTION", "BOX_ATTENTION_ERASE_PROFIL",
          "BOX_SET_CURRENT_PROFIL", "WID_MAINSCREENCREEN_PROFIL_EN_COURS", "WID_MAINSCREEN_LAUNCH_CURRENT_PROFIL_TITLE",
          "BOX_ATTENTION_PROFIL_ALREADY_THERE", "BOX_ATTENTION_QUIT_GAME"})
        MswFind(name);
}

void gmoMainScreenModule::Show()
{
    gmoScreenModule::Show();
    // The menu's film plays behind the screen when the overlay has its widget.
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        if (qoWidgetAnimation* film = dynamic_cast<qoWidgetAnimation*>(widgets->FindWidget("ANIMATION_VIDEOMENU")))
        {
            film->SetVisibleAndEnable(true);
            // Hide closes the video, so each Show has to open it again before playing it.
            film->OpenVideo(qkString("DATA/VIDEO/menu.BIK"), false);
            film->PlayVideo();
        }
    RefreshCurrentProfile();
    // The screen may have been left while a question had the main buttons disabled, so they are
    // enabled at each Show.
    EnableMainButtons(true);
}

void gmoMainScreenModule::Hide()
{
    gmoScreenModule::Hide();
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        if (qoWidgetAnimation* film = dynamic_cast<qoWidgetAnimation*>(widgets->FindWidget("ANIMATION_VIDEOMENU")))
        {
            film->SetVisibleAndEnable(false);
            film->CloseVideo();
        }
    ovwMinimapModule::ReleaseResources();
}

// The boxes of the three questions are not touched here; their own answers close them. The
// current-profile box stays hidden until RefreshCurrentProfile shows it again.
void gmoMainScreenModule::CloseProfileBoxes()
{
    MswShow("BOX_SET_CURRENT_PROFIL", false);
    MswEmptyNameBox(false);
    MswShow("BOX_SET_PROFIL", false);
    MswShow("LOAD_PROFIL_LIST", false);
}

void gmoMainScreenModule::CancelNewProfile()
{
    MswEmptyNameBox(false);
    MswShow("BOX_SET_PROFIL", false);
    RefreshCurrentProfile();
}

void gmoMainScreenModule::ValidateTypedProfile()
{
    const qkUniString name = MswTypedName();
    switch (ValidateNewProfile(name))
    {
    case NewProfile::CLOSED:
        CancelNewProfile();
        break;
    case NewProfile::ASKED:
        // The name stays in the box for the answer.
        if (qoWidgetEditText* box = MswNameBox())
            box->SetFocus(false);
        MswShow("BOX_SET_PROFIL", false);
        // The main buttons stay disabled until one of the two answers enables them, so no other
        // box can be opened over the question.
        EnableMainButtons(false);
        MswShow("BOX_ATTENTION_PROFIL_ALREADY_THERE", true);
        break;
    case NewProfile::CREATED:
        MswEmptyNameBox(false);
        MswShow("BOX_SET_PROFIL", false);
        break;
    // The box stays open with its text, so the player can correct the refused name.
    case NewProfile::REFUSED:
        break;
    }
}

void gmoMainScreenModule::FillProfileList()
{
    qoWidgetListBox* list = MswProfileList();
    const simPlayerManager* players = simPlayerManager::Get();
    if (list == nullptr)
        return;
    // Lines are added one by one below, so without the reset a second fill would repeat each
    // profile. Without a player manager the list ends up empty.
    list->Reset();
    if (players != nullptr)
        for (const qkUniString& name : players->GetProfiles())
            if (qoWidgetListBoxLine* line = list->AddLine())
                line->SetCellText(0, name);
    // The lines are laid out before the highlight is placed, because PlaceListSelection reads the
    // position of the selected line's cell.
    list->ScrollLayout();
    PlaceListSelection();
}

// The name is the text of cell 0, where FillProfileList wrote it. No list, no selection (a
// negative line), no line or no cell all give an empty name.
qkUniString gmoMainScreenModule::GetSelectedListProfile() const
{
    const qoWidgetListBox* list = MswProfileList();
    const int32_t selected = list != nullptr ? list->GetSelectedLine() : -1;
    const qoWidgetListBoxLine* line = selected >= 0 ? list->GetLine(selected) : nullptr;
    const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
    return cell != nullptr ? cell->GetText() : qkUniString();
}

void gmoMainScreenModule::PlaceListSelection()
{
    qoWidget* highlight = MswFind("WID_LOAD_PROFIL_LIST_SELECTION");
    const qoWidgetListBox* list = MswProfileList();
    if (highlight == nullptr)
        return;
    const int32_t selected = list != nullptr ? list->GetSelectedLine() : -1;
    const qoWidgetListBoxLine* line = selected >= 0 ? list->GetLine(selected) : nullptr;
    const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
    // No selected line, or one whose cell is not visible, hides the highlight instead of leaving
    // it at its old place.
    if (cell == nullptr || !cell->IsVisible())
    {
        highlight->SetVisibleAndEnable(false);
        return;
    }
    // Only the height follows the cell; the highlight keeps its own x.
    highlight->SetPosition(highlight->GetX(), cell->GetY(), false, true);
    const float top = highlight->GetY();
    // The range is shifted up by 5 at both ends: for a list at y 100 with height 200, the
    // highlight shows while its top is above 95 and below 295, both excluded.
    highlight->SetVisibleAndEnable(top > list->GetY() - 5.0f && top < list->GetY() + list->GetHeight() - 5.0f);
}

void gmoMainScreenModule::EnableMainButtons(bool on)
{
    // The questions' own buttons are not in this list, so they can still be clicked while the main
    // buttons are disabled.
    for (const char* name : s_MswMainButtons)
        if (qoWidget* button = MswFind(name))
            button->SetEnable(on);
}

void gmoMainScreenModule::ShowCurrentProfileWidgets()
{
    if (qoWidget* name = MswFind("WID_MAINSCREENCREEN_PROFIL_EN_COURS"))
        name->SetText(m_CurrentProfile);
    // An empty name means no current profile, and the box is then hidden along with the text set
    // above.
    MswShow("BOX_SET_CURRENT_PROFIL", !m_CurrentProfile.IsEmpty());
}

void gmoMainScreenModule::ShowQuitQuestion()
{
    CloseProfileBoxes();
    EnableMainButtons(false);
    MswShow("BOX_ATTENTION_QUIT_GAME", true);
}

void gmoMainScreenModule::AnswerQuit(bool yes)
{
    m_QuitAsked = false;
    MswShow("BOX_ATTENTION_QUIT_GAME", false);
    if (!yes)
    {
        // Undoes what ShowQuitQuestion did to the buttons. On a yes they stay disabled, since the
        // game is ending.
        EnableMainButtons(true);
        return;
    }
    // The game ends at once: the main loop stops with exit code 0 and the logs are flushed on the way out.
    qkREPORT(wdMSG_INFO, "[gmoMainScreenModule] the player quits");
    fwkFrameWnd::PostFrameMessage(2, 0, nullptr);
}
