// saySayneteSite: starting saynetes at objects and removing those that have finished.
#include "saySayneteSite.h"

#include "genScriptFunction.h"
#include "qkPath.h"
#include "qkRandom.h"
#include "qscRuntime.h"
#include "sayCastActor.h"
#include "sayCommonManager.h"
#include "saySaynete.h"
#include "saySayneteDscr.h"
#include "saySayneteType.h"
#include "sgActor.h"
#include "sgNode.h"
#include "simTrafficGfxBank.h"
#include "simTrafficObjectId.h"

#include <cstring>

namespace {

// The culture words in culture order (Suits 0 to Bobos 5).
constexpr const char* s_SiteCultureWords[] = {"suit", "preppy", "allam", "lowlife", "fringe", "bobo"};

} // namespace

void saySayneteSite::SetTypes(const qkVector<saySayneteType>* types, sayCommonManager* manager)
{
    m_Types = types;
    m_Manager = manager;
}

bool saySayneteSite::ConditionAllows(const saySayneteDscr& description)
{
    // Looked up without a report: most descriptions name the default test, which a city need not define.
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || description.m_ConditionScript.IsEmpty())
        return true;
    const int32_t index = runtime->m_Functions.FindFunctionByTypeNames(description.m_ConditionScript.c_str(), {});
    if (index < 0 || runtime->m_Functions.GetReturnType(index) != runtime->m_Types.FindType("f32"))
        return true;
    return genScriptFunction(description.m_ConditionScript.c_str(), 0, index).CallF32() != 0.0f;
}

void saySayneteSite::ReplaceCultures(const saySayneteDscr& description, int32_t culture, qkVString& names)
{
    names.clear();
    for (uint32_t i = 0; i < description.GetActorCount(); ++i)
    {
        const qkString& name = description.GetActorName(i);
        qkString lower = name;
        lower.MakeLower();
        qkString replaced = name;
        for (const char* word : s_SiteCultureWords)
        {
            if (std::strstr(lower.c_str(), word) == nullptr)
                continue;
            // The word is taken to begin the name: what follows its length is kept.
            replaced = s_SiteCultureWords[culture];
            const uint32_t length = static_cast<uint32_t>(std::strlen(word));
            if (name.GetLength() > length)
                replaced.Append(name.c_str() + length);
            break;
        }
        names.push_back(replaced);
    }
}

saySaynete* saySayneteSite::StartSaynete(const saySayneteDscr& description, sgNode* object, int32_t code,
                                         bool pedestrian)
{
    if (m_Manager == nullptr || !ConditionAllows(description))
        return nullptr;
    // A walker that starts a scene plays in it as itself: its model's file title, from the traffic graphics
    // bank's column and index the code carries.
    qkVString names;
    if (pedestrian)
    {
        const simTrafficGfxBank* bank = simTrafficGfxBank::Get();
        const TrafficObjectId id = TrafficObjectId(code);
        const qkString* graph =
            bank != nullptr ? &bank->GetModelGraph(TrafficCategoryOf(id), TrafficModelOf(id)) : nullptr;
        if (graph != nullptr && !graph->IsEmpty())
        {
            qkString title;
            qkGetFileTitle(title, *graph);
            names.push_back(title);
        }
    }
    else if (code >= 0 && code < saySayneteDscr::NO_CULTURE)
        ReplaceCultures(description, code, names);
    saySaynete* saynete = m_Manager->CreateSaynete(description, names.empty() ? nullptr : &names);
    // Lit and shadowed as the pedestrians are: their ground marks are their shadows.
    for (uint32_t i = 0; i < saynete->GetActorCount(); ++i)
        simTrafficGfxBank::PrepareActorNode(saynete->GetActor(i).m_Node);
    if (object != nullptr)
        saynete->GetRootNode()->SetFather(object);
    return saynete;
}

bool saySayneteSite::TryStartAtObject(sgNode* object, int32_t code, bool pedestrian)
{
    if (object == nullptr || object->GetNbSons() > 0 || m_Types == nullptr)
        return false;
    for (const saySayneteType& type : *m_Types)
    {
        if (type.m_Descriptions.empty() || object->GetName().Find(type.m_Name) == 0xFFFFFFFFu)
            continue;
        // A description that cannot play is never chosen.
        if (!type.HasPlayableDescription())
            continue;
        const saySayneteDscr* description = nullptr;
        while (description == nullptr)
        {
            const size_t pick = static_cast<size_t>(qkGetRandom().Next()) % type.m_Descriptions.size();
            if (type.m_Descriptions[pick]->IsPlayable())
                description = type.m_Descriptions[pick].get();
        }
        if (saySaynete* saynete = StartSaynete(*description, object, code, pedestrian))
        {
            m_Running.push_back(saynete);
            return true;
        }
    }
    return false;
}

void saySayneteSite::TryStartAtRandomObject(const qkVector<sgNode*>& objects, int32_t code)
{
    if (objects.empty())
        return;
    const size_t start = static_cast<size_t>(qkGetRandom().Next()) % objects.size();
    for (size_t i = 0; i < objects.size(); ++i)
        if (TryStartAtObject(objects[(start + i) % objects.size()], code, false))
            return;
}

void saySayneteSite::RemoveFinished()
{
    for (size_t i = 0; i < m_Running.size();)
    {
        saySaynete* saynete = m_Running[i];
        if (saynete->GetChoregraphyCount() > 0)
        {
            ++i;
            continue;
        }
        m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(i));
        if (m_Manager != nullptr)
            m_Manager->RemoveSaynete(saynete);
    }
}
