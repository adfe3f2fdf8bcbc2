// qpTreePropertySet: a property set with its own tree, the part that every typed set shares.
#pragma once

#include "qkSharedRef.h"
#include "qkVString.h"
#include "qpBasePropertySet.h"
#include "qpIterator.h"

#include <cstdint>

class qkXMLNode;
class qpAccessMethod;

// Holds the root of a tree and the components of the last path it split. It finds and creates paths,
// hands out iterators, and takes in the properties of other sets (aggregation and inclusion); the typed set
// of a class adds the declaring operations, and the intersector's set its own kind of node.
class qpTreePropertySet : public qpBasePropertySet
{
public:
    qpTreePropertySet() = default;
    ~qpTreePropertySet() override;

    qpProperty* FindProperty(const qkVector<const char*>& components, qpProperty** parent = nullptr,
                             uint32_t* index = nullptr) override;
    qpProperty* FindProperty(const qkVString& components, qpProperty** parent = nullptr,
                             uint32_t* index = nullptr) override;
    qpProperty* FindProperty(const char* path, qpProperty** parent = nullptr, uint32_t* index = nullptr) override;
    void GetRootIterator(qpIterator& out) override;
    // Destroys the tree and makes a new empty root.
    virtual qpProperty* CreateRootProperty();

    void EnsureRoot();
    qpProperty* GetRoot() const { return m_Root; }
    qkVString& GetComponents() { return m_Components; }

    // An iterator on the root's first son for the instance (invalid for an empty tree), registered with the
    // instance's iterator master.
    qpIterator GetIterator(void* instance);
    // The node of the path, made with the nodes above it when missing; a null path uses the components
    // already held. Null for a path without components.
    qpProperty* FindOrCreatePath(const char* path);

    // Takes in every valued node of the inner set under the prefix, reached through the access method.
    void AddAggregatedSet(qpTreePropertySet* inner, const boost::shared_ptr<qpAccessMethod>& access,
                          const char* prefix);
    // The same with a method made with qkNEW in the property system's category, which the set then counts. The
    // property-set templates pass their methods so, without Boost's headers.
    void AddAggregatedSet(qpTreePropertySet* inner, qpAccessMethod* method, const char* prefix);
    qpProperty* AddAggregatedProperty(const char* path, const boost::shared_ptr<qpAccessMethod>& access,
                                      qpProperty* source);
    // Takes in every valued node of the other set under the prefix, sharing its storage.
    void AddPropertySet(qpTreePropertySet* other, const char* prefix);

    // The XML form of the iterator's whole tree for its instance (Part modes 0 to 3); false for an invalid
    // iterator.
    static bool SerializeXML(qpIterator& iterator, qkXMLNode& element, int32_t mode);

protected:
    qpProperty* GetRootForMap() override { return m_Root; }
    // A new root of the set's node class.
    virtual qpProperty* NewRoot();
    void DestroyRoot();

    qpProperty* m_Root = nullptr;
    qkVString m_Components;

private:
    qpProperty* WalkComponents(const qkVString& components, qpProperty** parent, uint32_t* index);
    // The valued nodes of the set, breadth-first in declaration order.
    static void CollectValued(qpTreePropertySet* set, qkVector<qpProperty*>& out);
};
