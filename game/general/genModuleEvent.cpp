// genModuleEvent: declaring actions, binding them to slots, the default copy, and the mouse's dispatch.
#include "genModuleEvent.h"

#include "cVirtualTable.h"
#include "coTools.h"
#include "fwkFrameWnd.h"
#include "genEventEvt.h"
#include "pfAsyncInput.h"
#include "pfScanCode.h"
#include "qiInputDx8.h"
#include "qiKeyTranslator.h"
#include "qkCString.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Turns raw keyboard and mouse input into calls of named action callbacks. Input handlers update
// the held keys, buttons and positions, then call Dispatch, which combines the event, key and
// current modifier into one slot number, and the slot holds an index into the action list or -1.
// Bindings are also kept by action name, so a binding may come before its action is declared.
// Process runs each frame for the repeats and screen borders. Tools may overwrite slots freely,
// because a default copy of bindings and slots can be put back over them.
genModuleEvent* s_Instance = nullptr;
// These hooks belong to the program, not to an instance, so they outlive the module. Null means
// not set: the view test then falls back to DefaultOverView and the others are skipped.
genModuleEvent::ViewTest s_OverView = nullptr;
genModuleEvent::KeyFlag s_KeyFlag = nullptr;
genModuleEvent::KeyFlag s_ToolEnd = nullptr;
genModuleEvent::KeyFlag s_BindingsRestored = nullptr;

// The cursor is over the 3-D view outside a game, or in a game over the in-game screen.
bool DefaultOverView()
{
    if (wdGetGameModeHooks().m_GetGameState() != 13)
        return true;
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    // No manager, no hovered widget and a widget without a name all count as not over the view, so
    // clicks in state 13 need a positive match, in any letter case.
    const qoWidget* hovered = widgets != nullptr ? widgets->GetHoveredWidget() : nullptr;
    return hovered != nullptr && !hovered->GetName().IsEmpty() &&
           qkStrICmp(hovered->GetName().c_str(), "INGAMESCREEN") == 0;
}

} // namespace

genModuleEvent::genModuleEvent(wdControllerBase* controller)
    : wdModuleBase(controller), m_KeyNames(std::make_unique<qiKeyTranslator>())
{
    m_KeyNames->BuildKeyNames();
    // -1 marks an empty slot; 0 would be wrong, as it is the index of the first declared action.
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        m_Slots[i] = m_DefaultSlots[i] = -1;
    s_Instance = this;
}

