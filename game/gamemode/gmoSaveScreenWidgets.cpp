// gmoSaveScreenWidgets: the save and load screen's widgets, their callbacks and the steps that show the model.
#include "gmoCameraScreen.h"
#include "gmoChoiceRegionModule.h"
#include "gmoFindWidget.h"
#include "gmoGameSpeed.h"
#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "gmoInterfacePanel.h"
#include "gmoLoadingPicture.h"
#include "gmoMainPanel.h"
#include "gmoSandboxModule.h"
#include "gmoSaveScreen.h"
#include "gmoStartGameBox.h"
#include "gmoStartScenarioScreenModule.h"
#include "lcDataHandlerL.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qgTextureDx.h"
#include "qkPath.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "wdProgramHooks.h"

#include <cstring>
#include <string>

namespace {

// Holds the same value as gmoSaveScreen::STATE_IN_GAME. The steps below compare g_GameState with
// it before they hide or show the in-game main interface, so a screen opened from a map or main
// screen leaves that interface alone.
constexpr int32_t s_SaveStateInGame = 13;

// The result can be null, and callers test it before use: the screen has to keep working as a
// model when the overlay lacks a widget.
qoWidget* SaveFind(const char* name)
{
    return gmoFindWidget(name, "gmoSaveScreen");
}

void SaveShow(const char* name, bool on)
{
    if (qoWidget* widget = SaveFind(name))
        widget->SetVisibleAndEnable(on);
}

// A missing manager or widget counts as not shown. CloseScreenWidgets relies on this when it asks
// whether one of the outer screens is up.
bool SaveShown(const char* name)
{
    const qoWidget* widget = qoWidgetManager::Get() != nullptr ? qoWidgetManager::Get()->FindWidget(name) : nullptr;
    return widget != nullptr && widget->IsVisible();
}

// Null covers three cases: no manager, no such widget, or a widget of another class under that
// name. The box is looked up at each use, so no pointer to it has to be kept valid between calls.
qoWidgetEditText* SaveEditBox()
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? dynamic_cast<qoWidgetEditText*>(widgets->FindWidget("EDIT_SAUVEGARDE")) : nullptr;
}

qoWidgetListBox* SaveList()
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? dynamic_cast<qoWidgetListBox*>(widgets->FindWidget("LIST_SAUVEGARDE")) : nullptr;
}

gmoSaveScreen* SswScreen()
{
    return gmoSaveScreen::Get();
}

using SswHandler = bool (*)(qoWidget*, int32_t, const qoMouseState*);

// Writes only the slots whose handler is given, so a null click or press leaves that slot of the
// widget's table as it was.
void SaveBind(const char* name, SswHandler click, SswHandler press = nullptr)
{
    qoWidget* widget = SaveFind(name);
    if (widget == nullptr)
        return;
    qoWidgetCallbacks* callbacks = widget->CreateCallbackTable();
    if (click != nullptr)
        callbacks->m_OnButtonUp = click;
    if (press != nullptr)
        callbacks->m_OnButtonDown = press;
}

// The handlers are plain function pointers without a user argument, so each one finds the screen
// through Get() when it runs and does nothing without one. The event is reported as handled
// whatever Validate returned.
bool SswOnValid(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->Validate();
    return true;
}

bool SswOnEdit(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->ValidateEdit();
    return true;
}

bool SswOnDelete(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->AskDelete();
    return true;
}

bool SswOnExit(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->Exit();
    return true;
}

bool SswOnYes(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->Answer(true);
    return true;
}

bool SswOnNo(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoSaveScreen* screen = SswScreen())
        screen->Answer(false);
    return true;
}

bool SswOnListPress(qoWidget* widget, int32_t button, const qoMouseState*)
{
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(widget);
    // The line comes from the list's own selection, not from the mouse position, and presses of
    // buttons other than 0 are ignored. The value may be negative when no line is selected;
    // OnSaveListPress takes care of that.
    if (gmoSaveScreen* screen = SswScreen(); screen != nullptr && list != nullptr && button == 0)
        screen->OnSaveListPress(list->GetSelectedLine());
    return true;
}

