// genModuleEvent: declaring actions, binding them to slots, the default copy, and the mouse's dispatch.
#include "genModuleEvent.h"

#include "coTools.h"
#include "genEventEvt.h"
#include "qiKeyTranslator.h"
#include "qkReportError.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

genModuleEvent* s_Instance = nullptr;

} // namespace

genModuleEvent::genModuleEvent(wdControllerBase* controller)
    : wdModuleBase(controller), m_KeyNames(std::make_unique<qiKeyTranslator>())
{
    m_KeyNames->BuildKeyNames();
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        m_Slots[i] = m_DefaultSlots[i] = -1;
    s_Instance = this;
}

genModuleEvent::~genModuleEvent()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

genModuleEvent* genModuleEvent::Get()
{
    return s_Instance;
}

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

int32_t genModuleEvent::FindAction(const char* action) const
{
    for (size_t i = 0; i < m_Actions.size(); ++i)
        if (action != nullptr && std::strcmp(m_Actions[i].m_Name.c_str(), action) == 0)
            return int32_t(i);
    return -1;
}

int32_t genModuleEvent::GetSlot(int32_t event, uint8_t key, int32_t modifier)
{
    if (modifier < 0 || modifier > MODIFIER_NONE)
        modifier = MODIFIER_NONE;
    if (event >= EVENT_KEYREPEAT && event <= EVENT_KEYDOWN)
        return (event + 4 * modifier) * 256 + key;
    const int32_t e = event >= 0 && event < EVENT_COUNT ? event : 0;
    return modifier * 1024 + 768 + e;
}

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
    m_Slots[GetSlot(event, key, modifier)] = int16_t(FindAction(action));
    RecordBinding(action, event, key, modifier);
}

void genModuleEvent::BindAction(const char* action, int32_t event, int32_t modifier)
{
    BindKey(action, 0, event, modifier);
}

void genModuleEvent::LoadDefaultBindings()
{
    m_DefaultBindings = m_Bindings;
    std::memcpy(m_DefaultSlots, m_Slots, sizeof(m_Slots));
}

void genModuleEvent::RestoreDefaultBindings()
{
    m_Bindings = m_DefaultBindings;
    std::memcpy(m_Slots, m_DefaultSlots, sizeof(m_Slots));
}

const char* genModuleEvent::GetBoundAction(int32_t event, uint8_t key, int32_t modifier) const
{
    const int16_t index = m_Slots[GetSlot(event, key, modifier)];
    return index >= 0 && size_t(index) < m_Actions.size() ? m_Actions[size_t(index)].m_Name.c_str() : nullptr;
}

bool genModuleEvent::Dispatch(int32_t event, uint8_t key, const void* data)
{
    if (event < 0 || event >= EVENT_COUNT)
        return false;
    const int16_t index = m_Slots[GetSlot(event, key, m_Modifier)];
    if (index < 0 || size_t(index) >= m_Actions.size())
        return false;
    const Action& action = m_Actions[size_t(index)];
    return action.m_Callback != nullptr && action.m_Callback(data, action.m_User);
}

void genModuleEvent::OnMouseMove(int32_t x, int32_t y)
{
    m_Cursor.m_X = x;
    m_Cursor.m_Y = y;
    Dispatch(EVENT_MOVE, 0, &m_Cursor);
}

bool genModuleEvent::OnMouseButton(int32_t button, bool pressed)
{
    // Left, middle, right.
    static const int32_t s_Down[3] = {EVENT_CLICDOWNLEFT, EVENT_CLICDOWNMIDDLE, EVENT_CLICDOWNRIGHT};
    static const int32_t s_Up[3] = {EVENT_CLICUPLEFT, EVENT_CLICUPMIDDLE, EVENT_CLICUPRIGHT};
    if (button < 0 || button > 2)
        return false;
    return Dispatch(pressed ? s_Down[button] : s_Up[button], 0, &m_Cursor);
}
