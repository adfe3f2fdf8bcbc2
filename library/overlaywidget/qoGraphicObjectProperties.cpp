// qoGraphicObjectProperties: the published property set of the widgets' state pictures.
#include "qkMem.h"
#include "qoGraphicObject.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

// Gives callers named access to a graphic object's values through one property set shared by all
// objects of the class. GetIterator and FindVariable both go through GetPropertySet, which builds
// and registers the set on first use and returns the same one while the manager still lists it.
// Without a manager there is no set, and the two callers answer with an empty iterator or null.
qpPropertySet<qoGraphicObject>* s_Properties = nullptr;

} // namespace

qpPropertySet<qoGraphicObject>* qoGraphicObject::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    using G = qoGraphicObject;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<G>);
    set->EnsureRoot();
    set->AddProperty<qkString>("File", &G::GetFile, &G::SetFile, 0, "");
    set->AddProperty<float>("x", &G::GetX, &G::SetX, 0, "");
    set->AddProperty<float>("y", &G::GetY, &G::SetY, 0, "");
    set->AddProperty<float>("Width", &G::GetWidth, &G::SetWidth, 0, "");
    set->AddProperty<float>("Height", &G::GetHeight, &G::SetHeight, 0, "");
    set->AddProperty<int32_t>("Texture frames", &G::GetTextureFrames, &G::SetTextureFrames, 0,
                              "Check the frames of this texture");
    // The setter behind this entry has an empty body, so even a write that reached it would leave
    // the frame unchanged.
    set->AddProperty<int32_t>("Frame", &G::GetFrameProperty, &G::SetFrameProperty, qpEFlag_READONLY, "");
    set->AddProperty<bool>("Exclude", &G::GetExclude, &G::SetExclude, 0, "Exclude from page builder");
    manager->RegisterClass(set);
    // Remembered for the search above. A pointer left from an earlier manager is only compared
    // there, never dereferenced.
    s_Properties = set;
    return set;
}

qpIterator qoGraphicObject::GetIterator()
{
    qpPropertySet<qoGraphicObject>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* qoGraphicObject::FindVariable(const char* path)
{
    qpPropertySet<qoGraphicObject>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}
