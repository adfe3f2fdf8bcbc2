// ovwLightmessageModule: the light messages' slots, queue, expiry, placement, slide and fade.
#include "ovwLightmessageModule.h"

#include "P3f.h"
#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "lcDataHandlerL.h"
#include "ovwOverlayWidgetManager.h"
#include "qkINI.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetHooks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "simRuleHooks.h"
#include "simSimulationController.h"

namespace {

// Set by the constructor and cleared by the destructor; the static entry points, which are called
// without an object, reach the module through it.
ovwLightmessageModule* s_Instance = nullptr;

// The head of the selection's and the simulation's advice.
constexpr const char* s_AdviceHead = "GFX_ADVISOR_POP_UP_SELECTION";
// The camera's eye over a message's place, from its target.
constexpr float s_GoToOffset = 5000.0f;

qoWidget* Find(const char* name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

// A new widget under the parent, copied from the template (null without either).
qoWidget* FromTemplate(const char* name, qoWidget* parent)
{
    // The copy takes its type from the template. A null parent gives null, so when a slot's box
    // cannot be made its children come out null too, and the helpers below pass over null widgets.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    const qoWidget* source = Find(name);
    if (widgets == nullptr || source == nullptr || parent == nullptr)
        return nullptr;
    qoWidget* copy = widgets->CreateWidget(source->GetType(), parent);
    if (copy == nullptr)
        return nullptr;
    copy->CopyFromTemplate(*source);
    copy->Refresh();
    return copy;
}

// Colours are packed with alpha in the top byte: 0x80FF4000 gives 128 for shift 24, 255 for 16, 64
// for 8 and 0 for 0.
uint8_t Channel(uint32_t color, int shift)
{
    return uint8_t((color >> shift) & 0xFFu);
}

uint8_t Alpha(uint32_t color)
{
    return Channel(color, 24);
}

// The colour with its alpha scaled by the part left of the fade.
uint8_t FadedAlpha(uint32_t color, float left)
{
    // The product is cut to a whole number: an alpha of 200 with a quarter of the fade left gives
    // 50. The part must stay within 0 to 1 for the result to fit the byte.
    return uint8_t(int32_t(float(Alpha(color)) * left));
}

void SetBack(qoWidget* widget, uint32_t color, uint8_t alpha)
{
    if (widget != nullptr)
        widget->SetColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), alpha);
}

void SetBorder(qoWidget* widget, uint32_t color, uint8_t alpha)
{
    if (widget != nullptr)
        widget->SetBorderColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), alpha);
}

void SetTextColor(qoWidget* widget, uint32_t color, uint8_t alpha)
{
    if (widget != nullptr)
        widget->SetTextColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), alpha);
}

void Show(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void SetText(qoWidget* widget, const qkUniString& text)
{
    if (widget != nullptr)
        widget->SetText(text);
}

// The relative x of a widget in its parent.
float RelativeX(const qoWidget* widget)
{
    const qoWidget* parent = widget->GetParent();
    return widget->GetX() - (parent != nullptr ? parent->GetX() : 0.0f);
}

const qkUniString& LocalisedText(const qkString& key)
{
    // The function returns a reference, so the empty answer has to be a static that outlives the
    // call.
    static const qkUniString s_None;
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && !key.IsEmpty() ? widgets->GetTextTable().GetText(key.c_str()) : s_None;
}

// The head kept only when the graphics index knows it.
qkString KnownHead(const qkString& head)
{
    const ovwOverlayWidgetManager* manager = ovwOverlayWidgetManager::Get();
    return manager != nullptr && !head.IsEmpty() && manager->IsGraphicDefined(head.c_str()) ? head : qkString();
}

// Adapts the simulation's hook, with its 32-bit times, to the module's static call, so the hook
// needs no pointer to the module.
void ShowAdvisorPopUp(const qkString& key, const char* picture, int32_t showTime, int32_t lifeTime)
{
    ovwLightmessageModule::ShowAdvisorPopup(key.c_str(), picture, showTime, lifeTime);
}

} // namespace

