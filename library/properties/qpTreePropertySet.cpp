// qpTreePropertySet: paths, lookups without a find map, iterators, aggregation and inclusion.
#include "qpTreePropertySet.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qpAggregatedProperty.h"
#include "qpProperty.h"
#include "qpUtils.h"
#include "qpVariable.h"

#include <deque>

qpTreePropertySet::~qpTreePropertySet()
{
    DestroyRoot();
}

void qpTreePropertySet::DestroyRoot()
{
    if (m_Root != nullptr)
        qkDELETE(m_Root);
    m_Root = nullptr;
}

qpProperty* qpTreePropertySet::NewRoot()
{
    return qkNEW(qkMEM_CAT_PROPERTIES, qpProperty, nullptr, nullptr);
}

void qpTreePropertySet::EnsureRoot()
{
    if (m_Root == nullptr)
        m_Root = NewRoot();
}

qpProperty* qpTreePropertySet::CreateRootProperty()
{
    DestroyRoot();
    m_Root = NewRoot();
    return m_Root;
}

qpIterator qpTreePropertySet::GetIterator(void* instance)
{
    if (m_Root != nullptr && m_Root->HasSons())
        return qpIterator(instance, this, m_Root, 0);
    return qpIterator(instance, this, nullptr, qpIterator::s_Invalid);
}

void qpTreePropertySet::GetRootIterator(qpIterator& out)
{
    out = GetIterator(nullptr);
}

qpProperty* qpTreePropertySet::WalkComponents(const qkVString& components, qpProperty** parent, uint32_t* index)
{
    if (m_Root == nullptr || components.empty())
        return nullptr;
    qpProperty* node = m_Root;
    for (const qkString& component : components)
    {
        uint32_t at = 0;
        node = node->FindInSons(component, &at);
        if (node == nullptr)
            return nullptr;
        if (index != nullptr)
            *index = at;
    }
    if (parent != nullptr)
        *parent = node->GetParent();
    return node;
}

qpProperty* qpTreePropertySet::FindProperty(const qkVector<const char*>& components, qpProperty** parent,
                                            uint32_t* index)
{
    qkPROBASE_SCOPE("FindProperty");
    if (HasFindMap())
        return qpBasePropertySet::FindProperty(components, parent, index);
    qkVString texts;
    for (const char* component : components)
        texts.emplace_back(component != nullptr ? component : "");
    return WalkComponents(texts, parent, index);
}

qpProperty* qpTreePropertySet::FindProperty(const qkVString& components, qpProperty** parent, uint32_t* index)
{
    qkPROBASE_SCOPE("FindProperty");
    if (HasFindMap())
        return qpBasePropertySet::FindProperty(components, parent, index);
    return WalkComponents(components, parent, index);
}

qpProperty* qpTreePropertySet::FindProperty(const char* path, qpProperty** parent, uint32_t* index)
{
    qkPROBASE_SCOPE("FindProperty");
    if (HasFindMap())
        return qpBasePropertySet::FindProperty(path, parent, index);
    if (!qpUtils::s_BuildPath(path, m_Components))
        return nullptr;
    return WalkComponents(m_Components, parent, index);
}

qpProperty* qpTreePropertySet::FindOrCreatePath(const char* path)
{
    if (path != nullptr && !qpUtils::s_BuildPath(path, m_Components))
        return nullptr;
    EnsureRoot();
    if (m_Root == nullptr)
        return nullptr;
    qpProperty* node = m_Root;
    for (const qkString& component : m_Components)
    {
        qpProperty* son = node->FindInSons(component);
        if (son == nullptr)
        {
            son = node->AddSon(component.c_str(), nullptr);
            if (son == nullptr)
                return nullptr;
            if (HasFindMap())
                UpdateFindMap(son);
        }
        node = son;
    }
    if (HasFindMap())
        UpdateFindMap(node);
    return node;
}

