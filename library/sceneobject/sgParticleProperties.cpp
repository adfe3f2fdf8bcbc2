// sgParticleProperties: the published properties of the particle nodes: the graphic's, the cull sphere's switch
// and the system's settings under "SSpray" or "PCloud".
#include "qkMem.h"
#include "qpAggregationAccessMethod.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "sgParticle.h"
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"

namespace {

qpPropertySet<sgParticle>* s_Properties = nullptr;

// The node as the graphic it is.
class GraphicAccess : public qpAccessMethod
{
public:
    void* Access(void* outer) const override
    {
        return outer != nullptr ? static_cast<sgGraphic*>(static_cast<sgParticle*>(outer)) : nullptr;
    }
};

// The node's system, only on a node of the type that makes that kind of system: on the other the access yields
// nothing and so fails.
template <class System, int32_t Type> class SystemAccess : public qpAccessMethod
{
public:
    void* Access(void* outer) const override
    {
        const sgParticle* node = static_cast<const sgParticle*>(outer);
        if (node == nullptr || node->GetType() != Type || node->GetSystem() == nullptr)
            return nullptr;
        return static_cast<System*>(node->GetSystem());
    }
};

using SprayAccess = SystemAccess<sysSuperSprayMdl, sgNode::Type_SuperSpray>;
using CloudAccess = SystemAccess<sysPCloud, sgNode::Type_PCloud>;

} // namespace

qpPropertySet<sgParticle>* sgParticle::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgParticle>);
    set->EnsureRoot();
    if (qpPropertySet<sgGraphic>* graphic = sgGraphic::GetPropertySet())
        set->AddAggregatedSet(graphic, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, GraphicAccess)),
                              "Graphic");
    set->AddProperty<bool>("Graphic/ShowCullSphere", &sgParticle::GetShowCullSphere, &sgParticle::SetShowCullSphere, 0,
                           "Particle cull sphere");
    if (qpPropertySet<sysSuperSprayMdl>* spray = sysSuperSprayMdl::GetPropertySet())
        set->AddAggregatedSet(spray, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, SprayAccess)), "SSpray");
    if (qpPropertySet<sysPCloud>* cloud = sysPCloud::GetPropertySet())
        set->AddAggregatedSet(cloud, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, CloudAccess)), "PCloud");
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator sgParticle::GetIterator()
{
    qpPropertySet<sgParticle>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sgParticle::FindVariable(const char* path)
{
    qpPropertySet<sgParticle>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}