ovwLightmessageModule::ovwLightmessageModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

ovwLightmessageModule::~ovwLightmessageModule()
{
    // The queue owns its messages; slots and arrows only borrow them. Whatever Shutdown has not
    // already deleted goes here.
    for (Message* message : m_Queue)
        delete message;
    m_Queue.clear();
    // The pointer is cleared only when it is still this module's, so destroying an older module
    // does not unregister a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

ovwLightmessageModule* ovwLightmessageModule::Get()
{
    return s_Instance;
}

// Without a clock the time stays 0, so no message expires and no slide or fade advances.
int64_t ovwLightmessageModule::Now()
{
    genModuleChrono* clock = genModuleChrono::Get();
    return clock != nullptr ? clock->GetApplicationTime() : 0;
}

void ovwLightmessageModule::MakeSlots()
{
    // The box hangs under the viewport and the other seven widgets under the box, so moving the
    // box carries them along. Each slot ends free and hidden; the widgets are then reused for one
    // message after another.
    qoWidget* view = Find("VIEWPORT");
    for (Slot& slot : m_SlotTable)
    {
        slot = Slot();
        slot.m_Box = FromTemplate("BOX_LIGHTMESSAGE", view);
        slot.m_Head = FromTemplate("PICTURE_ADVISERHEAD", slot.m_Box);
        slot.m_Arrow = FromTemplate("FLECHE_GOTO", slot.m_Box);
        slot.m_Text = FromTemplate("LIGHTMESSAGE_ADVISER_TEXT", slot.m_Box);
        slot.m_Text1 = FromTemplate("LIGHTMESSAGE_ADVISER_TEXT1", slot.m_Box);
        slot.m_Text2 = FromTemplate("LIGHTMESSAGE_ADVISER_TEXT2", slot.m_Box);
        slot.m_HeadBorder1 = FromTemplate("PICTURE_ADVISERHEAD_BORDER1", slot.m_Box);
        slot.m_HeadBorder2 = FromTemplate("PICTURE_ADVISERHEAD_BORDER2", slot.m_Box);
        if (slot.m_Arrow != nullptr)
        {
            slot.m_Arrow->SetUserId(0);
            slot.m_Arrow->CreateCallbackTable()->m_OnButtonUp = GoTo;
        }
        FreeSlot(slot);
    }
}

bool ovwLightmessageModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    MakeSlots();
    m_TestList = dynamic_cast<qoWidgetListBox*>(Find("LIGHTMESSAGE_ADVISER_LISTBOX_TEST"));
    if (const qoWidget* box = Find("BOX_LIGHTMESSAGE"))
    {
        // The top is kept relative to the template's parent, because the boxes are placed by
        // relative position: a template at y 120 in a parent at y 100 gives 20.
        m_Top = box->GetY() - (box->GetParent() != nullptr ? box->GetParent()->GetY() : 0.0f);
        m_Height = box->GetHeight();
    }
    // The gap is a fifth of the box height, so a template 50 high gives 10 between rows.
    m_Gap = 0.2f * m_Height;
    // The defaults are restored before the file is read, so a second Ignite does not inherit
    // colours from the first, and a missing file leaves the defaults.
    m_Colors = Colors();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("Box_LightMessage.ini") : nullptr;
    qkINI ini;
    if (path != nullptr && ini.Load(*path, false, false))
        ReadColors(ini, m_Colors);
    simGetRuleHooks().m_ShowAdvisorPopUp = ShowAdvisorPopUp;
    return true;
}

bool ovwLightmessageModule::Shutdown()
{
    // Only the registered module empties the hook, since a newer one may have filled it for
    // itself.
    if (s_Instance == this)
        simGetRuleHooks().m_ShowAdvisorPopUp = nullptr;
    // The slots' widgets belong to the manager, which deletes them with the overlay.
    for (Message* message : m_Queue)
        delete message;
    m_Queue.clear();
    // The slots still point at the messages just deleted and at widgets the module does not own,
    // so all these pointers are dropped together.
    for (Slot& slot : m_SlotTable)
        slot = Slot();
    m_TestList = nullptr;
    return wdModuleBase::Shutdown();
}