bool SswOnConsumed(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

// The name box's characters: Enter validates (unless the screen itself ends the editing); a character a file
// name refuses is taken out again; the first character typed into a proposed name replaces it, the first other
// key keeps it for editing.
void SswOnNameKey(qoWidget* widget, int32_t kind, intptr_t a, intptr_t, intptr_t, intptr_t)
{
    gmoSaveScreen* screen = SswScreen();
    // Only key-down events count. The key-up that ResetEditBox sends after its Enter ends here.
    if (screen == nullptr || kind != qoWidget::State_KeyDown)
        return;
    const uint32_t code = static_cast<uint32_t>(a);
    // Enter is taken before the control codes below, so it does not clear the proposed flag by
    // itself.
    if (code == 13)
    {
        screen->ValidateFromEnter();
        return;
    }
    // The upper bound matters because the code is cast to 16 bits further down: 0x10041 would
    // otherwise be cut to 0x41 and pass for an 'A'. Such codes and control keys such as Backspace
    // (8) only turn the proposal into a name being edited.
    if (code <= 31 || code > 0xFFFFu)
    {
        screen->SetNameProposed(false);
        return;
    }
    if (qkIsFileNameChar(static_cast<char16_t>(code)))
    {
        // The box has put the character at its caret while it edits; over a proposed name it stands alone.
        if (screen->IsNameProposed() && widget->IsEditMode())
        {
            // With "Paris" proposed and 'x' typed, the box's text becomes just "x" and the caret
            // goes to 1, behind it, so the next character follows on.
            const char16_t typed[2] = {static_cast<char16_t>(code), u'\0'};
            widget->SetText(qkUniString(typed));
            if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(widget))
                edit->SetCaret(1);
        }
        // The flag falls only after the test above has used it, and only while the box edits. A
        // character arriving outside editing leaves the proposal whole for the next one.
        if (widget->IsEditMode())
            screen->SetNameProposed(false);
        return;
    }
    std::u16string text = widget->GetText().c_str();
    // The search runs from the end for the refused character. For "Par/is" with '/', the position
    // is 3, the text becomes "Paris" and the caret moves to 5, the end of the name. When the
    // character is not found there is nothing to take out. This path does not touch the proposed
    // flag.
    const size_t at = text.rfind(static_cast<char16_t>(code));
    if (at == std::u16string::npos)
        return;
    text.erase(at, 1);
    widget->SetText(qkUniString(text.c_str()));
    if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(widget))
        edit->SetCaret(static_cast<int32_t>(text.size()));
}

// The selection marker follows the selected line while the screen is up; it shows only inside the list.
void SswOnBackdropDraw(qoWidget*)
{
    // Runs at each draw of the backdrop, so the marker keeps up with scrolling without the list
    // having to report it.
    qoWidget* marker =
        qoWidgetManager::Get() != nullptr ? qoWidgetManager::Get()->FindWidget("LIST_SAUVEGARDE_SELECTION") : nullptr;
    const qoWidgetListBox* list = SaveList();
    if (marker == nullptr || list == nullptr)
        return;
    const int32_t line = list->GetSelectedLine();
    // A negative line means no selection and must not reach GetLine. A missing row or cell falls
    // through to the same result, a hidden marker.
    const qoWidgetListBoxLine* row = line >= 0 ? list->GetLine(line) : nullptr;
    const qoWidget* cell = row != nullptr ? row->GetCell(0) : nullptr;
    if (cell == nullptr)
    {
        marker->SetVisibleAndEnable(false);
        return;
    }
    // Only the height follows the row; the marker keeps its own x.
    marker->SetPosition(marker->GetX(), cell->GetY(), false, true);
    const float y = marker->GetY();
    // The marker may stand up to 5 units above the list's top and must start more than 5 units
    // above its bottom. For a list at y 100 with height 200 it shows for y between 95 and 295,
    // both excluded, so a row scrolled out of the list leaves no marker behind.
    marker->SetVisibleAndEnable(y > list->GetY() - 5.0f && y < list->GetY() + list->GetHeight() - 5.0f);
}

// The preview's picture over its widget, a little in front of it.
void SswOnPreviewDraw(qoWidget* widget)
{
    if (gmoSaveScreen* screen = SswScreen(); screen != nullptr && widget != nullptr && widget->IsVisible())
        screen->DrawPreview(widget->GetX(), widget->GetY(), widget->GetWidth(), widget->GetHeight(),
                            widget->GetZPriority() - 0.001f);
}

gmoInGameScreenModule* SswInGame()
{
    return gmoInGameScreenModule::Get();
}

// State 2 goes with hiding the main interface and state 1 with showing it again; callers change
// the two together so that the button agrees with what is on screen.
void SswSetToggle(int32_t state)
{
    gmoInterfacePanel::SetButtonState(SaveFind("BUT_NP_TOGGLEMAININTERFACE"), state);
}

