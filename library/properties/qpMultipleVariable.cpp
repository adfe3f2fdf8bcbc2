// qpMultipleVariable: the value of a merged property, read from and written to every object.
#include "qpMultipleVariable.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qkString.h"

qpMultipleVariable::qpMultipleVariable()
{
    SetCommonValueFinder(&qpMultipleVariable::FindCommonValue);
}

qpMultipleVariable::~qpMultipleVariable()
{
    RemoveObjects();
}

void qpMultipleVariable::RemoveObjects()
{
    for (qpIterator* iterator : m_Objects)
        qkDELETE(iterator);
    m_Objects.clear();
}

qpVariable* qpMultipleVariable::FindCommonValue(qpVariable& multiple)
{
    auto* self = dynamic_cast<qpMultipleVariable*>(&multiple);
    if (self == nullptr || !self->AllValuesEqual())
        return nullptr;
    return self->First();
}

qpVariable* qpMultipleVariable::GetObjectVariable(uint32_t index)
{
    return index < m_Objects.size() ? m_Objects[index]->GetVariable() : nullptr;
}

qpVariable* qpMultipleVariable::First()
{
    return m_Objects.empty() ? nullptr : m_Objects[0]->GetVariable();
}

qpVariable* qpMultipleVariable::FirstUnbound() const
{
    return m_Objects.empty() ? nullptr : m_Objects[0]->GetUnboundVariable();
}

uint32_t qpMultipleVariable::GetType() const
{
    qpVariable* first = FirstUnbound();
    return first != nullptr ? first->GetType() : 0xFFFFFFFFu;
}

uint32_t qpMultipleVariable::GetElementType() const
{
    return GetType() & 0x7FFFFFFFu;
}

bool qpMultipleVariable::IsMultiple() const
{
    return true;
}

uint32_t qpMultipleVariable::GetStorage() const
{
    qpVariable* first = FirstUnbound();
    return first != nullptr ? first->GetStorage() : 0;
}

const char* qpMultipleVariable::GetTypeName() const
{
    qpVariable* first = FirstUnbound();
    return first != nullptr ? first->GetTypeName() : "Unset";
}

qpVariable* qpMultipleVariable::GetElement(uint32_t index)
{
    qpVariable* first = First();
    return first != nullptr ? first->GetElement(index) : nullptr;
}

bool qpMultipleVariable::GetEnumValuesByName(qkEnum::NameMap::const_iterator& begin,
                                             qkEnum::NameMap::const_iterator& end)
{
    qpVariable* first = First();
    return first != nullptr && first->GetEnumValuesByName(begin, end);
}

bool qpMultipleVariable::GetEnumNamesByValue(qkEnum::ValueMap::const_iterator& begin,
                                             qkEnum::ValueMap::const_iterator& end)
{
    qpVariable* first = First();
    return first != nullptr && first->GetEnumNamesByValue(begin, end);
}

void qpMultipleVariable::Serialize(qkStreamIO&) {}

void qpMultipleVariable::SetInstancePtr(void*) {}

bool qpMultipleVariable::NeedsInstance() const
{
    if (m_Objects.empty())
        return false;
    bool answer = false;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        qpVariable* variable = m_Objects[i]->GetUnboundVariable();
        const bool needs = variable != nullptr && variable->NeedsInstance();
        if (i == 0)
            answer = needs;
        else if (needs != answer)
            return false;
    }
    return answer;
}

bool qpMultipleVariable::FromString(const qkString& text)
{
    for (qpIterator* iterator : m_Objects)
    {
        qpVariable* variable = iterator->GetVariable();
        if (variable == nullptr)
            continue;
        if (!variable->FromString(text))
            return false;
    }
    return true;
}

bool qpMultipleVariable::ToString(qkString& out)
{
    if (!AllValuesEqual())
        return false;
    qpVariable* first = First();
    return first != nullptr && first->ToString(out);
}

bool qpMultipleVariable::ToInteger(int32_t& out)
{
    if (!AllValuesEqual())
        return false;
    qpVariable* first = First();
    return first != nullptr && first->ToInteger(out);
}

qpVariable* qpMultipleVariable::Clone()
{
    qpVariable* first = First();
    return first != nullptr ? first->Clone() : nullptr;
}

qpVariable* qpMultipleVariable::CloneAsPointer()
{
    qpVariable* first = First();
    return first != nullptr ? first->CloneAsPointer() : nullptr;
}

qpVariable* qpMultipleVariable::CloneAsValue()
{
    qpVariable* first = First();
    return first != nullptr ? first->CloneAsValue() : nullptr;
}

qpVariable* qpMultipleVariable::CloneFirst()
{
    return Clone();
}

bool qpMultipleVariable::Assign(qpVariable& source)
{
    for (qpIterator* iterator : m_Objects)
    {
        qpVariable* variable = iterator->GetVariable();
        if (variable == nullptr || !variable->Assign(source))
            return false;
    }
    return true;
}

bool qpMultipleVariable::IsEqual(qpVariable& other)
{
    if (!AllValuesEqual() || other.GetType() != GetType())
        return false;
    qpVariable* first = First();
    return first != nullptr && other.IsEqual(*first);
}

bool qpMultipleVariable::IsSameBinding(qpVariable&)
{
    return false;
}

bool qpMultipleVariable::AddObject(const qpIterator& iterator)
{
    qpIterator probe(iterator);
    qpVariable* variable = probe.GetVariable();
    if (!m_Objects.empty() && variable != nullptr && variable->GetType() != GetType())
        return false;
    qpIterator* copy = qkNEW(qkMEM_CAT_PROPERTIES, qpIterator, iterator);
    if (copy == nullptr)
        return false;
    m_Objects.push_back(copy);
    if (m_Objects.size() == 1)
    {
        qpVariable* unbound = copy->GetUnboundVariable();
        if (unbound != nullptr)
        {
            m_Flags = static_cast<uint8_t>(m_Flags | unbound->GetFlags());
            if (unbound->GetRestriction())
                SetRestriction(unbound->GetRestriction());
        }
    }
    return true;
}

bool qpMultipleVariable::AllValuesEqual()
{
    qpVariable* first = First();
    if (first == nullptr)
        return false;
    if (first->IsMultiple() && !static_cast<qpMultipleVariable*>(first)->AllValuesEqual())
        return false;
    qpVariable* pointer = first->CloneAsPointer();
    if (pointer == nullptr)
        return false;
    bool equal = true;
    for (qpIterator* iterator : m_Objects)
    {
        qpVariable* variable = iterator->GetVariable();
        if (variable == nullptr || !pointer->IsEqual(*variable))
        {
            equal = false;
            break;
        }
    }
    qkDELETE(pointer);
    return equal;
}