// Each colour is passed as its own fallback, so the caller must fill the structure before the
// call.
void ovwLightmessageModule::ReadColors(qkINI& ini, Colors& colors)
{
    colors.m_Back = ini.GetColorOr("BOX_LIGHTMESSAGE", "BACK_COLOR", colors.m_Back);
    colors.m_Border = ini.GetColorOr("BOX_LIGHTMESSAGE", "BORDER_COLOR", colors.m_Border);
    colors.m_HeadBorder1 = ini.GetColorOr("PICTURE_ADVISERHEAD_BORDER1", "BORDER_COLOR", colors.m_HeadBorder1);
    // The second border has a section of its own (read under the first one's, it could never differ).
    colors.m_HeadBorder2 = ini.GetColorOr("PICTURE_ADVISERHEAD_BORDER2", "BORDER_COLOR", colors.m_HeadBorder2);
    colors.m_Text = ini.GetColorOr("LIGHTMESSAGE_ADVISER_TEXT", "TEXT_COLOR", colors.m_Text);
}

// Takes ownership of the message and stamps the time from which its longest wait is counted. New
// messages go to the back, and the order of the queue decides the rows on screen.
void ovwLightmessageModule::Queue(Message* message)
{
    message->m_CreatedAt = Now();
    m_Queue.push_back(message);
}

void ovwLightmessageModule::AddMessage(const qkUniString& text, const qkString& head, int64_t displayMs,
                                       int64_t maxWaitMs)
{
    auto* message = new Message();
    message->m_Text = text;
    message->m_Head = head;
    message->m_DisplayMs = displayMs;
    message->m_MaxWaitMs = maxWaitMs;
    Queue(message);
}

void ovwLightmessageModule::AddMessageAt(const qkUniString& text, const qkString& head, const float position[3],
                                         int64_t displayMs, int64_t maxWaitMs)
{
    auto* message = new Message();
    message->m_Text = text;
    message->m_Head = KnownHead(head);
    message->m_DisplayMs = displayMs;
    message->m_MaxWaitMs = maxWaitMs;
    message->m_HasPosition = 1;
    // The position is copied, so the caller's array need not outlive the call.
    for (int i = 0; i < 3; ++i)
        message->m_Position[i] = position[i];
    Queue(message);
}

void ovwLightmessageModule::AddMessageByKey(const qkString& key, const qkString& head, int64_t displayMs,
                                            int64_t maxWaitMs)
{
    auto* message = new Message();
    // Only the key is stored, and ShowSlot looks the text up again when the message gets a slot. A
    // key without a text is emptied, but the message is queued all the same.
    message->m_TextKey = LocalisedText(key).IsEmpty() ? qkString() : key;
    message->m_Head = KnownHead(head);
    message->m_DisplayMs = displayMs;
    message->m_MaxWaitMs = maxWaitMs;
    Queue(message);
}

// The call does nothing without a module or a key, while a null head only means a message without
// a picture of its own.
void ovwLightmessageModule::ShowAdvisorPopup(const char* key, const char* head, int64_t displayMs, int64_t maxWaitMs)
{
    if (s_Instance != nullptr && key != nullptr)
        s_Instance->AddMessageByKey(qkString(key), qkString(head != nullptr ? head : ""), displayMs, maxWaitMs);
}

void ovwLightmessageModule::ShowSelectionAdvice(const qkString& key)
{
    AddMessageByKey(key, qkString(s_AdviceHead), 5000, 5000);
}