// After a load, local or of a network game: the screen's backdrop and selection marker hidden, the loading bar
// hidden and set back to its whole range at its end.
void SswEndLoadWidgets()
{
    SaveShow("SAUVEGARDE_ECRAN_BLACK", false);
    SaveShow("LIST_SAUVEGARDE_SELECTION", false);
    if (qoWidget* bar =
            qoWidgetManager::Get() != nullptr ? qoWidgetManager::Get()->FindWidget("LOAD_SAVE_PROGRESSBAR") : nullptr)
    {
        bar->SetVisibleAndEnable(false);
        if (qoWidgetProgressBar* progress = dynamic_cast<qoWidgetProgressBar*>(bar))
            progress->SetMinMax(100.0f, 0.0f, 100.0f);
    }
}

} // namespace

bool gmoSaveScreen::IsEditMapButtonShown()
{
    return wdGetProgramHooks().m_IsWorldEditor();
}

void gmoSaveScreen::BindWidgets()
{
    SaveBind("SAUVEGARDE_VALID", SswOnValid);
    SaveBind("SAUVEGARDE_EDIT", SswOnEdit);
    SaveBind("SAUVEGARDE_DELETE", SswOnDelete);
    SaveBind("SAUVEGARDE_EXIT", SswOnExit);
    // Both question boxes share the same two handlers, which do not pass on which box was pressed.
    // The question being answered is known only from m_Question.
    SaveBind("DELETE2_BOX_SCREEN_PAUSE_YES_BUTTON", SswOnYes);
    SaveBind("DELETE2_BOX_SCREEN_PAUSE_NO_BUTTON", SswOnNo);
    SaveBind("DELETE_BOX_SCREEN_PAUSE_YES_BUTTON", SswOnYes);
    SaveBind("DELETE_BOX_SCREEN_PAUSE_NO_BUTTON", SswOnNo);
    // The backdrops of the questions take the presses that would reach the screen behind them.
    SaveBind("DELETE2_SCREEN_PAUSE_BLACK", SswOnConsumed, SswOnConsumed);
    SaveBind("DELETE_SCREEN_PAUSE_BLACK", SswOnConsumed, SswOnConsumed);
    // The list reacts on the press, not on the release as the buttons do, so it is bound directly
    // instead of through SaveBind's click slot.
    if (qoWidget* list = SaveFind("LIST_SAUVEGARDE"))
        list->CreateCallbackTable()->m_OnButtonDown = SswOnListPress;
    if (qoWidget* edit = SaveFind("EDIT_SAUVEGARDE"))
    {
        edit->CreateCallbackTable()->m_OnStateChange = SswOnNameKey;
        if (qoWidgetEditText* box = dynamic_cast<qoWidgetEditText*>(edit))
            box->SetEditType(qoWidgetEditText::Edit_FileName);
    }
    // The marker is driven by the backdrop's draw because the backdrop goes up and down with the
    // screen; the marker itself is hidden at times and could not bring itself back.
    if (qoWidget* backdrop = SaveFind("SAUVEGARDE_ECRAN_BLACK"))
        backdrop->CreateCallbackTable()->m_OnDraw = SswOnBackdropDraw;
    if (qoWidget* preview = SaveFind("PICTURE_LEVEL_SAUVEGARDE"))
        preview->CreateCallbackTable()->m_OnDraw = SswOnPreviewDraw;
    SaveFind("LIST_SAUVEGARDE_SELECTION");
    SaveFind("LOAD_SAVE_TXT_SAUVEGARDE");
    SaveFind("LOAD_SAVE_TXT_CHARGEMENT");
    const bool editButton = IsEditMapButtonShown();
    SaveShow("SAUVEGARDE_EDIT", editButton);
}

void gmoSaveScreen::SetTypedName(const qkUniString& name)
{
    // The copy is kept even when the box exists, so the name is still there if the box is later
    // missing.
    m_Typed = name;
    if (qoWidgetEditText* edit = SaveEditBox())
    {
        edit->SetText(name);
        edit->SetCaret(static_cast<int32_t>(name.GetLength()));
    }
}

// The box's text wins over the stored name, which is refreshed here; that is why m_Typed is
// mutable. The reference returned is to m_Typed itself, so a later SetTypedName or GetTypedName
// changes what it shows: copy the name if it must outlive such a call.
const qkUniString& gmoSaveScreen::GetTypedName() const
{
    if (const qoWidgetEditText* edit = SaveEditBox())
        m_Typed = edit->GetText();
    return m_Typed;
}