genModuleEvent::~genModuleEvent()
{
    // Clears the pointer only if it is still this object's, so that destroying an older instance
    // does not unpublish a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

genModuleEvent* genModuleEvent::Get()
{
    return s_Instance;
}

// Appends the action and returns its index. Slots store these indexes, so actions must not be
// removed or reordered. A name already declared returns its existing index and leaves callback,
// user data and kind as they were.
int32_t genModuleEvent::DeclareAction(const char* action, genActionCallback callback, void* user, int32_t kind)
{
    if (action == nullptr)
        return -1;
    const int32_t existing = FindAction(action);
    if (existing >= 0)
    {
        qkREPORT(qkERR_FAILED, "l'action %s a déjà une CallBack", action);
        return existing;
    }
    Action record;
    record.m_Name = action;
    record.m_Callback = callback;
    record.m_User = user;
    record.m_Kind = kind;
    m_Actions.push_back(record);
    const int32_t index = int32_t(m_Actions.size()) - 1;
    // Bindings read before the action existed now reach it.
    for (const Binding& binding : m_Bindings)
        if (std::strcmp(binding.m_Action.c_str(), action) == 0)
            m_Slots[GetSlot(binding.m_Event, binding.m_Key, binding.m_Modifier)] = int16_t(index);
    return index;
}

int32_t genModuleEvent::SetActionCallback(const char* action, genActionCallback callback, void* user)
{
    return DeclareAction(action, callback, user, KIND_PLAIN);
}

int32_t genModuleEvent::SetActionEventCallback(const char* action, genActionCallback callback, void* user)
{
    return DeclareAction(action, callback, user, KIND_EVENT);
}

int32_t genModuleEvent::SetActionDragCallback(const char* action, genActionCallback callback, void* user)
{
    return DeclareAction(action, callback, user, KIND_DRAG);
}

// Exact, case-sensitive search; a null or undeclared name gives -1, which BindKey stores directly
// as an empty slot.
int32_t genModuleEvent::FindAction(const char* action) const
{
    for (size_t i = 0; i < m_Actions.size(); ++i)
        if (action != nullptr && std::strcmp(m_Actions[i].m_Name.c_str(), action) == 0)
            return int32_t(i);
    return -1;
}

// Each modifier owns 1024 slots: three rows of 256 for the key events, then a row starting at 768
// for the other events. Key down (2) of key 65 under modifier 2 gives (2 + 8) * 256 + 65 = 2625;
// the wheel (20) under modifier 3 gives 3072 + 768 + 20 = 3860. The highest result is 3867, within
// SLOT_COUNT.
int32_t genModuleEvent::GetSlot(int32_t event, uint8_t key, int32_t modifier)
{
    if (modifier < 0 || modifier > MODIFIER_NONE)
        modifier = MODIFIER_NONE;
    if (event >= EVENT_KEYREPEAT && event <= EVENT_KEYDOWN)
        return (event + 4 * modifier) * 256 + key;
    // An event out of range lands on column 0 of the last row, which no valid event uses since
    // events 0 to 2 have rows of their own.
    const int32_t e = event >= 0 && event < EVENT_COUNT ? event : 0;
    return modifier * 1024 + 768 + e;
}

// Keeps one record for each event, key and modifier, the latest action replacing the earlier one.
// DeclareAction replays this list, so a stale record would let an action declared later take back
// a slot that was rebound.
void genModuleEvent::RecordBinding(const char* action, int32_t event, uint8_t key, int32_t modifier)
{
    for (Binding& binding : m_Bindings)
        if (binding.m_Event == event && binding.m_Key == key && binding.m_Modifier == modifier)
        {
            binding.m_Action = action;
            return;
        }
    Binding binding;
    binding.m_Action = action;
    binding.m_Event = event;
    binding.m_Key = key;
    binding.m_Modifier = modifier;
    m_Bindings.push_back(binding);
}

void genModuleEvent::BindKey(const char* action, uint8_t key, int32_t event, int32_t modifier)
{
    if (action == nullptr || event < 0 || event >= EVENT_COUNT)
        return;
    // An action not declared yet leaves -1 here, which also unbinds whatever held the slot; the
    // record made next lets DeclareAction fill it in later.
    m_Slots[GetSlot(event, key, modifier)] = int16_t(FindAction(action));
    RecordBinding(action, event, key, modifier);
}

void genModuleEvent::BindAction(const char* action, int32_t event, int32_t modifier)
{
    BindKey(action, 0, event, modifier);
}

// The order matters: the border bindings come after the file so that they replace its entries, and
// the copy comes last so that it includes them. A file that cannot be read does not stop the two
// later steps.
void genModuleEvent::LoadDefaultBindings()
{
    const qkString path = cVirtualTable::PathOrName("EventDefault.ini");
    ReadBindingFile(path);
    // Full screen the camera moves when the cursor touches a screen border (these override the file's).
    if (fwkFrameWnd::IsFullScreen())
    {
        BindAction("CameraMoveForward", EVENT_ONBORDERTOP, MODIFIER_NONE);
        BindAction("CameraMoveBackward", EVENT_ONBORDERBOTTOM, MODIFIER_NONE);
        BindAction("CameraMoveLeft", EVENT_ONBORDERLEFT, MODIFIER_NONE);
        BindAction("CameraMoveRight", EVENT_ONBORDERRIGHT, MODIFIER_NONE);
    }
    TakeDefaultCopy();
}

// The list and the slots are copied together because they describe the same bindings. Slots are
// copied as already resolved, so an action should be declared before this call for a restore to
// bring its slot back.
void genModuleEvent::TakeDefaultCopy()
{
    m_DefaultBindings = m_Bindings;
    std::memcpy(m_DefaultSlots, m_Slots, sizeof(m_Slots));
}

void genModuleEvent::RestoreDefaultBindings()
{
    m_Bindings = m_DefaultBindings;
    std::memcpy(m_Slots, m_DefaultSlots, sizeof(m_Slots));
    // The hook runs after both copies are back, so it sees the default bindings.
    if (s_BindingsRestored != nullptr)
        s_BindingsRestored();
    // The tools that bound their own actions chose their cursors too: the normal one comes back.
    wdGetOverlayHooks().m_SelectCursor(0);
}

void genModuleEvent::SetBindingsRestored(KeyFlag restored)
{
    s_BindingsRestored = restored;
}

// Null also covers a binding whose action is not declared yet. The name belongs to the action
// list, so don't keep the pointer across a new declaration, which may move that list.
const char* genModuleEvent::GetBoundAction(int32_t event, uint8_t key, int32_t modifier) const
{
    const int16_t index = m_Slots[GetSlot(event, key, modifier)];
    return index >= 0 && size_t(index) < m_Actions.size() ? m_Actions[size_t(index)].m_Name.c_str() : nullptr;
}

void genModuleEvent::SetOverViewTest(ViewTest test)
{
    s_OverView = test;
}

void genModuleEvent::SetScriptKeyFlag(KeyFlag flag)
{
    s_KeyFlag = flag;
}

void genModuleEvent::SetToolEnd(KeyFlag end)
{
    s_ToolEnd = end;
}

bool genModuleEvent::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // The action is declared with this object as user data, so the callback must not run after the
    // module is destroyed. Bindings come back first, then the tools' modes end.
    SetActionEventCallback(
        "ResetEventDefault",
        [](const void*, void* user) {
            static_cast<genModuleEvent*>(user)->RestoreDefaultBindings();
            if (s_ToolEnd != nullptr)
                s_ToolEnd();
            return true;
        },
        this);
    m_BorderWidth = 10;
    std::memset(m_HeldKeys, 0, sizeof(m_HeldKeys));
    m_HeldKeyCount = 0;
    std::memset(m_Buttons, 0, sizeof(m_Buttons));
    m_Free = m_Press = genEventPosition{100, 100};
    m_ViewInactive = true;
    // Without a known window size the previous screen size stays, so the border tests in Process
    // still have usable limits.
    if (fwkFrameWnd::GetScreenWidth() > 0 && fwkFrameWnd::GetScreenHeight() > 0)
        SetScreen(fwkFrameWnd::GetScreenWidth(), fwkFrameWnd::GetScreenHeight());
    return true;
}

