// qpIntersector: merging the trees of the added objects, and its set and nodes.
#include "qpIntersector.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkString.h"
#include "qpIntersectorProperty.h"
#include "qpMultipleVariable.h"
#include "qpProperty.h"

#include <cstdint>
#include <deque>

namespace {
using Queue = std::deque<qpDetachedIterator, qkSTLAllocator<qpDetachedIterator>>;
} // namespace

// Overridden so that sons get this class too: a plain qpProperty below the root would not apply
// the minimum count in GetVariable. Without memory nothing is attached and null is returned.
qpProperty* qpIntersectorProperty::AddSon(const char* name, qpProperty* source)
{
    qpProperty* son = qkNEW(qkMEM_CAT_PROPERTIES, qpIntersectorProperty, this, source);
    return son != nullptr ? AttachSon(son, name) : nullptr;
}

// The instance is a number packed in a pointer, never an address to follow. With three objects
// added and a property that two of them have, GetIterator's 3 gives null here, while
// GetUnionIterator's 0 gives the multiple variable.
qpVariable* qpIntersectorProperty::GetVariable(void* instance)
{
    qkPROBASE_SCOPE("qpIntersector::GetVariable");
    // The cast is unchecked and relies on TreatNode, which stores only multiple variables in
    // merged nodes.
    auto* multiple = static_cast<qpMultipleVariable*>(m_Variable);
    if (multiple == nullptr)
        return nullptr;
    const uint32_t minimum = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(instance));
    const uint32_t count = multiple->GetObjectCount();
    // Zero needs its own test: for the union the minimum is 0, and a node emptied by DelVar would
    // otherwise pass.
    if (count == 0 || count < minimum)
        return nullptr;
    // A single object without its variable hides the property, for the union as well.
    for (uint32_t i = 0; i < count; ++i)
        if (multiple->GetObjectVariable(i) == nullptr)
            return nullptr;
    return multiple;
}

qpIntersectorPropertySet::qpIntersectorPropertySet(qpIntersector* owner) : m_Owner(owner)
{
    // Called in this constructor, NewRoot runs this class's version; from a base constructor it
    // could not.
    m_Root = NewRoot();
}

qpIntersectorPropertySet::~qpIntersectorPropertySet()
{
    // Must happen in this body, while the master and the base class's tree still exist.
    m_Master.InvalidateAll();
}

bool qpIntersectorPropertySet::IsIntersectorSet() const
{
    return true;
}

// The instance is ignored because it carries a count, not an object that could have a master.
qpIteratorMaster* qpIntersectorPropertySet::GetIteratorMaster(void*)
{
    return &m_Master;
}

qpProperty* qpIntersectorPropertySet::NewRoot()
{
    return qkNEW(qkMEM_CAT_PROPERTIES, qpIntersectorProperty, nullptr, nullptr);
}

qpProperty* qpIntersectorPropertySet::CreateRootProperty()
{
    // Iterators hold raw pointers to nodes, so they must let go before the old tree is replaced.
    m_Master.InvalidateAll();
    qpProperty* root = qpTreePropertySet::CreateRootProperty();
    // The map's entries point at parent nodes of the old tree and must be made anew.
    if (HasFindMap())
        BuildFindMap();
    return root;
}

qpIntersector::qpIntersector() : m_Merged(this) {}

qpIntersector::~qpIntersector()
{
    Clear();
}

// The walk covers the start node, its later siblings and all that lies below them, not earlier
// siblings; to merge a whole tree, pass an iterator at the root's first son.
void qpIntersector::AddIterator(const qpIterator& iterator)
{
    qkPROBASE_SCOPE("qpIntersector::AddIterator");
    // The set compares only property set and instance, so a second iterator on the same object is
    // refused even at another position.
    if (!iterator.IsPositionValid() || m_Added.find(qpDetachedIterator(iterator)) != m_Added.end())
        return;
    Queue queue;
    queue.emplace_back(iterator);
    while (!queue.empty())
    {
        qkPROBASE_SCOPE("qpIntersector::AddIterator::ParsingNode");
        // Copied before pop_front, which destroys the queued element.
        qpDetachedIterator position(queue.front());
        queue.pop_front();
        TreatNode(position, &queue);
    }
    m_Added.insert(qpDetachedIterator(iterator));
}