void gmoSaveScreen::ValidateFromEnter()
{
    // With a question up, the Enter must not start a second validation behind it; the question is
    // settled by its own buttons. A closed screen ignores the key as well.
    if (!m_ResettingEdit && m_Open && m_Question == Question::NONE)
        Validate();
}

void gmoSaveScreen::ShowScreenWidgets()
{
    // Only a running game has a main interface to put away. AfterLoadWidgets and AfterSaveWidgets
    // bring it back under the same state test.
    if (g_GameState == s_SaveStateInGame)
    {
        SswSetToggle(2);
        if (gmoInGameScreenModule* inGame = SswInGame())
            inGame->HideMainInterface();
    }
    SaveShow("MENUINGAME_BLACK", false);
    // EndLoadingWidgets and AfterNetworkLoadWidgets leave the backdrop with alpha 0, so it has to
    // be made opaque each time the screen opens.
    if (qoWidget* backdrop = SaveFind("SAUVEGARDE_ECRAN_BLACK"))
        backdrop->SetColor(0, 0, 0, 255);
    SaveShow("SAUVEGARDE_ECRAN_BLACK", true);
    SaveShow("SAUVEGARDE_ECRAN", true);
    SaveShow("SAUVEGARDE_ECRAN_LOADING", false);
    // The marker starts hidden because its place may be that of an earlier list; SswOnBackdropDraw
    // shows it again once a row is selected.
    SaveShow("LIST_SAUVEGARDE_SELECTION", false);
    const bool load = m_Mode == Mode::LOAD;
    SaveShow("LOAD_SAVE_TXT_SAUVEGARDE", !load);
    SaveShow("LOAD_SAVE_TXT_CHARGEMENT", load);
    SaveShow("SAUVEGARDE_EDIT", !load && IsEditMapButtonShown());
    SaveShow("SAUVEGARDE_DELETE", true);
    if (qoWidgetEditText* edit = SaveEditBox())
    {
        // A load picks an existing save, so the name box appears in save mode only. There it takes
        // the focus with the caret behind the proposed name.
        edit->SetVisibleAndEnable(!load);
        if (!load)
        {
            edit->SetFocus(true);
            edit->SetCaret(static_cast<int32_t>(edit->GetText().GetLength()));
        }
    }
}

void gmoSaveScreen::FillListWidget()
{
    qoWidgetListBox* list = SaveList();
    if (list == nullptr)
        return;
    // Rows are added in the order of m_Lines, so a row's number in the list serves as the index
    // into the model: OnSaveListPress gets that number and m_Selected is handed back below.
    // Sorting or filtering the rows only here would break the match.
    list->Reset();
    for (const Line& line : m_Lines)
    {
        qoWidgetListBoxLine* row = list->AddLine();
        if (row == nullptr)
            continue;
        row->SetCellText(0, line.m_Name);
        row->SetCellText(1, qkToWideString(line.m_Date));
    }
    // The selection is set after the rows exist, since the reset emptied the list; -1 stands for
    // no selected line.
    list->SetSelectedLine(m_Selected);
    list->ScrollLayout();
}

// The "DELETE2" box asks about overwriting and the "DELETE" box about deleting. Both are set from
// the one question, so at most one is up, and Question::NONE hides both.
void gmoSaveScreen::ShowQuestionWidgets()
{
    SaveShow("DELETE2_SCREEN_PAUSE_BLACK", m_Question == Question::OVERWRITE);
    SaveShow("DELETE_SCREEN_PAUSE_BLACK", m_Question == Question::DELETE);
}

void gmoSaveScreen::ResetEditBox()
{
    qoWidgetEditText* edit = SaveEditBox();
    if (edit == nullptr)
        return;
    // The box ends its editing on an Enter, which the screen does not take for a validation.
    m_ResettingEdit = true;
    // The simulated Enter can come back through SswOnNameKey into ValidateFromEnter while this
    // call runs. Without the flag around it, closing the screen could load or save something. The
    // flag must drop again afterwards, or real Enters would be ignored.
    edit->SetState(qoWidget::State_KeyDown, 13);
    edit->SetState(qoWidget::State_KeyUp, 13);
    m_ResettingEdit = false;
    edit->SetFocus(false);
    edit->SetVisibleAndEnable(false);
}

