// sayCastingManager: reading the casting file and casting actors.
#include "sayCastingManager.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sayCastActor.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgMesh.h"

namespace {

// Marks every graphic of the hierarchy as a shadow caster, the node before its sons.
void MarkShadowCasters(sgNode* node)
{
    if (node->IsType(sgNode::Type_Graphic))
        static_cast<sgGraphic*>(node)->SetShadowCast(true);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        MarkShadowCasters(node->GetSon(i));
}

} // namespace

bool sayCastingManager::Load(sgGraphEngine* engine, const qkString& path)
{
    // The old contents are dropped before the file is read, so a failed load leaves the engine set
    // but no actor types.
    m_Engine = engine;
    m_Path = qkString();
    m_ActorTypeNames.clear();
    m_Entries.clear();
    qkINI ini;
    if (!ini.Load(path, true, true))
        return false;
    ini.GetValue("PATH", "Path", "");
    // GetCurrentValue returns what the GetValue call just before it found, so the two must stay
    // paired, here and in the loop below.
    m_Path = ini.GetCurrentValue();
    ini.GetStringList("ACTOR", "Actors", m_ActorTypeNames);
    // Entry i describes name i; PickModel relies on the two lists staying parallel.
    m_Entries.resize(m_ActorTypeNames.size());
    for (size_t i = 0; i < m_ActorTypeNames.size(); ++i)
    {
        const char* type = m_ActorTypeNames[i].c_str();
        sayActorType& entry = m_Entries[i];
        ini.GetStringList("CASTING", type, entry.m_Models);
        ini.GetValue("WALK_NEU", type, "");
        entry.m_WalkAnimation = ini.GetCurrentValue();
        ini.GetValue("RUN_PANIC", type, "");
        entry.m_RunPanicAnimation = ini.GetCurrentValue();
    }
    return true;
}

// Finds the first type of that name and draws one of its models. An unknown name or a type without
// models returns null and leaves the model argument untouched, which CastActor relies on.
const sayActorType* sayCastingManager::PickModel(const qkString& name, qkString& model) const
{
    for (size_t i = 0; i < m_ActorTypeNames.size(); ++i)
    {
        if (!(m_ActorTypeNames[i] == name))
            continue;
        const sayActorType& entry = m_Entries[i];
        if (entry.m_Models.empty())
            return nullptr;
        // The empty list was refused above, so the modulo never divides by zero; a draw of 7 with
        // 3 models picks index 1.
        const size_t pick = static_cast<size_t>(qkGetRandom().Next()) % entry.m_Models.size();
        model = m_Path + entry.m_Models[pick];
        return &entry;
    }
    return nullptr;
}

std::unique_ptr<sayCastActor> sayCastingManager::CastActor(const qkString& name) const
{
    auto actor = std::make_unique<sayCastActor>();
    // Preset to the name itself, so that when PickModel finds nothing the name serves as the model
    // file.
    qkString model = name;
    actor->m_Type = PickModel(name, model);
    actor->m_Node = qkNEW(sgNode::s_MemCategory, sgActor, model, m_Engine, nullptr, nullptr);
    MarkShadowCasters(actor->m_Node);
    // Without an engine the mesh list stays empty and the loop below does nothing.
    if (m_Engine != nullptr)
        m_Engine->RunTypeCallbacks(sgNode::Type_Mesh, actor->m_Meshes, actor->m_Node);
    for (sgNode* node : actor->m_Meshes)
    {
        // 0xFFFFFFFF is the result for text not found. Meshes with _L2 in their name are hidden
        // and get no alpha attribute, though they stay in the list; the others start at alpha 0,
        // matching the actor's initial weight.
        if (node->GetName().Find(qkString("_L2")) != 0xFFFFFFFFu)
            node->Hide();
        else
            static_cast<sgMesh*>(node)->CreateAlphaAttribute(0.0f);
    }
    return actor;
}
