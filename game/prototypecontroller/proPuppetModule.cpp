// proPuppetModule: the prototype controller's puppet module, owner of the puppets' shared machinery.
#include "proPuppetModule.h"

#include "fwkGlobalSettings.h"
#include "proAnimationLists.h"
#include "proPuppetManager.h"
#include "proPuppetSettings.h"
#include "proPuppetShadow.h"
#include "proPuppetStateAlarm.h"
#include "proPuppetStateGoIn.h"
#include "proPuppetStateGoOut.h"
#include "proPuppetStateRiot.h"
#include "proPuppetStateWander.h"
#include "proScene.h"
#include "qkMem.h"

namespace {

// Creates and owns the objects that puppets share, and publishes the module and its state table
// program-wide. The constructor makes the states, and Ignite loads their settings and then makes
// the shadow, manager, scene registry and animation lists. Rendering is forwarded to the manager,
// while the shadow batch has its own call.
proPuppetModule* s_Module = nullptr;
proPuppetState* s_States[proSTATE_COUNT] = {};

// Takes the pointer by reference and nulls it, so a member or table slot does not keep a deleted
// address.
template <class T> void DeleteOwned(T*& object)
{
    if (object != nullptr)
        qkDELETE(object);
    object = nullptr;
}

} // namespace

proPuppetModule::proPuppetModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_PuppetList = qkNEW(qkMEM_CAT_DEFAULT, qkVector<proPuppetIA*>);
    s_Module = this;
    s_States[proSTATE_GOIN] = qkNEW(qkMEM_CAT_DEFAULT, proPuppetStateGoIn);
    s_States[proSTATE_GOOUT] = qkNEW(qkMEM_CAT_DEFAULT, proPuppetStateGoOut);
    s_States[proSTATE_WANDER] = qkNEW(qkMEM_CAT_DEFAULT, proPuppetStateWander);
    s_States[proSTATE_ALARM] = qkNEW(qkMEM_CAT_DEFAULT, proPuppetStateAlarm);
    s_States[proSTATE_RIOT] = qkNEW(qkMEM_CAT_DEFAULT, proPuppetStateRiot);
}

proPuppetModule::~proPuppetModule()
{
    // Iterating by reference empties the table itself, so GetState returns null afterwards.
    for (proPuppetState*& state : s_States)
        DeleteOwned(state);
    DeleteOwned(m_Shadow);
    // The manager deletes its puppets in its destructor, so it goes while the scene registry and
    // animation lists still exist.
    DeleteOwned(m_Manager);
    DeleteOwned(m_Scene);
    DeleteOwned(m_AnimationLists);
    DeleteOwned(m_PuppetList);
    if (s_Module == this)
        s_Module = nullptr;
}

proPuppetModule* proPuppetModule::Get()
{
    return s_Module;
}

proPuppetState* proPuppetModule::GetState(proPuppetStateId id)
{
    return id >= 0 && id < proSTATE_COUNT ? s_States[id] : nullptr;
}

bool proPuppetModule::Ignite(const char* name)
{
    (void)name;
    wdModuleBase::Ignite("");
    proPuppetSettings::Get().Read(fwkGetGlobalSettings());
    for (proPuppetState* state : s_States)
        if (state != nullptr)
            state->LoadSettings();
    // The null tests here and below let a repeated Ignite read the settings again without
    // replacing existing objects.
    if (m_Shadow == nullptr)
        m_Shadow = qkNEW(qkMEM_CAT_DEFAULT, proPuppetShadow);
    if (m_Manager == nullptr)
    {
        m_Manager = qkNEW(qkMEM_CAT_DEFAULT, proPuppetManager);
        // The result is not checked: with an unreadable file Ignite still returns true and the
        // model registry stays empty.
        m_Manager->LoadModelFile(qkString(proPuppetManager::MODEL_FILE));
    }
    if (m_Scene == nullptr)
        m_Scene = qkNEW(qkMEM_CAT_DEFAULT, proScene);
    if (m_AnimationLists == nullptr)
        m_AnimationLists = qkNEW(qkMEM_CAT_DEFAULT, proAnimationLists);
    return true;
}

void proPuppetModule::Render()
{
    if (m_Manager == nullptr)
        return;
    m_Manager->Update();
    m_Manager->Render();
}

bool proPuppetModule::SerializeLate(qkStreamIO& stream)
{
    (void)stream;
    return true;
}

void proPuppetModule::RenderShadows()
{
    // There is no shadow before Ignite, and then nothing is drawn.
    if (m_Shadow != nullptr)
        m_Shadow->Render();
}
