// sgGraphicProperties: the published properties of the graphic and mesh nodes, and the order the node classes'
// sets are built in.
#include "qkMem.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "sgCamera.h"
#include "sgGraphic.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgParticle.h"
#include "shdLocalShaderSettings.h"

#include <string>

namespace {

// Publishes graphic and mesh nodes to the property manager under slash-separated paths. A class's
// set is built on first request, registered with the manager and remembered in a pointer here;
// iterators and variables are then made from that shared set for one particular node. A remembered
// pointer is checked against the manager's list before it is used again, because the sets die when
// the manager stops. Without a manager there is no set, and lookups give an empty iterator or
// null.
qpPropertySet<sgGraphic>* s_GraphicProperties = nullptr;
qpPropertySet<sgMesh>* s_MeshProperties = nullptr;

// Whether the set is still the manager's (it frees its sets when it stops; a later start needs new ones).
bool IsRegistered(qpPropertyManager& manager, const qpBasePropertySet* set)
{
    if (set == nullptr)
        return false;
    // Only addresses are compared. The set may already have been freed, so it must not be
    // dereferenced here.
    for (qpBasePropertySet* registered : manager.GetClasses())
        if (registered == set)
            return true;
    return false;
}

// The graphic node's properties (the node's under "Node") under the prefix, for a set of the graphic or of a
// class derived from it.
template <class T> void AddGraphicProperties(qpPropertySet<T>* set, const char* prefix)
{
    // The slash is added only behind a real prefix: "" gives "Hidden", while "Graphic" gives
    // "Graphic/Hidden". The prefix must not be null, since its first character is read.
    const std::string p = prefix[0] != '\0' ? std::string(prefix) + "/" : std::string();
    set->template AddProperty<qkString>((p + "Node/Name").c_str(), &T::GetNameProperty, &T::SetNameProperty,
                                        qpEFlag_READONLY, "");
    set->template AddProperty<qkString>((p + "Node/Father").c_str(), &T::GetFatherName, &T::SetFatherName,
                                        qpEFlag_READONLY, "");
    // The cull writes this flag, so the property is read-only and its setter does nothing; a write
    // that got past the flag would still change nothing. HiddenByMotion is published the same way.
    set->template AddProperty<bool>((p + "Visible").c_str(), &T::GetVisibleProperty, &T::SetVisibleProperty,
                                    qpEFlag_READONLY, "");
    set->template AddProperty<bool>((p + "Hidden").c_str(), &T::GetHiddenProperty, &T::SetHiddenProperty, 0, "");
    set->template AddProperty<bool>((p + "HiddenByMotion").c_str(), &T::GetHiddenByMotionProperty,
                                    &T::SetHiddenByMotionProperty, qpEFlag_READONLY, "");
    set->template AddProperty<bool>((p + "ShowBBox").c_str(), &T::GetShowBBox, &T::SetShowBBox, 0, "");
    set->template AddProperty<bool>((p + "Shadow/Cast").c_str(), &T::GetShadowCast, &T::SetShadowCast, 0, "");
    set->template AddProperty<bool>((p + "Shadow/Receive").c_str(), &T::GetShadowReceive, &T::SetShadowReceive, 0, "");
}

} // namespace

qpPropertySet<sgGraphic>* sgGraphic::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    if (IsRegistered(*manager, s_GraphicProperties))
        return s_GraphicProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgGraphic>);
    set->EnsureRoot();
    AddGraphicProperties(set, "");
    // Registered only once it is filled. From here on the manager owns the set, and the pointer
    // kept below serves just to find it again.
    manager->RegisterClass(set);
    s_GraphicProperties = set;
    return set;
}

qpIterator sgGraphic::GetIterator()
{
    qpPropertySet<sgGraphic>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sgGraphic::FindVariable(const char* path)
{
    qpPropertySet<sgGraphic>* set = GetPropertySet();
    // The path is looked up in the class's shared set first, and only the property found is bound
    // to this node. An unknown path gives null, as does a missing set.
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

qpPropertySet<sgMesh>* sgMesh::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    if (IsRegistered(*manager, s_MeshProperties))
        return s_MeshProperties;
    // When this is null, the mesh's set is built without its "Shader Settings" branch and stays
    // that way for as long as it is registered.
    qpPropertySet<shdLocalShaderSettings>* settings = shdLocalShaderSettings::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgMesh>);
    set->EnsureRoot();
    AddGraphicProperties(set, "Graphic");
    if (settings != nullptr)
        set->AddAggregation(settings, &sgMesh::m_LocalSettings, "Shader Settings");
    manager->RegisterClass(set);
    s_MeshProperties = set;
    return set;
}

qpIterator sgMesh::GetIterator()
{
    qpPropertySet<sgMesh>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Paths are those of the mesh's own set, so a mesh answers to "Graphic/Hidden" where a plain
// graphic answers to "Hidden".
qpVariable* sgMesh::FindVariable(const char* path)
{
    qpPropertySet<sgMesh>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void sgGraphic::RegisterNodePropertySets()
{
    // The calls are made for their side effect of building and registering. They fix the order
    // only for sets not requested earlier, since a set still registered is just returned.
    sgNode::GetPropertySet();
    sgGraphic::GetPropertySet();
    sgMesh::GetPropertySet();
    sgParticle::GetPropertySet();
    sgLight::GetPropertySet();
    sgCamera::GetPropertySet();
}
