// qpProperty: sons, binding, paths and the search for sons with values.
#include "qpProperty.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpAggregatedProperty.h"
#include "qpIterationFilter.h"
#include "qpMultipleVariable.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"
#include "qpVariable.h"

bool qpNamesEqual(const qkString* a, const qkString& b)
{
    if (a == nullptr || a->IsEmpty())
        return b.IsEmpty();
    return *a == b;
}

qpProperty::qpProperty(qpProperty* parent, qpProperty* source) : m_Source(source), m_Parent(parent) {}

qpProperty::~qpProperty()
{
    if (m_Sons != nullptr)
    {
        for (qpProperty* son : *m_Sons)
            if (son != nullptr)
                qkDELETE(son);
        qkDELETE(m_Sons);
    }
    if (m_Variable != nullptr)
        qkDELETE(m_Variable);
}

bool qpProperty::IsAggregated() const
{
    return false;
}

qpProperty* qpProperty::AddSon(const char* name, qpProperty* source)
{
    qpProperty* son = qkNEW(qkMEM_CAT_PROPERTIES, qpProperty, this, source);
    if (son == nullptr)
        return nullptr;
    return AttachSon(son, name);
}

void* qpProperty::CorrectInstancePtr(void* instance)
{
    qkPROBASE_SCOPE("qpProperty::CorrectInstancePtr");
    return m_Source != nullptr ? m_Source->CorrectInstancePtr(instance) : instance;
}

qpVariable* qpProperty::GetVariable(void* instance)
{
    qkPROBASE_SCOPE("qpProperty::GetVariable");
    if (m_Variable == nullptr)
        return nullptr;
    if (m_Variable->IsMultiple() && static_cast<qpMultipleVariable*>(m_Variable)->GetObjectCount() == 0)
        return nullptr;
    {
        qkPROBASE_SCOPE("NeedsInstance");
        if (!m_Variable->NeedsInstance())
            return m_Variable;
    }
    void* corrected = nullptr;
    {
        qkPROBASE_SCOPE("CorrectInstancePtr");
        corrected = instance != nullptr ? CorrectInstancePtr(instance) : nullptr;
    }
    if (corrected == nullptr)
        return nullptr;
    qkPROBASE_SCOPE("SetInstancePtr");
    m_Variable->SetInstancePtr(corrected);
    return m_Variable;
}

qpVariable* qpProperty::GetUnboundVariable()
{
    if (m_Variable == nullptr)
        return nullptr;
    m_Variable->SetInstancePtr(nullptr);
    return m_Variable;
}

void qpProperty::PlaceSon(qpProperty* son, const char* name)
{
    son->m_Name = qpStringPool::GetOrFallback()->Intern(name);
    son->m_Parent = this;
    if (m_Sons == nullptr)
        m_Sons = qkNEW(qkMEM_CAT_PROPERTIES, Sons);
    const uint32_t at = FindSonByName(*son->m_Name);
    if (at < m_Sons->size())
    {
        // The new son takes the old one's place, so no empty entry is left for searches and iterators.
        qkDELETE((*m_Sons)[at]);
        (*m_Sons)[at] = son;
        return;
    }
    m_Sons->push_back(son);
}

qpProperty* qpProperty::AttachSon(qpProperty* son, const char* name)
{
    if (son == nullptr)
        return nullptr;
    PlaceSon(son, name);
    return son;
}

qpVariable* qpProperty::SetVariable(qpVariable* variable, const qkVString* components)
{
    qpVariable* previous = m_Variable;
    m_Variable = variable;
    qpRestrictionManager* restrictions = qpRestrictionManager::Get();
    if (variable != nullptr && restrictions != nullptr && components != nullptr)
        restrictions->AttachRestriction(*components, *variable);
    return previous;
}

void qpProperty::SetDescription(const char* text)
{
    m_Description = qpStringPool::GetOrFallback()->Intern(text);
}

qpProperty* qpProperty::FindInSons(const qkString& name, uint32_t* index) const
{
    qkPROBASE_SCOPE("qpProperty::FindInSons");
    const uint32_t at = FindSonByName(name);
    if (at >= GetSonCount())
        return nullptr;
    if (index != nullptr)
        *index = at;
    return (*m_Sons)[at];
}

uint32_t qpProperty::FindSonByName(const qkString& name) const
{
    const uint32_t count = GetSonCount();
    for (uint32_t i = 0; i < count; ++i)
        if (qpNamesEqual((*m_Sons)[i]->m_Name, name))
            return i;
    return count;
}

bool qpProperty::IndexOfSon(const qpProperty* son, uint32_t& index) const
{
    const uint32_t count = GetSonCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if ((*m_Sons)[i] == son)
        {
            index = i;
            return true;
        }
    }
    return false;
}

bool qpProperty::GetPathNames(qkVector<const qkString*>& out) const
{
    uint32_t depth = 0;
    for (const qpProperty* node = m_Parent; node != nullptr; node = node->m_Parent)
        ++depth;
    out.resize(depth);
    const qpProperty* node = this;
    for (uint32_t i = depth; i > 0; --i, node = node->m_Parent)
        out[i - 1] = node->m_Name;
    return depth > 0;
}

bool qpProperty::GetFullPath(qkString& out)
{
    const qkString* path = GetPath();
    if (path == nullptr)
        return false;
    out.Append(*path);
    return true;
}

const qkString* qpProperty::GetPath()
{
    qkPROBASE_SCOPE("qpProperty::GetPath");
    if (m_Path != nullptr || m_Parent == nullptr)
        return m_Path;
    qkVector<const qkString*> names;
    GetPathNames(names);
    qkString text;
    for (const qkString* name : names)
    {
        if (name != nullptr)
            text.Append(*name);
        text.Append("/");
    }
    m_Path = qpStringPool::GetOrFallback()->Intern(text.c_str());
    return m_Path;
}

bool qpProperty::GetPathComponents(qkVString& out) const
{
    qkVector<const qkString*> names;
    GetPathNames(names);
    out.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        out[i].Assign(names[i] != nullptr ? names[i]->c_str() : "");
    return !out.empty();
}

bool qpProperty::HasSonForInstance(void* instance, qpIterationFilter* filter, uint32_t* index)
{
    qkPROBASE_SCOPE("qpProperty::HasSonForInstance");
    const uint32_t count = GetSonCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        qpProperty* son = (*m_Sons)[i];
        qpVariable* variable = son->GetVariable(instance);
        bool qualifies = false;
        if (variable != nullptr)
        {
            const qkString* path = son->GetPath();
            qualifies = filter == nullptr || filter->IsOk(variable, path != nullptr ? path->c_str() : "");
        }
        if (!qualifies)
            qualifies = son->HasSonForInstance(instance, filter, nullptr);
        if (qualifies)
        {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

void* qpAggregatedProperty::CorrectInstancePtr(void* instance)
{
    qkPROBASE_SCOPE("qpAggregatedProperty::CorrectInstancePtr");
    void* inner = nullptr;
    {
        qkPROBASE_SCOPE("AccessMethod");
        inner = m_Access ? m_Access->Access(instance) : nullptr;
    }
    if (inner == nullptr)
        return nullptr;
    return m_Source != nullptr ? m_Source->CorrectInstancePtr(inner) : inner;
}