void ovwLightmessageModule::ShowSimulationAdvice(const qkString& key)
{
    qkINI* settings = fwkGetGlobalSettings();
    // The player's setting can silence this advice; without global settings, or without the entry,
    // it is shown.
    if (settings == nullptr || settings->GetBool("TUTORIAL", "ShowMessageSim", true))
        AddMessageByKey(key, qkString(s_AdviceHead), 7000, 8000);
}

// The order matters: expiry marks messages, removal frees their slots, and placement can then fill
// those slots in the same pass. Animation comes last so that a newly placed box is positioned at
// once. A fade that ends there is only marked, and the next pass removes its message.
void ovwLightmessageModule::Process()
{
    const int64_t now = Now();
    ExpireMessages(now);
    RemoveFinished();
    PlaceMessages(now);
    AnimateMessages(now);
}

void ovwLightmessageModule::Reset()
{
    for (Message* message : m_Queue)
    {
        // Every message is marked and its slot freed at once, without a fade. The slot index goes
        // to -1 so that RemoveFinished does not free the slot a second time.
        message->m_Remove = 1;
        if (message->m_Slot >= 0)
            FreeSlot(m_SlotTable[message->m_Slot]);
        message->m_Slot = -1;
    }
    RemoveFinished();
    m_Queue.clear();
}

void ovwLightmessageModule::ExpireMessages(int64_t now)
{
    for (Message* message : m_Queue)
    {
        // A fading message is past both time limits, and its removal is left to AnimateMessages.
        // Testing it again would restart the fade on each pass.
        if (message->m_Fading != 0)
            continue;
        if (message->m_Slot < 0)
        {
            // A message still waiting for a slot is dropped unseen. Queued at 1000 with a wait of
            // 5000, it survives the pass at 6000 and goes at 6001.
            if (now > message->m_CreatedAt + message->m_MaxWaitMs)
                message->m_Done = message->m_Remove = 1;
        }
        else if (now > message->m_ShownAt + message->m_DisplayMs)
        {
            // The display time runs from the moment the message got its slot, not from its
            // queueing. The message keeps its slot and row during the fade, so those behind it do
            // not move up yet.
            message->m_Fading = message->m_Done = 1;
            message->m_FadeStart = now;
            // GoTo wants an id above 0, so a click on the arrow does nothing once the fade has
            // begun.
            if (qoWidget* arrow = m_SlotTable[message->m_Slot].m_Arrow)
                arrow->SetUserId(0);
        }
    }
}

void ovwLightmessageModule::FreeSlot(Slot& slot)
{
    slot.m_Message = nullptr;
    // The arrow never keeps a message that is gone.
    if (slot.m_Arrow != nullptr)
        slot.m_Arrow->SetUserId(0);
    for (qoWidget* widget : {slot.m_Box, slot.m_Head, slot.m_Arrow, slot.m_Text, slot.m_Text1, slot.m_Text2,
                             slot.m_HeadBorder1, slot.m_HeadBorder2})
        Show(widget, false);
}

void ovwLightmessageModule::RemoveFinished()
{
    for (auto it = m_Queue.begin(); it != m_Queue.end();)
    {
        Message* message = *it;
        if (message->m_Remove == 0)
        {
            ++it;
            continue;
        }
        // The slot is freed before the message is deleted, so no slot is left pointing at freed
        // memory. Erasing gives the next iterator, which is why the loop header does not advance
        // it.
        if (message->m_Slot >= 0)
            FreeSlot(m_SlotTable[message->m_Slot]);
        it = m_Queue.erase(it);
        delete message;
    }
}