void qpTreePropertySet::CollectValued(qpTreePropertySet* set, qkVector<qpProperty*>& out)
{
    out.clear();
    if (set == nullptr || set->m_Root == nullptr)
        return;
    std::deque<qpProperty*> queue;
    for (uint32_t i = 0; i < set->m_Root->GetSonCount(); ++i)
        queue.push_back(set->m_Root->GetSon(i));
    while (!queue.empty())
    {
        qpProperty* node = queue.front();
        queue.pop_front();
        for (uint32_t i = 0; i < node->GetSonCount(); ++i)
            queue.push_back(node->GetSon(i));
        if (node->GetVariableField() != nullptr)
            out.push_back(node);
    }
}

namespace {
qkString JoinPrefix(const char* prefix, qpProperty* node)
{
    qkString path(prefix != nullptr ? prefix : "");
    path.Append("/");
    node->GetFullPath(path);
    return path;
}

void InstallClone(qpProperty* target, qpProperty* visited, const qkVString& components)
{
    const qkString* description = visited->GetDescription();
    target->SetDescription(description != nullptr ? description->c_str() : "");
    qpVariable* previous = target->SetVariable(visited->GetVariableField()->Clone(), &components);
    if (previous != nullptr)
        qkDELETE(previous);
}
} // namespace

void qpTreePropertySet::AddAggregatedSet(qpTreePropertySet* inner, qpAccessMethod* method, const char* prefix)
{
    AddAggregatedSet(inner, qkAdoptShared(method), prefix);
}

void qpTreePropertySet::AddAggregatedSet(qpTreePropertySet* inner, const boost::shared_ptr<qpAccessMethod>& access,
                                         const char* prefix)
{
    qkVector<qpProperty*> visited;
    CollectValued(inner, visited);
    for (qpProperty* node : visited)
    {
        const qkString path = JoinPrefix(prefix, node);
        qpProperty* made = AddAggregatedProperty(path.c_str(), access, node);
        if (made != nullptr)
            InstallClone(made, node, m_Components);
    }
}

qpProperty* qpTreePropertySet::AddAggregatedProperty(const char* path, const boost::shared_ptr<qpAccessMethod>& access,
                                                     qpProperty* source)
{
    if (!qpUtils::s_BuildPath(path, m_Components))
        return nullptr;
    EnsureRoot();
    if (m_Root == nullptr)
        return nullptr;
    qpProperty* node = m_Root;
    for (size_t i = 0; i + 1 < m_Components.size(); ++i)
    {
        qpProperty* son = node->FindInSons(m_Components[i]);
        if (son == nullptr)
        {
            son = node->AddSon(m_Components[i].c_str(), nullptr);
            if (son == nullptr)
                return nullptr;
            if (HasFindMap())
                UpdateFindMap(son);
        }
        node = son;
    }
    const qkString& last = m_Components.back();
    if (node->FindInSons(last) != nullptr)
    {
        qkReportError(qkERR_TRACE, "qpPropertySet", 413, nullptr,
                      "_____________________ PROPERTY WARNING:\t\t\t\t\t\t\t\n_____________________ => Path \"%s\" "
                      "already exists : LEAVING old one",
                      path);
        return nullptr;
    }
    qpProperty* made = qkNEW(qkMEM_CAT_PROPERTIES, qpAggregatedProperty, node, source, access);
    if (made == nullptr)
        return nullptr;
    node->AttachSon(made, last.c_str());
    if (HasFindMap())
        UpdateFindMap(made);
    return made;
}

void qpTreePropertySet::AddPropertySet(qpTreePropertySet* other, const char* prefix)
{
    qkVector<qpProperty*> visited;
    CollectValued(other, visited);
    for (qpProperty* node : visited)
    {
        const qkString path = JoinPrefix(prefix, node);
        qpProperty* made = FindOrCreatePath(path.c_str());
        if (made == nullptr)
            continue;
        if (node->IsAggregated())
            made->SetSource(node);
        InstallClone(made, node, m_Components);
    }
}
