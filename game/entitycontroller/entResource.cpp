// entResource: a natural resource (a fishing or hunting ground) that a hut exploits until it runs out.
#include "entResource.h"

#include "cLinkTable.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entResourceModule.h"
#include "ovwLightmessageModule.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"

namespace {

// The game state in which a resource offers the gameplay actions.
constexpr int32_t s_GameStateActions = 11;

bool ActionsOffered()
{
    return wdGetGameModeHooks().m_GetGameState() == s_GameStateActions;
}

} // namespace

// The new instance is blank: it has no prototype, no hut and a radius of 0 until the later set-up
// calls fill it.
entBase* entResource::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entResource);
}

int32_t entResource::GetKindFromName(const proPrototype* prototype)
{
    // The prototype decodes its resource name ("fishing", "hunting") when it reads its settings.
    if (prototype == nullptr)
        return KIND_OTHER;
    // Only the two kinds with a hut of their own pass through; any other stored value becomes
    // KIND_OTHER.
    if (prototype->m_ResourceType == KIND_FISHING || prototype->m_ResourceType == KIND_HUNTING)
        return prototype->m_ResourceType;
    return KIND_OTHER;
}

void entResource::SetPrototype(proPrototype* prototype, bool makeRecords)
{
    if (prototype == nullptr)
    {
        qkREPORT(wdMSG_ERROR, "No prototype defined.");
        return;
    }
    m_AnimationFlag = 0;
    entBase::SetPrototype(prototype, makeRecords);
    m_Remaining = prototype->m_ResourceInitialAmount;
}

void entResource::CreateGraphic(uint32_t variant)
{
    // Until this has run with a prototype the radius stays 0, and the module's strict distance
    // test then matches no point. Without a prototype the radius keeps its value.
    entBase::CreateGraphic(variant);
    if (GetPrototype() != nullptr)
        m_Radius = GetPrototype()->m_ResourceRangeInfluence;
}

bool entResource::SetAnimationState(uint32_t state, bool force)
{
    // Each call made while the flag is set overwrites the stored state, so only the last one
    // requested remains; force is not kept.
    if (m_AnimationFlag != 0)
    {
        m_StoredState = state;
        return true;
    }
    return SetState(state, force);
}

void entResource::Remove()
{
    entGetInterfaceHooks().m_Unselect(this);
    if (entResourceModule* module = entResourceModule::Get())
        module->RemoveResource(this);
    // The module queues only resources it finds in its list, so the resource is also queued here
    // for the case where it is not listed or no module exists.
    if (entManager* manager = entManager::Get())
        manager->QueueDestruction(this);
    MarkRemoving();
    // This relies on m_Hut still being set, so the link must not be cleared earlier in the
    // removal.
    NotifyExhausted();
}

void entResource::NotifyExhausted()
{
    if (m_Hut == nullptr)
        return;
    m_Hut->Stop();
    // Any kind other than hunting, KIND_OTHER included, gets the fishing text.
    const char* text =
        GetKindFromName(GetPrototype()) == KIND_HUNTING ? "NOMORERESSOURCESHUNTING_HUT" : "NOMORERESSOURCESFISHING_HUT";
    ovwLightmessageModule::ShowAdvisorPopup(text, "GFX_ADVISOR_POP_UP_SELECTION", 5000, 5000);
}

entBase* entResource::Unlink(entBase* entity)
{
    if (entity != nullptr && entity == m_Hut)
        m_Hut = nullptr;
    return entity;
}

void entResource::Unregister()
{
    entBase::Unregister();
    // The hut is told before the pointer is dropped, since afterwards there would be no way to
    // reach it.
    if (m_Hut != nullptr)
        m_Hut->Unlink(this);
    m_Hut = nullptr;
}

bool entResource::IsOrderShown(int32_t order) const
{
    return ActionsOffered() && entBase::IsOrderShown(order);
}

bool entResource::IsOrderEnabled(int32_t order) const
{
    return ActionsOffered() && entBase::IsOrderEnabled(order);
}

bool entResource::IssueOrder(int32_t order)
{
    // The state is tested again here, so an order issued without asking IsOrderShown or
    // IsOrderEnabled first is still refused.
    return ActionsOffered() && entBase::IssueOrder(order);
}

bool entResource::Serialize(qkStreamIO& stream)
{
    if (!entBase::Serialize(stream))
        return false;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (version <= VERSION)
    {
        if (version == 1)
        {
            // After a read this holds a saved reference, not a live entity. It must not be
            // dereferenced until LinkSituation has resolved it.
            void* hut = m_Hut;
            if (cLinkTable* table = cLinkTable::Get())
                ok = table->SerializeReference(stream, hut);
            else
            {
                // Without a link table the four bytes of the reference are still written or
                // consumed, which keeps the amount behind them in place. Reading then leaves no
                // hut, while writing keeps the current one.
                uint32_t zero = 0;
                ok = stream.Serialize32(&zero) == 1;
                hut = stream.GetMode() == qkSTREAM_MODE_READ ? nullptr : hut;
            }
            m_Hut = static_cast<entBase*>(hut);
        }
        ok = ok && stream.Serialize(&m_Remaining, 4, 1) == 1;
    }
    return tag.CheckSectionTag() && ok;
}

bool entResource::LinkSituation()
{
    const bool ok = entBase::LinkSituation();
    void* hut = m_Hut;
    // Without a table the saved reference cannot be resolved, so it is dropped rather than kept as
    // a pointer.
    if (cLinkTable* table = cLinkTable::Get())
        table->LinkReference(hut, cLinkKind::Entity);
    else
        hut = nullptr;
    m_Hut = static_cast<entBase*>(hut);
    if (m_Hut != nullptr)
        m_Hut->RefreshResourceLink(this);
    return ok;
}
