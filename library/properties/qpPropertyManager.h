// qpPropertyManager: the property system's one manager of the class list, the string pool and the value types.
#pragma once

#include "qkVector.h"
#include "qpFactories.h"

#include <cstdint>

class qpBasePropertySet;
class qpRestrictionManager;
class qpStringPool;

// Owns every registered class descriptor in registration order, the pool of property texts, the restriction
// manager and the map from value-type names to variable factories. Started once by the class registration,
// stopped once at the program's end.
class qpPropertyManager
{
public:
    // Creates and publishes the manager, its string pool and, when asked, the restriction manager.
    static void Start(bool withRestrictions);
    // Destroys every descriptor from the last registered to the first, then the pool, the restriction manager
    // and the manager. Nothing of the property system may be used afterwards.
    static void Stop();
    // The published manager and string pool, null outside Start and Stop.
    static qpPropertyManager* Get();
    static qpStringPool* GetStringPool();

    // Registers every value-type name with its variable factory.
    void RegisterValueTypes();
    // A new variable of the named type (names compared ignoring case), or null for an unknown name.
    qpVariable* CreateVariable(const char* typeName) const;

    // Appends a descriptor to the class list, which owns it from then on; a null descriptor is not kept.
    void AddClass(qpBasePropertySet* descriptor);
    const qkVector<qpBasePropertySet*>& GetClassList() const { return m_Classes; }

    // Made and destroyed by Start and Stop only.
    qpPropertyManager() = default;
    ~qpPropertyManager();
    qpPropertyManager(const qpPropertyManager&) = delete;
    qpPropertyManager& operator=(const qpPropertyManager&) = delete;

private:
    qkVector<qpBasePropertySet*> m_Classes;
    qpStringPool* m_Pool = nullptr;
    qpRestrictionManager* m_Restrictions = nullptr;
    qkVector<qpVariableFactoryEntry> m_Types;
};
