// qpIterator: the plain and detached iterators, and the iterator master.
#include "qpIterator.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkString.h"
#include "qpBasePropertySet.h"
#include "qpIteratorMaster.h"
#include "qpProperty.h"

#include <functional>

// Without a parent the index is forced to s_Invalid, so the two never disagree.
qpIterator::qpIterator(void* instance, qpBasePropertySet* set, qpProperty* parent, uint32_t index)
    : m_Set(set), m_Instance(instance), m_Parent(parent), m_Index(parent != nullptr ? index : s_Invalid)
{
    // In a constructor this virtual call runs qpIterator's own version, whatever the derived
    // class.
    Register();
}

// The fields start empty because the assignment first invalidates this iterator, which reads them.
qpIterator::qpIterator(const qpIterator& other)
    : m_Set(nullptr), m_Instance(nullptr), m_Parent(nullptr), m_Index(s_Invalid)
{
    *this = other;
}

qpIterator& qpIterator::operator=(const qpIterator& other)
{
    qkPROBASE_SCOPE("qpIterator::operator =");
    if (this == &other)
        return *this;
    // Leaves the old master first, since the new set or instance may have another one.
    Invalidate();
    m_Set = other.m_Set;
    m_Instance = other.m_Instance;
    // From an invalid source only the set and instance are taken, and nothing is registered.
    if (other.IsPositionValid())
    {
        m_Parent = other.m_Parent;
        m_Index = other.m_Index;
        Register();
    }
    return *this;
}

qpIterator::~qpIterator()
{
    ClearPosition();
}

void qpIterator::Unregister()
{
    if (m_Master != nullptr)
    {
        qpIteratorMaster* master = m_Master;
        // Cleared before the call, so a repeated Unregister does nothing.
        m_Master = nullptr;
        master->Unregister(this);
    }
}

void qpIterator::ClearPosition()
{
    Unregister();
    m_Parent = nullptr;
    m_Index = s_Invalid;
}

bool qpIterator::IsVariableIterator() const
{
    return false;
}

bool qpIterator::IsPositionValid() const
{
    // The index is checked against the present son count, so a position past the end after sons
    // were removed counts as invalid. The parent itself must still exist.
    return m_Parent != nullptr && m_Index != s_Invalid && m_Index < m_Parent->GetSonCount();
}

bool qpIterator::MoveToNextSibling(qpIterationFilter*)
{
    qkPROBASE_SCOPE("qpIterator::MoveToNextSibling");
    // The sum cannot wrap: a valid index is below the son count and is not 0xFFFFFFFF.
    if (!IsPositionValid() || m_Index + 1 >= m_Parent->GetSonCount())
        return false;
    ++m_Index;
    return true;
}

bool qpIterator::MoveToPrevSibling(qpIterationFilter*)
{
    qkPROBASE_SCOPE("qpIterator::MoveToPrevSibling");
    if (!IsPositionValid() || m_Index == 0)
        return false;
    --m_Index;
    return true;
}

bool qpIterator::MoveToFirstSon(qpIterationFilter*)
{
    qkPROBASE_SCOPE("qpIterator::MoveToFirstSon");
    if (!IsPositionValid())
        return false;
    qpProperty* current = m_Parent->GetSon(m_Index);
    if (!current->HasSons())
        return false;
    // A position is a parent plus an index, so going down makes the current node the parent and
    // its first son the current node.
    m_Parent = current;
    m_Index = 0;
    return true;
}

// Goes to the first son of the root; the root itself is never the current node. An invalidated
// iterator has no parent to climb from and stays invalid.
void qpIterator::Reset(qpIterationFilter*)
{
    qkPROBASE_SCOPE("qpIterator::Reset");
    if (!IsPositionValid())
        return;
    qpProperty* root = m_Parent;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    m_Parent = root;
    m_Index = 0;
}

bool qpIterator::IsValid(qpIterationFilter*)
{
    return IsPositionValid();
}

void qpIterator::Invalidate()
{
    qkPROBASE_SCOPE("qpIterator::Invalidate");
    ClearPosition();
}

const char* qpIterator::GetName()
{
    qpProperty* current = GetCurrentProperty();
    if (current == nullptr || current->GetName() == nullptr)
        return nullptr;
    return current->GetName()->c_str();
}

qpVariable* qpIterator::GetVariable()
{
    qpProperty* current = GetCurrentProperty();
    // On a merged tree m_Instance is the minimum object count, which
    // qpIntersectorProperty::GetVariable decodes.
    return current != nullptr ? current->GetVariable(m_Instance) : nullptr;
}

qpVariable* qpIterator::GetUnboundVariable()
{
    qpProperty* current = GetCurrentProperty();
    return current != nullptr ? current->GetUnboundVariable() : nullptr;
}