// Declared actions and the default copy survive, so RestoreDefaultBindings can bring the bindings
// back after a reset.
void genModuleEvent::Reset()
{
    std::memset(m_Buttons, 0, sizeof(m_Buttons));
    std::memset(m_HeldKeys, 0, sizeof(m_HeldKeys));
    m_HeldKeyCount = 0;
    m_Bindings.clear();
    for (int16_t& slot : m_Slots)
        slot = -1;
}

int32_t genModuleEvent::GetInputModifier() const
{
    // A forced value of 0 or more hides the keyboard; -1, the initial value, reads it.
    if (m_ForcedModifier >= 0)
        return m_ForcedModifier;
    // Shift wins over Control, Control over Alt.
    if ((pfGetAsyncKeyState(pfVK_SHIFT) & 0x8000) != 0)
        return 2;
    if ((pfGetAsyncKeyState(pfVK_CONTROL) & 0x8000) != 0)
        return 0;
    if ((pfGetAsyncKeyState(pfVK_MENU) & 0x8000) != 0)
        return 1;
    return MODIFIER_NONE;
}

bool genModuleEvent::Dispatch(int32_t event, uint8_t key, const void* data)
{
    if (event < 0 || event >= EVENT_COUNT)
        return false;
    // Only the exact modifier is tried: with Shift held, an action bound under no modifier does
    // not run.
    const int16_t index = m_Slots[GetSlot(event, key, GetInputModifier())];
    if (index < 0 || size_t(index) >= m_Actions.size())
        return false;
    // The action is read before its callback runs: a callback may declare actions and move the list.
    const Action action = m_Actions[size_t(index)];
    if (action.m_Callback == nullptr)
        return false;
    // Counted and named before the call, so a callback that reads them finds itself, and one that
    // dispatches again leaves the inner action's name as the last.
    ++m_RunCount;
    m_LastRunAction = action.m_Name;
    return action.m_Callback(data, action.m_User);
}