// Undoes ShowScreenWidgets when the player leaves without a load or save, and decides which screen
// comes up next.
void gmoSaveScreen::CloseScreenWidgets()
{
    SaveShow("SAUVEGARDE_ECRAN_BLACK", false);
    SaveShow("SAUVEGARDE_ECRAN", true);
    SaveShow("SAUVEGARDE_ECRAN_LOADING", false);
    SaveShow("LIST_SAUVEGARDE_SELECTION", false);
    // The region and sandbox screens' buttons, which their load button disabled, come back.
    if (gmoChoiceRegionModule* regions = gmoChoiceRegionModule::Get(); regions != nullptr && regions->IsVisible())
        regions->SetButtonsEnabled(true);
    if (gmoSandboxModule* sandbox = gmoSandboxModule::Get(); sandbox != nullptr && sandbox->IsVisible())
        sandbox->SetButtonsEnabled(true);
    // Back to the in-game menu, unless the screen was opened from the main screen or a map screen.
    if (!SaveShown("MAINSCREEN") && !SaveShown("REGIONSCREEN") && !SaveShown("SANDBOXSCREEN") &&
        qoWidgetManager::Get() != nullptr && qoWidgetManager::Get()->FindWidget("MENUINGAME_BLACK") != nullptr)
        SaveShow("MENUINGAME_BLACK", true);
    ResetEditBox();
    gmoInGameScreenModule* inGame = SswInGame();
    // While the save lock is on, closing leads back to the start game box. ShowLoadingWidgets
    // clears the lock, so a load begun there does not reopen the box through this test later.
    if (inGame != nullptr && inGame->IsSaveLocked() && inGame->GetMainPanel() != nullptr &&
        inGame->GetMainPanel()->GetStartGameBox() != nullptr)
        inGame->GetMainPanel()->GetStartGameBox()->Open();
}

void gmoSaveScreen::ShowLoadingWidgets()
{
    if (gmoInGameScreenModule* inGame = SswInGame())
    {
        inGame->SetSaveLocked(false);
        inGame->ShowLoadingScreen();
    }
}

// Counterpart of ShowLoadingWidgets, which also does nothing without the in-game screen. It must
// run after a failed load too, or the loading flag and picture would stay.
void gmoSaveScreen::EndLoadingWidgets()
{
    gmoInGameScreenModule* inGame = SswInGame();
    if (inGame == nullptr)
        return;
    inGame->SetLoading(false);
    gmoLoadingPicture::Free();
    SaveShow("WID_LOADING_INPROGRESS_TITLE", false);
    SaveShow("SAUVEGARDE_ECRAN_LOADING", false);
    SaveShow("SAUVEGARDE_ECRAN", true);
    SaveShow("SAUVEGARDE_ECRAN_BLACK", false);
    SaveShow("LIST_SAUVEGARDE_SELECTION", false);
    if (qoWidget* toggle = SaveFind("BUT_NP_TOGGLEMAININTERFACE"))
        toggle->SetVisibleAndEnable(true);
    // The backdrop goes see-through; the next screen over it makes it opaque again.
    if (qoWidget* backdrop = SaveFind("SAUVEGARDE_ECRAN_BLACK"))
        backdrop->SetColor(0, 0, 0, 0);
}

void gmoSaveScreen::AfterLoadWidgets()
{
    SswEndLoadWidgets();
    // The state is read at the time of this call, so the interface comes back only if the game is
    // already in state 13 by then.
    if (g_GameState == s_SaveStateInGame)
    {
        SswSetToggle(1);
        if (gmoInGameScreenModule* inGame = SswInGame())
            inGame->ShowMainInterface();
    }
    if (qoWidget* valid =
            qoWidgetManager::Get() != nullptr ? qoWidgetManager::Get()->FindWidget("SAUVEGARDE_VALID") : nullptr)
        valid->SetInfoString(qoWidgetManager::Get()->GetTextTable().GetText("BOX_MAIN_BUTTON_VALID_FILE"));
    gmoSetSpeed(1, true);
}

// Clears the backdrop's alpha and the loading flag itself, the same two things EndLoadingWidgets
// does for a local load. The speed is not set here, unlike in AfterLoadWidgets.
void gmoSaveScreen::AfterNetworkLoadWidgets()
{
    SswEndLoadWidgets();
    if (qoWidget* backdrop = SaveFind("SAUVEGARDE_ECRAN_BLACK"))
        backdrop->SetColor(0, 0, 0, 0);
    if (gmoInGameScreenModule* inGame = SswInGame())
        inGame->SetLoading(false);
}