// Needs a valid position and a set, so the fields must be filled before the call. Moves within the
// tree do not call it, as set and instance stay the same.
void qpIterator::Register()
{
    qkPROBASE_SCOPE("qpIterator::Register");
    if (!IsPositionValid() || m_Set == nullptr)
        return;
    qpIteratorMaster* master = m_Set->GetIteratorMaster(m_Instance);
    if (master == m_Master)
        return;
    // An iterator is listed with one master at a time, so it leaves the old one before joining the
    // next.
    Unregister();
    if (master != nullptr)
    {
        master->Register(this);
        m_Master = master;
    }
}

bool qpIterator::FindAbsolute(const char* path)
{
    qkPROBASE_SCOPE("qpIterator::FindAbsolute");
    if (!IsPositionValid() || m_Set == nullptr)
        return false;
    // The result goes to locals, so a failed search leaves the position untouched.
    qpProperty* parent = nullptr;
    uint32_t index = s_Invalid;
    if (m_Set->FindProperty(path, &parent, &index) == nullptr)
        return false;
    m_Parent = parent;
    m_Index = index;
    return true;
}

qpProperty* qpIterator::GetCurrentProperty() const
{
    return IsPositionValid() ? m_Parent->GetSon(m_Index) : nullptr;
}

// Orders by set, then instance, with a null instance last; the position plays no part. The
// intersector's set of added objects relies on this to find duplicates. std::less is used because
// a plain < on unrelated pointers has no guaranteed order.
bool qpIterator::operator<(const qpIterator& other) const
{
    if (m_Set != other.m_Set)
        return std::less<qpBasePropertySet*>()(m_Set, other.m_Set);
    if (m_Instance == other.m_Instance)
        return false;
    if (m_Instance == nullptr || other.m_Instance == nullptr)
        return m_Instance != nullptr;
    return std::less<void*>()(m_Instance, other.m_Instance);
}

// Starts from the empty base constructor on purpose: the base copy constructor would run
// qpIterator::Register and enter this iterator with a master.
qpDetachedIterator::qpDetachedIterator(const qpIterator& other) : qpIterator()
{
    *this = other;
}

qpDetachedIterator::qpDetachedIterator(const qpDetachedIterator& other) : qpIterator()
{
    *this = other;
}

qpDetachedIterator& qpDetachedIterator::operator=(const qpIterator& other)
{
    if (this == &other)
        return *this;
    Invalidate();
    // Read through the getters because C++ denies a derived class the protected members of a plain
    // qpIterator reference.
    m_Set = other.GetSet();
    m_Instance = other.GetInstance();
    if (other.IsPositionValid())
    {
        m_Parent = other.GetParent();
        m_Index = other.GetIndex();
    }
    return *this;
}

qpDetachedIterator& qpDetachedIterator::operator=(const qpDetachedIterator& other)
{
    // The cast selects the overload above; without it this operator would call itself forever.
    return *this = static_cast<const qpIterator&>(other);
}

qpDetachedIterator::~qpDetachedIterator()
{
    ClearPosition();
}

// Has nothing to unregister, since Register is empty here and m_Master stays null.
void qpDetachedIterator::Invalidate()
{
    m_Parent = nullptr;
    m_Index = s_Invalid;
}

void qpDetachedIterator::Register() {}

qpIteratorMaster::~qpIteratorMaster()
{
    // Must come before the set is deleted: each iterator left would keep a pointer to this dead
    // master and call it later.
    InvalidateAll();
    if (m_Iterators != nullptr)
        qkDELETE(m_Iterators);
}

void qpIteratorMaster::Register(qpIterator* iterator)
{
    // The set is made on first use, so a master without iterators costs no allocation.
    if (m_Iterators == nullptr)
        m_Iterators = qkNEW(qkMEM_CAT_PROPERTIES, Set);
    if (m_Iterators != nullptr)
        m_Iterators->insert(iterator);
}

void qpIteratorMaster::Unregister(qpIterator* iterator)
{
    if (m_Iterators != nullptr)
        m_Iterators->erase(iterator);
}

void qpIteratorMaster::InvalidateAll()
{
    // Starts again from begin() each round because Invalidate normally erases the entry through
    // Unregister, which would break an iterator held across the call.
    while (m_Iterators != nullptr && !m_Iterators->empty())
    {
        qpIterator* iterator = *m_Iterators->begin();
        iterator->Invalidate();
        // An iterator whose Invalidate did not unregister it must still leave the set.
        if (!m_Iterators->empty() && *m_Iterators->begin() == iterator)
        {
            // Cleared so that the iterator's destructor does not call this master later; the erase
            // below guarantees that the loop ends.
            iterator->m_Master = nullptr;
            m_Iterators->erase(m_Iterators->begin());
        }
    }
}
