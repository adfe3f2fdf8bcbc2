// qpVariableIterator: the moves that visit only properties with values that pass the filter.
#include "qkProbaseScope.h"
#include "qkString.h"
#include "qpIterationFilter.h"
#include "qpIterator.h"
#include "qpProperty.h"

namespace {
// A node qualifies by its own variable for the instance (put to the filter) or by a qualifying descendant.
bool NodeQualifies(qpProperty* node, void* instance, qpIterationFilter* filter)
{
    // A variable that the filter rejects does not settle the matter: the descendants are still
    // searched, so a group stays reachable through one accepted son. A null filter accepts any
    // variable.
    qpVariable* variable = node->GetVariable(instance);
    if (variable != nullptr)
    {
        if (filter == nullptr)
            return true;
        const qkString* path = node->GetPath();
        if (filter->IsOk(variable, path != nullptr ? path->c_str() : ""))
            return true;
    }
    return node->HasSonForInstance(instance, filter, nullptr);
}
} // namespace

qpVariableIterator::qpVariableIterator(const qpIterator& source) : qpIterator()
{
    // Mode 0 tests the position of a plain iterator and may move it on to a later sibling, but
    // takes over that of another variable iterator untested.
    Set(source, nullptr, 0);
}

qpVariableIterator::qpVariableIterator(const qpVariableIterator& source) : qpIterator()
{
    Set(source, nullptr, 0);
}

qpVariableIterator& qpVariableIterator::operator=(const qpVariableIterator& source)
{
    qkPROBASE_SCOPE("qpVariableIterator::operator =");
    if (this != &source)
        Set(source, nullptr, 0);
    return *this;
}

qpVariableIterator::~qpVariableIterator()
{
    ClearPosition();
    m_Qualified = false;
}

void qpVariableIterator::Set(const qpIterator& source, qpIterationFilter* filter, uint8_t mode)
{
    qkPROBASE_SCOPE("qpVariableIterator::Set");
    // Invalidate would wipe the source before it was read if both were the same object.
    if (this == &source)
        return;
    Invalidate();
    // The set and instance are taken even when the source has no position, so the iterator stays
    // bound to them.
    m_Set = source.GetSet();
    m_Instance = source.GetInstance();
    if (!source.IsPositionValid())
        return;
    m_Parent = source.GetParent();
    m_Index = source.GetIndex();
    // Mode 1 accepts the position as it is, without asking the filter. Any other nonzero mode
    // tests it even when the source is a variable iterator.
    if (mode == 1)
        m_Qualified = true;
    else if (!source.IsVariableIterator() || mode != 0)
    {
        // Needs m_Parent, m_Index and m_Instance already set, because both the test and the
        // sibling search start from them.
        if (NodeQualifies(GetCurrentProperty(), m_Instance, filter) || MoveToNextSibling(filter))
            m_Qualified = true;
        else
        {
            ClearPosition();
            return;
        }
    }
    else
        m_Qualified = static_cast<const qpVariableIterator&>(source).m_Qualified;
    Register();
}

bool qpVariableIterator::IsVariableIterator() const
{
    return true;
}

// Only the sign of step counts: above zero goes forward, anything else back. From index 0, if sons
// 1 and 2 fail and 3 qualifies, the move ends on 3; if 3 fails too, index 0 is put back and the
// result is false.
bool qpVariableIterator::Move(int32_t step, qpIterationFilter* filter)
{
    if (!IsPositionValid())
        return false;
    qpProperty* const parent = m_Parent;
    const uint32_t index = m_Index;
    // The calls name the base class because an unqualified one would dispatch to the override,
    // which calls Move again without end.
    while (step > 0 ? qpIterator::MoveToNextSibling(filter) : qpIterator::MoveToPrevSibling(filter))
        if (NodeQualifies(GetCurrentProperty(), m_Instance, filter))
            return true;
    m_Parent = parent;
    m_Index = index;
    return false;
}

bool qpVariableIterator::MoveToNextSibling(qpIterationFilter* filter)
{
    qkPROBASE_SCOPE("qpVariableIterator::MoveToNextSibling");
    return Move(1, filter);
}

bool qpVariableIterator::MoveToPrevSibling(qpIterationFilter* filter)
{
    qkPROBASE_SCOPE("qpVariableIterator::MoveToPrevSibling");
    return Move(-1, filter);
}

bool qpVariableIterator::MoveToFirstSon(qpIterationFilter* filter)
{
    qkPROBASE_SCOPE("qpVariableIterator::MoveToFirstSon");
    if (!IsValid(filter))
        return false;
    qpProperty* current = GetCurrentProperty();
    uint32_t index = 0;
    // HasSonForInstance supplies the index of the son to visit. The position changes only after it
    // succeeds, so a failed descent leaves the iterator where it was.
    if (!current->HasSonForInstance(m_Instance, filter, &index))
        return false;
    m_Parent = current;
    m_Index = index;
    return true;
}

void qpVariableIterator::Reset(qpIterationFilter* filter)
{
    qkPROBASE_SCOPE("qpVariableIterator::Reset");
    qpIterator::Reset(filter);
    if (!IsPositionValid())
        return;
    qpProperty* first = GetCurrentProperty();
    if (first->GetVariable(m_Instance) == nullptr && !first->HasSonForInstance(m_Instance, filter, nullptr))
        MoveToNextSibling(filter);
}

bool qpVariableIterator::IsValid(qpIterationFilter* filter)
{
    qkPROBASE_SCOPE("qpVariableIterator::IsValid");
    if (!IsPositionValid())
        return false;
    // A true answer is kept until Invalidate or Set clears it, and the filter is not asked again
    // meanwhile. A false one is worked out afresh on each call.
    if (m_Qualified)
        return true;
    // The search covers the whole tree, not just the current node: one qualifying son of the root
    // is enough.
    qpProperty* root = m_Parent;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    // Each root son is put to the filter with its own path.
    const uint32_t count = root->GetSonCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (NodeQualifies(root->GetSon(i), m_Instance, filter))
        {
            m_Qualified = true;
            return true;
        }
    }
    return false;
}

void qpVariableIterator::Invalidate()
{
    qkPROBASE_SCOPE("qpVariableIterator::Invalidate");
    qpIterator::Invalidate();
    // The kept answer belongs to the old position; left set, it would let IsValid accept a new one
    // untested.
    m_Qualified = false;
}