void ovwLightmessageModule::PlaceMessages(int64_t now)
{
    // While the interface is hidden no message gets a slot or a new row, yet expiry goes on, so
    // waiting messages can run out in the meantime.
    if (simSimulationController::IsGameInterfaceHidden())
        return;
    int32_t row = 0;
    for (auto it = m_Queue.begin(); it != m_Queue.end() && row < s_Rows; ++it, ++row)
    {
        Message& message = **it;
        // The row is simply the message's place in the queue. When one ahead of it is removed, the
        // index no longer matches, and the difference starts a slide to the new row.
        if (message.m_Row != row)
        {
            message.m_Row = row;
            message.m_MoveStart = now;
            message.m_Moving = 1;
        }
        if (message.m_Slot >= 0)
            continue;
        // The first free slot is taken, so slot and row numbers need not agree. With no slot free
        // the message keeps its index below 0 and tries again on the next pass.
        for (int32_t i = 0; i < s_Slots; ++i)
            if (m_SlotTable[i].m_Message == nullptr)
            {
                message.m_Slot = i;
                message.m_ShownAt = now;
                ShowSlot(m_SlotTable[i], message, row);
                break;
            }
    }
}

void ovwLightmessageModule::ShowSlot(Slot& slot, Message& message, int32_t row)
{
    // Everything is shown first and the parts not wanted are hidden afterwards, by SetMessageText
    // and the arrow's test below. The colours are set again with full alpha because a previous
    // message's fade left them at zero.
    slot.m_Message = &message;
    for (qoWidget* widget : {slot.m_Box, slot.m_Head, slot.m_Arrow, slot.m_Text, slot.m_Text1, slot.m_Text2,
                             slot.m_HeadBorder1, slot.m_HeadBorder2})
        Show(widget, true);
    SetBack(slot.m_Box, m_Colors.m_Back, Alpha(m_Colors.m_Back));
    SetBorder(slot.m_Box, m_Colors.m_Border, Alpha(m_Colors.m_Border));
    for (qoWidget* text : {slot.m_Text, slot.m_Text1, slot.m_Text2})
        SetTextColor(text, m_Colors.m_Text, Alpha(m_Colors.m_Text));
    SetBorder(slot.m_HeadBorder1, m_Colors.m_HeadBorder1, Alpha(m_Colors.m_HeadBorder1));
    SetBorder(slot.m_HeadBorder2, m_Colors.m_HeadBorder2, Alpha(m_Colors.m_HeadBorder2));
    // The box starts one row step past its own row, which is where the slide in AnimateMessages
    // begins.
    if (slot.m_Box != nullptr)
        slot.m_Box->SetRelativePosition(RelativeX(slot.m_Box), m_Top + GetRowStep() * float(row + 1));
    // A ready text wins over a key; the key is used only when the text is empty.
    if (!message.m_Text.IsEmpty())
        SetMessageText(slot, message.m_Text);
    else
        SetMessageText(slot, LocalisedText(message.m_TextKey));
    if (slot.m_Head != nullptr && !message.m_Head.IsEmpty())
        slot.m_Head->SetTexture(message.m_Head, 0);
    if (slot.m_Arrow != nullptr)
    {
        if (message.m_HasPosition == 0)
            Show(slot.m_Arrow, false);
        // The arrow borrows the message for GoTo. FreeSlot must therefore run before the message
        // is deleted.
        slot.m_Arrow->SetUserPointer(&message);
    }
    qoGetWidgetHooks().m_PlaySound(qkString("LIGHTMESSAGE"));
}

// The test list box serves as a ruler: the text is inserted there and the lines it makes are
// counted. One line goes to the single text widget, more go to the pair of line widgets. Without
// the list box the count stays 0 and the single widget is used.
void ovwLightmessageModule::SetMessageText(Slot& slot, const qkUniString& text)
{
    int32_t lines = 0;
    if (m_TestList != nullptr)
    {
        // Lines left from the previous message would be counted with the new ones.
        if (m_TestList->GetNbLines() > 0)
            m_TestList->Reset();
        m_TestList->InsertText(text);
        lines = m_TestList->GetNbLines();
    }
    if (lines > 1)
    {
        // The list box is read without a null test because the count can pass 1 only when it
        // exists. A missing line or cell gives an empty text.
        auto cellText = [this](int32_t index) {
            const qoWidgetListBoxLine* line = m_TestList->GetLine(index);
            const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
            return cell != nullptr ? cell->GetText() : qkUniString();
        };
        // A third line is dropped.
        SetText(slot.m_Text, qkUniString());
        SetText(slot.m_Text1, cellText(0));
        SetText(slot.m_Text2, cellText(1));
        Show(slot.m_Text1, true);
        Show(slot.m_Text2, true);
        Show(slot.m_Text, false);
    }
    else
    {
        SetText(slot.m_Text, text);
        SetText(slot.m_Text1, qkUniString());
        SetText(slot.m_Text2, qkUniString());
        Show(slot.m_Text1, false);
        Show(slot.m_Text2, false);
        Show(slot.m_Text, true);
    }
}

