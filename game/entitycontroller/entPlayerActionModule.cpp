// entPlayerActionModule: the label keys of the gameplay actions.
#include "entPlayerActionModule.h"

namespace {

entPlayerActionModule* s_Module = nullptr;

} // namespace

entPlayerActionModule::entPlayerActionModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    if (s_Module == nullptr)
        s_Module = this;
}

entPlayerActionModule::~entPlayerActionModule()
{
    if (s_Module == this)
        s_Module = nullptr;
}

entPlayerActionModule* entPlayerActionModule::Get()
{
    return s_Module;
}

bool entPlayerActionModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // Every action first shows the default label; the four of the building itself have their own.
    m_ActionKeys.assign(ACTION_COUNT, qkString("GAMEPLAYACTION_DEFAULT"));
    m_ActionKeys[0] = "GAMEPLAYACTION_DESTROY";
    m_ActionKeys[1] = "GAMEPLAYACTION_CLOSE_BUILDING";
    m_ActionKeys[2] = "GAMEPLAYACTION_OPEN_BUILDING";
    m_ActionKeys[3] = "GAMEPLAYACTION_REPAIR";
    m_EnemyKeys.assign(1, qkString("GAMEPLAYACTION_ENEMY_NAME"));
    return true;
}

const char* entPlayerActionModule::GetActionKey(int32_t action) const
{
    return action >= 0 && uint32_t(action) < m_ActionKeys.size() ? m_ActionKeys[uint32_t(action)].c_str() : nullptr;
}
