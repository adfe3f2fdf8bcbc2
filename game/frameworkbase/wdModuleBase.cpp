// wdModuleBase: registration of a module with its controller.
#include "wdModuleBase.h"

#include "qkReportError.h"
#include "wdControllerBase.h"
#include "wdMessageCodes.h"

wdModuleBase::wdModuleBase(wdControllerBase* controller) : m_Controller(controller) {}

wdModuleBase::~wdModuleBase()
{
    // Unregister clears m_Registered, so a module that Shutdown has already removed is not removed
    // a second time here.
    if (m_Registered)
        Unregister("[~wdModuleBase] cannot unregister self: controller is NULL");
}

bool wdModuleBase::Ignite(const char*)
{
    m_Registered = false;
    // A missing controller is only reported: the module still counts as ignited and the call
    // succeeds, but IsRegistered stays false.
    if (m_Controller != nullptr)
        m_Registered = m_Controller->AddModule(this);
    else
        qkREPORT(wdMSG_WARNING, "[wdModuleBase] naked: controller is NULL");
    m_Ignited = true;
    return true;
}

bool wdModuleBase::Shutdown()
{
    bool result = false;
    // A repeated call, or one before Ignite, skips the removal and returns false.
    if (m_Registered && !m_ShutDown)
        result = Unregister("[~wdModuleBase] cannot unregister self: controller is NULL");
    m_Ignited = false;
    m_ShutDown = true;
    return result;
}

bool wdModuleBase::Serialize(qkStreamIO&)
{
    // Stays set until ClearNoSituationData is called.
    m_NoSituationData = true;
    return false;
}

bool wdModuleBase::SerializeLate(qkStreamIO&)
{
    return true;
}

void wdModuleBase::HookC(int) {}

bool wdModuleBase::Unregister(const char* warning)
{
    bool removed = false;
    if (m_Controller != nullptr)
        removed = m_Controller->RemoveModule(this);
    else
        qkREPORT(wdMSG_WARNING, "%s", warning);
    m_Registered = false;
    // With the pointer gone, GetController returns null and a later Ignite can only warn, not
    // register again.
    m_Controller = nullptr;
    return removed;
}