// The queue comes as void* because its type is local to this file and unknown to the header.
void qpIntersector::TreatNode(qpDetachedIterator& position, void* queueAddress)
{
    qkPROBASE_SCOPE("qpIntersector::TreatNode");
    Queue& queue = *static_cast<Queue*>(queueAddress);
    // Both neighbours are queued before any return below, so folders without a variable still have
    // their sons visited. Sons go to the front, siblings to the back: for A with son A1, then B,
    // the order is A, A1, B.
    qpDetachedIterator son(position);
    if (son.MoveToFirstSon())
        queue.push_front(son);
    qpDetachedIterator sibling(position);
    if (sibling.MoveToNextSibling())
        queue.push_back(sibling);
    qpProperty* node = position.GetCurrentProperty();
    if (node == nullptr || position.GetUnboundVariable() == nullptr || node->GetPath() == nullptr)
        return;
    qpProperty* merged = nullptr;
    {
        qkPROBASE_SCOPE("NodeCreation");
        if (m_Merged.HasFindMap())
            merged = m_Merged.FindProperty(node->GetPath()->c_str());
        if (merged == nullptr)
        {
            node->GetPathComponents(m_Merged.GetComponents());
            merged = m_Merged.FindOrCreatePath(nullptr);
        }
    }
    if (merged == nullptr)
        return;
    // The registered copy that the multiple variable keeps must reach the object's master.
    const qpIterator registered(position.GetInstance(), position.GetSet(), position.GetParent(), position.GetIndex());
    qpVariable* existing = merged->GetVariableField();
    // A later object with the same path joins the variable that the first one created.
    if (existing != nullptr && existing->IsMultiple())
    {
        qkPROBASE_SCOPE("AddingInExistingVar");
        static_cast<qpMultipleVariable*>(existing)->AddObject(registered);
        return;
    }
    qkPROBASE_SCOPE("NewMultipleVar");
    auto* multiple = qkNEW(qkMEM_CAT_PROPERTIES, qpMultipleVariable);
    if (multiple == nullptr)
        return;
    multiple->AddObject(registered);
    // Filled again because a node found through the find map skipped the filling above.
    node->GetPathComponents(m_Merged.GetComponents());
    qpVariable* previous = merged->SetVariable(multiple, &m_Merged.GetComponents());
    if (previous != nullptr)
        qkDELETE(previous);
    // Only the object that creates the multiple variable gives the description; later ones return
    // before this.
    if (node->GetDescription() != nullptr)
        merged->SetDescription(node->GetDescription()->c_str());
}

// The count is fixed when the iterator is taken: one taken with two objects keeps the minimum 2
// after a third is added.
void qpIntersector::GetIterator(qpIterator& out)
{
    out = m_Merged.GetIterator(reinterpret_cast<void*>(static_cast<uintptr_t>(m_Added.size())));
}

void qpIntersector::GetUnionIterator(qpIterator& out)
{
    out = m_Merged.GetIterator(nullptr);
}

// Replacing the tree invalidates the iterators on it; keeping it leaves their positions alone.
void qpIntersector::Clear()
{
    m_Added.clear();
    if (m_KeepTree)
        DelVar(m_Merged.GetRoot());
    else
        m_Merged.CreateRootProperty();
}

// The emptied multiple variables stay in their nodes, so the next AddIterator fills them again
// instead of allocating new ones.
void qpIntersector::DelVar(qpProperty* node)
{
    qkPROBASE_SCOPE("qpIntersector::DelVar");
    if (node == nullptr)
        return;
    qpVariable* variable = node->GetVariableField();
    if (variable != nullptr && variable->IsMultiple())
        static_cast<qpMultipleVariable*>(variable)->RemoveObjects();
    for (uint32_t i = 0; i < node->GetSonCount(); ++i)
        DelVar(node->GetSon(i));
}