void ovwLightmessageModule::AnimateMessages(int64_t now)
{
    for (Slot& slot : m_SlotTable)
    {
        Message* message = slot.m_Message;
        if (message == nullptr)
            continue;
        // Fading comes before sliding, so a message whose time runs out in the middle of a slide
        // stops where it is and fades there.
        if (message->m_Fading != 0)
        {
            float t = float(now - message->m_FadeStart) / float(s_AnimationMs);
            if (t > 1.0f)
            {
                t = 1.0f;
                // The message is only marked, since its slot is in use in this loop; the final
                // colours, with alpha 0, are still set below.
                message->m_Remove = 1;
            }
            const float left = 1.0f - t;
            SetBack(slot.m_Box, m_Colors.m_Back, FadedAlpha(m_Colors.m_Back, left));
            SetBorder(slot.m_Box, m_Colors.m_Border, FadedAlpha(m_Colors.m_Border, left));
            for (qoWidget* text : {slot.m_Text, slot.m_Text1, slot.m_Text2})
                SetTextColor(text, m_Colors.m_Text, FadedAlpha(m_Colors.m_Text, left));
            SetBorder(slot.m_HeadBorder1, m_Colors.m_HeadBorder1, FadedAlpha(m_Colors.m_HeadBorder1, left));
            SetBorder(slot.m_HeadBorder2, m_Colors.m_HeadBorder2, FadedAlpha(m_Colors.m_HeadBorder2, left));
            // The head and the arrow take no part in the alpha fade: they vanish on its first
            // pass.
            for (qoWidget* widget : {slot.m_Head, slot.m_Arrow})
                if (widget != nullptr && widget->IsVisible())
                    Show(widget, false);
        }
        else if (message->m_Moving != 0 && slot.m_Box != nullptr)
        {
            // The slide runs in a straight line over one row step. With a top of 20 and a step of
            // 60, row 0 goes from 80 to 20 and stands at 50 halfway.
            const float target = m_Top + GetRowStep() * float(message->m_Row);
            const float start = m_Top + GetRowStep() * float(message->m_Row + 1);
            const float t = float(now - message->m_MoveStart) / float(s_AnimationMs);
            float y = target;
            // Past the end, y is already the target, so the box lands exactly on its row however
            // late the pass comes.
            if (t > 1.0f)
                message->m_Moving = 0;
            else
                y = start + t * (target - start);
            slot.m_Box->SetRelativePosition(RelativeX(slot.m_Box), y);
        }
    }
}

// Called by the arrow widget, so the message is reached through the arrow's user pointer, which is
// read only when its id is above 0. The click counts as handled even when there is no message or
// camera.
bool ovwLightmessageModule::GoTo(qoWidget* arrow, int32_t, const qoMouseState*)
{
    const auto* message = arrow != nullptr && arrow->GetUserId() > 0 ? arrow->GetUserPointer<Message>() : nullptr;
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (message != nullptr && camera != nullptr)
    {
        const P3f target(message->m_Position[0], message->m_Position[1], message->m_Position[2]);
        // The eye is offset equally on all three axes, so the place is seen diagonally from above:
        // for (100, 200, 0) it stands at (5100, 5200, 5000).
        camera->SetPosition(P3f(target.x + s_GoToOffset, target.y + s_GoToOffset, target.z + s_GoToOffset), true);
        camera->SetTarget(target, true);
    }
    return true;
}