bool genModuleEvent::OverView() const
{
    return s_OverView != nullptr ? s_OverView() : DefaultOverView();
}

void genModuleEvent::OnKey(int32_t key, bool pressed)
{
    const uint8_t code = uint8_t(key & 0xFF);
    if (key < 0 || key > 255)
        return;
    if (pressed)
    {
        // The count changes only when the key's state does, so repeated presses of a held key
        // count once though each still dispatches KEYDOWN. Process relies on the count to skip its
        // scan.
        if (m_HeldKeys[code] == 0)
            ++m_HeldKeyCount;
        m_HeldKeys[code] = 1;
    }
    else
    {
        if (m_HeldKeys[code] != 0 && m_HeldKeyCount > 0)
            --m_HeldKeyCount;
        m_HeldKeys[code] = 0;
    }
    // The held state is already updated, so a callback asking IsKeyHeld sees the new one.
    Dispatch(pressed ? EVENT_KEYDOWN : EVENT_KEYUP, code, nullptr);
    if ((code == 13 || code == 27 || code == 32) && s_KeyFlag != nullptr)
        s_KeyFlag();
}

void genModuleEvent::ReleaseKey(int32_t key)
{
    if (key >= 0 && key <= 255 && m_HeldKeys[key] != 0)
        OnKey(key, false);
}

void genModuleEvent::ClearHeldKeys()
{
    std::memset(m_HeldKeys, 0, sizeof(m_HeldKeys));
    m_HeldKeyCount = 0;
}

void genModuleEvent::OnHighlight(bool on)
{
    if (on)
    {
        m_ViewInactive = false;
        return;
    }
    std::memset(m_Buttons, 0, sizeof(m_Buttons));
    m_Free = m_Press = genEventPosition{100, 100};
    m_ViewInactive = true;
}

// One drag event at most goes out for a move, left before right before middle. A middle drag is
// split by horizontal direction: from x 200 to 195 it is DRAGMIDDLETOLEFT, and with x unchanged it
// is DRAGMIDDLE. The free position stands still while a button is held.
void genModuleEvent::OnMouseMove(int32_t x, int32_t y)
{
    m_Previous = m_Cursor;
    m_Cursor.m_X = x;
    m_Cursor.m_Y = y;
    Dispatch(EVENT_MOVE, 0, &m_Cursor);
    if (m_Buttons[0] != 0)
        DispatchDrag(EVENT_DRAGLEFT);
    else if (m_Buttons[2] != 0)
        DispatchDrag(EVENT_DRAGRIGHT);
    else if (m_Buttons[1] != 0)
        DispatchDrag(x < m_Previous.m_X   ? EVENT_DRAGMIDDLETOLEFT
                     : x > m_Previous.m_X ? EVENT_DRAGMIDDLETORIGHT
                                          : EVENT_DRAGMIDDLE);
    else
        m_Free = m_Cursor;
}

void genModuleEvent::DispatchDrag(int32_t event)
{
    // The drag lives on the stack, so a callback must copy what it wants to keep.
    const genEventDrag drag{m_Press, m_Cursor};
    Dispatch(event, 0, &drag);
}