// Unlike CloseScreenWidgets, this does not ask whether the screens are visible, so a hidden screen
// also gets its buttons back and is usable when next shown.
void gmoSaveScreen::EnableMapScreenButtons()
{
    if (gmoChoiceRegionModule* regions = gmoChoiceRegionModule::Get())
        regions->SetButtonsEnabled(true);
    if (gmoSandboxModule* sandbox = gmoSandboxModule::Get())
        sandbox->SetButtonsEnabled(true);
}

void gmoSaveScreen::FillObjectivesWidgets()
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return;
    SaveShow("WID_LOADING_INPROGRESS_TITLE", false);
    qoWidget* name = widgets->FindWidget("BOX_OBJECTIVES_TEXT_NAME");
    qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(widgets->FindWidget("OBJECTIVES_LISTBOX1"));
    // The title and list are emptied before the tests below can return, so a loaded game without
    // an objective does not keep the text of the mission played before.
    if (name != nullptr)
        name->SetText(qkUniString());
    if (list != nullptr)
        list->Reset();
    const gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    const gmoStartScenarioScreenModule::Mission* mission = board != nullptr ? board->GetSelectedMission() : nullptr;
    // The hook is null until the script module fills it, which counts as no objective. An
    // objective alone is not enough: without a mission selected on the board there is no title or
    // story to show.
    if (s_HasObjectiveText == nullptr || !s_HasObjectiveText() || mission == nullptr)
        return;
    if (name != nullptr)
        name->SetText(widgets->GetTextTable().GetText(mission->m_Title.c_str()));
    if (list != nullptr)
        if (qoWidgetListBoxLine* row = list->AddLine())
            row->SetCellText(0, widgets->GetTextTable().GetText(mission->m_History.c_str()));
}

// Hides only what would spoil the picture stored with the save. The in-game menu is not brought
// back as in CloseScreenWidgets, since it would then stand in that picture.
void gmoSaveScreen::CloseAfterRequestWidgets()
{
    SaveShow("SAUVEGARDE_ECRAN_BLACK", false);
    SaveShow("LIST_SAUVEGARDE_SELECTION", false);
}

void gmoSaveScreen::AfterSaveWidgets()
{
    if (g_GameState != s_SaveStateInGame)
        return;
    gmoInGameScreenModule* inGame = SswInGame();
    gmoCameraScreen* photo = inGame != nullptr ? inGame->GetCameraScreen() : nullptr;
    // An open camera screen keeps the main interface hidden, so a save finishing meanwhile must
    // not bring it back over it.
    if (photo != nullptr && photo->IsOpen())
        return;
    SswSetToggle(1);
    if (inGame != nullptr)
        inGame->ShowMainInterface();
}

// Harmless when there is no texture. The null left behind is what makes DrawPreview build a new
// one.
void gmoSaveScreen::ReleasePreviewTexture()
{
    delete m_PreviewTexture;
    m_PreviewTexture = nullptr;
}

void gmoSaveScreen::ClearPreview()
{
    // Texture and picture must go together: DrawPreview builds a texture only when none exists, so
    // one left here would show the old save's snapshot for the next save selected.
    ReleasePreviewTexture();
    m_Preview->Clear();
}

void gmoSaveScreen::DrawPreview(float x, float y, float width, float height, float depth)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Preview->IsEmpty() || engine == nullptr || !engine->IsDeviceReady())
        return;
    if (m_PreviewTexture == nullptr)
    {
        qgImageClass argb;
        // When the conversion fails no texture is made and the picture stays, so the next draw
        // tries again.
        if (!argb.ConvertToARGB(*m_Preview))
            return;
        m_PreviewTexture = new qgTextureDx("game_snap.bmp");
        void* bits = nullptr;
        int32_t pitch = 0;
        // The texture must be created before it can be locked. If either step fails it is deleted,
        // as a texture kept without its pixels would count as finished at the next draw.
        if (!m_PreviewTexture->CreateDynamic(argb.GetWidth(), argb.GetHeight(), 1) ||
            !m_PreviewTexture->Lock(bits, pitch))
        {
            ReleasePreviewTexture();
            return;
        }
        const size_t row = size_t(argb.GetWidth()) * 4u;
        for (uint32_t line = 0; line < argb.GetHeight(); ++line)
            std::memcpy(static_cast<uint8_t*>(bits) + size_t(line) * size_t(pitch), argb.GetRow(line), row);
        // The lock has to end before the texture is drawn below.
        m_PreviewTexture->Unlock();
    }
    engine->GetQuadRenderer().DrawTexturedRectWH(qgScreenRect{x, y, width, height}, depth, *m_PreviewTexture, false,
                                                 nullptr);
}
