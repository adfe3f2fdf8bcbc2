// proScenePrototype: the scene of one prototype: its puppet model, its switches and its people's actions.
#include "proScenePrototype.h"

#include "proActionIds.h"
#include "proSerializeCount.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cstdio>

namespace {

// Describes what a prototype's scene looks like and moves that description between three forms:
// properties, the "SCENE" section of an ini file, and a binary stream. The property set is shared
// by all scene prototypes and made on first demand, and the lookups by path and by iterator both
// go through it. Actions are written as names in the ini file but kept and streamed as ids, from
// which scene instances later draw.
qpPropertySet<proScenePrototype>* s_PropertySet = nullptr;

} // namespace

qpPropertySet<proScenePrototype>* proScenePrototype::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_PropertySet)
            return s_PropertySet;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<proScenePrototype>);
    set->EnsureRoot();
    set->AddProperty("PuppetDefined", &proScenePrototype::m_Puppet);
    // The switches are stored as bytes, so the bool properties go through accessors instead of
    // member pointers.
    set->AddProperty<bool>("Movable", &proScenePrototype::GetMovable, &proScenePrototype::SetMovable);
    set->AddProperty<bool>("Military", &proScenePrototype::GetMilitary, &proScenePrototype::SetMilitary);
    set->AddProperty<bool>("AlwaysAnimation", &proScenePrototype::GetAlwaysAnimation,
                           &proScenePrototype::SetAlwaysAnimation);
    set->AddProperty<bool>("UseVirtualDummy", &proScenePrototype::GetUseVirtualDummy,
                           &proScenePrototype::SetUseVirtualDummy);
    manager->RegisterClass(set);
    s_PropertySet = set;
    return set;
}

// Answers null both for an unknown path and when there is no property manager.
qpVariable* proScenePrototype::FindVariable(const char* path)
{
    qpPropertySet<proScenePrototype>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

qpIterator proScenePrototype::GetIterator()
{
    qpPropertySet<proScenePrototype>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Unknown names add nothing. "applause" adds each id of its range, which relies on those ids being
// consecutive. Since actions are drawn evenly from the list, four applause ids beside one "drink"
// make applause come up four times in five.
void proScenePrototype::AppendActionIds(const qkString& name, qkVector<int32_t>& out)
{
    struct Entry
    {
        const char* m_Name;
        int32_t m_Id;
    };
    static const Entry kSingles[] = {
        {"action1", proACTION_ACTION1}, {"wait", proACTION_WAIT},       {"action2", proACTION_ACTION2},
        {"action3", proACTION_ACTION3}, {"action4", proACTION_ACTION4}, {"action5", proACTION_ACTION5},
        {"action6", proACTION_ACTION6}, {"dance", proACTION_DANCE},     {"drink", proACTION_DRINK},
    };
    if (name.IsEqual("applause"))
    {
        for (int32_t id = proACTION_APPLAUSE1; id <= proACTION_APPLAUSE4; ++id)
            out.push_back(id);
        return;
    }
    for (const Entry& entry : kSingles)
        if (name.IsEqual(entry.m_Name))
        {
            out.push_back(entry.m_Id);
            return;
        }
}

void proScenePrototype::LoadIni(qkINI& ini)
{
    ini.GetValue("SCENE", "puppet", "");
    // GetValue leaves its result inside the ini object, so it has to be fetched before the next
    // lookup.
    m_Puppet = ini.GetCurrentValue();
    m_Movable = ini.GetBool("SCENE", "movable", false) ? 1 : 0;
    m_Military = ini.GetBool("SCENE", "military", false) ? 1 : 0;
    m_AlwaysAnimation = ini.GetBool("SCENE", "AlwaysAnimation", false) ? 1 : 0;
    m_UseVirtualDummy = ini.GetBool("SCENE", "UseVirtualDummy", false) ? 1 : 0;
    // Clearing first makes a second load replace the actions instead of adding to them.
    m_Actions.clear();
    for (uint32_t n = 0;; ++n)
    {
        char key[32];
        std::snprintf(key, sizeof key, "anim%u", n);
        // Keys count up from anim0 and the first missing one ends the list: with anim0, anim1 and
        // anim3 the last is not read. An unknown action name does not end it.
        if (!ini.HasKeyWithIncludes("SCENE", key))
            break;
        ini.GetValue("SCENE", key, "");
        AppendActionIds(ini.GetCurrentValue(), m_Actions);
    }
}

// The order of the calls is the stored layout: action count, ids, puppet name, then the four
// switches. Reading and writing share this code, so a reordering would break existing data.
bool proScenePrototype::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(m_Actions.size());
    if (!proSerializeCount(stream, count, 4, 0xFFFFFFFFu, "scene actions"))
        return false;
    // When reading, count now holds the stored number, and the list must have that size before the
    // ids are read straight into it.
    if (reading)
        m_Actions.assign(count, 0);
    // An empty list skips the call, as its data pointer may be null. From here on the first
    // failure stops all further field transfers.
    bool ok = count == 0 || stream.Serialize(m_Actions.data(), 4, count) == count;
    ok = ok && m_Puppet.Serialize(stream);
    for (uint8_t* byte : {&m_Movable, &m_Military, &m_AlwaysAnimation, &m_UseVirtualDummy})
        ok = ok && stream.Serialize(byte, 1, 1) == 1;
    // The tag check stands first so that it runs even after a field has failed; behind ok it would
    // be skipped.
    return tag.CheckSectionTag() && ok;
}
