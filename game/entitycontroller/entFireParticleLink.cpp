// entFireParticleLink: a burning building's flames and smoke through the sectors' fire particle controller, and its
// burnt look.
#include "entFireParticleLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "qkReportError.h"
#include "secEnvironmentHooks.h"
#include "secFireParticleController.h"
#include "secGraphEngine.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "simFireHooks.h"

namespace {

// The lent node an emitter handle stands for, or null when the controller did not lend it.
sgPCloud* LentNode(const secFireParticleController& fires, void* emitter)
{
    for (uint32_t type = 0; type < secEFireSystemType_MAX; ++type)
        for (sgPCloud* node : fires.GetLent(type))
            if (static_cast<void*>(node) == emitter)
                return node;
    return nullptr;
}

// Sizes the node to its building: the building's box (in the graphic's space, where the node is placed), its
// place as the fire point, and the fire's intensity.
void Size(secFireParticleController& fires, sgPCloud* node, float intensity)
{
    const entBase* entity = node->GetAttachmentType() == sgNode::ATTACH_OWNER
                                ? static_cast<const entBase*>(node->GetAttachment())
                                : nullptr;
    if (entity == nullptr)
        return;
    const float* box = entity->GetBoundingBox();
    fires.UpdateParticle(node, P3f(box[0], box[1], box[2]), P3f(box[3], box[4], box[5]), entity->GetPosition(),
                         intensity);
}

// A building's first system is its flames, the second its smoke.
void* TakeFireEmitter(entBase* entity, float intensity)
{
    secFireParticleController* fires = secFireParticleController::Get();
    if (fires == nullptr || entity == nullptr)
        return nullptr;
    uint32_t type = secEFireSystemType_FIRE;
    for (const sgPCloud* node : fires->GetLent(secEFireSystemType_FIRE))
        if (node->GetAttachment() == entity)
            type = secEFireSystemType_SMOKE;
    sgPCloud* node = fires->GetParticle(type);
    if (node == nullptr)
        return nullptr;
    node->SetAttachment(sgNode::ATTACH_OWNER, entity);
    if (sgNode* graphic = entity->GetGraphic())
        node->SetFather(graphic);
    Size(*fires, node, intensity);
    return node;
}

void SetFireIntensity(void* emitter, float intensity)
{
    secFireParticleController* fires = secFireParticleController::Get();
    if (sgPCloud* node = fires != nullptr ? LentNode(*fires, emitter) : nullptr)
        Size(*fires, node, intensity);
}

void GiveBackFireEmitter(void* emitter)
{
    secFireParticleController* fires = secFireParticleController::Get();
    if (fires == nullptr || emitter == nullptr)
        return;
    sgPCloud* node = LentNode(*fires, emitter);
    if (node == nullptr)
    {
        qkREPORT(qkERR_WARNING, "entFireParticleLink: a fire emitter given back was not lent; it is left as it is");
        return;
    }
    node->SetAttachment(0, nullptr);
    fires->ReleaseParticle(node);
}

// The sectors' smoke reads the weather's wind through the fire module's entry, whoever fills it.
bool GetWind(float& x, float& y, float& strength)
{
    float dryness = 0.0f;
    return simGetFireHooks().m_GetWind(x, y, strength, dryness);
}

// The meshes of a burnt building's graphic are drawn greyed, and as they were once it is no longer burnt.
void SetBurntMaterials(sgNode* graphic, bool burnt)
{
    const secGraphEngine* sector = secGraphEngine::Get();
    if (graphic == nullptr || sector == nullptr || sector->GetEngine() == nullptr)
        return;
    qkVector<sgNode*> meshes;
    sector->GetEngine()->RunTypeCallbacks(sgNode::Type_Mesh, meshes, graphic);
    for (sgNode* mesh : meshes)
        static_cast<sgMesh*>(mesh)->SetBurnt(burnt);
}

} // namespace

void entFireParticleLink::Link(bool fill)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    entLinkHook(ui.m_TakeFireEmitter, TakeFireEmitter, fill);
    entLinkHook(ui.m_SetFireIntensity, SetFireIntensity, fill);
    entLinkHook(ui.m_GiveBackFireEmitter, GiveBackFireEmitter, fill);
    entLinkHook(ui.m_SetBurntMaterials, SetBurntMaterials, fill);
    entLinkHook(secGetEnvironmentHooks().m_GetWind, GetWind, fill);
}

void entFireParticleLink::Fill()
{
    Link(true);
}

void entFireParticleLink::Empty()
{
    Link(false);
}