bool genModuleEvent::OnMouseButton(int32_t button, bool pressed)
{
    // Left, middle, right.
    static const int32_t s_Down[3] = {EVENT_CLICDOWNLEFT, EVENT_CLICDOWNMIDDLE, EVENT_CLICDOWNRIGHT};
    static const int32_t s_Up[3] = {EVENT_CLICUPLEFT, EVENT_CLICUPMIDDLE, EVENT_CLICUPRIGHT};
    if (button < 0 || button > 2)
        return false;
    if (!OverView())
    {
        // Over a panel of the game a press is ignored and a release only lets the button go.
        if (!pressed)
            m_Buttons[button] = 0;
        return false;
    }
    // The press position is the last one seen with no button held, and becomes the start of the
    // drags that follow.
    if (pressed)
        m_Press = m_Free;
    m_Buttons[button] = pressed ? 1 : 0;
    wdGetGameModeHooks().m_ClosePopupPanels();
    // The release also sends the free position: pressed at (300, 200) and dragged to (350, 220),
    // it still reports (300, 200).
    return Dispatch(pressed ? s_Down[button] : s_Up[button], 0, &m_Free);
}

void genModuleEvent::OnMouseDoubleClick(int32_t button)
{
    // The middle button is left out because it has no double-click event.
    if (!OverView() || button == 1 || button < 0 || button > 2)
        return;
    Dispatch(button == 0 ? EVENT_DOUBLECLICLEFT : EVENT_DOUBLECLICRIGHT, 0, &m_Free);
}

void genModuleEvent::OnMouseWheel(int32_t count)
{
    const int32_t wheel = count;
    Dispatch(EVENT_WHEEL, 0, &wheel);
    // A count of 0 goes out as backward.
    Dispatch(count <= 0 ? EVENT_WHEELBACKWARD : EVENT_WHEELFORWARD, 0, nullptr);
}

// Key repeats go out even while the view is inactive; borders and button repeats do not.
void genModuleEvent::Process()
{
    if (m_HeldKeyCount > 0)
        for (int32_t key = 0; key < 256; ++key)
            if (m_HeldKeys[key] != 0)
                Dispatch(EVENT_KEYREPEAT, uint8_t(key), nullptr);
    if (m_ViewInactive)
        return;
    const int32_t b = m_BorderWidth;
    // The tests are independent, so a corner sends two events. On a 1024 by 768 screen with width
    // 10, left is x below 10, right is x above 1014 and bottom is y above 763.
    if (m_Free.m_X < b)
        Dispatch(EVENT_ONBORDERLEFT, 0, nullptr);
    if (m_Free.m_Y < b)
        Dispatch(EVENT_ONBORDERTOP, 0, nullptr);
    if (m_Free.m_X > m_ScreenWidth - b)
        Dispatch(EVENT_ONBORDERRIGHT, 0, nullptr);
    // The bottom border is half as wide.
    if (float(m_Free.m_Y) > float(m_ScreenHeight) - float(b) * 0.5f)
        Dispatch(EVENT_ONBORDERBOTTOM, 0, nullptr);
    static const int32_t s_Repeat[3] = {EVENT_CLICREPEATLEFT, EVENT_CLICREPEATMIDDLE, EVENT_CLICREPEATRIGHT};
    // Unlike drags, every held button repeats, and with the current cursor position rather than
    // the free one.
    for (int32_t button : {0, 2, 1})
        if (m_Buttons[button] != 0)
            Dispatch(s_Repeat[button], 0, &m_Cursor);
}

bool genModuleEvent::WasKeyPressed(int32_t key)
{
    const uint8_t* now = qiInputDx8::s_CurrentKeys;
    const uint8_t* before = qiInputDx8::s_PreviousKeys;
    if (key < 0 || key >= int32_t(qiInputDx8::KeyCount) || now == nullptr || before == nullptr)
        return false;
    return now[key] != 0 && before[key] == 0;
}
