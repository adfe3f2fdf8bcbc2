// qpPropertyManager: the one global object of the property system and its registry of value types.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVector.h"
#include "qpFactories.h"

#include <map>
#include <utility>

class qkVString;
class qpBasePropertySet;
class qpRestrictionManager;
class qpStringPool;
class qpVariable;

// Owns every registered property set, the string pool, the restriction manager and the map from value-type
// names to variable factories. It exists between Start and Stop and is reached through Get.
class qpPropertyManager
{
public:
    // Makes a variable for a property whose type cannot be made by name, from its path components.
    using VariableHook = qpVariable* (*)(qkVString* components);
    using TypeMap = std::map<qkString, qpVariableFactory, qkStringLess,
                             qkSTLAllocator<std::pair<const qkString, qpVariableFactory>>>;

    // Creates and publishes the manager, its string pool and (when asked) its restriction manager.
    static qpPropertyManager* Start(bool withRestrictions);
    // Destroys the registered sets from the last to the first, the pool, the restriction manager and the
    // manager itself.
    static void Stop();
    static qpPropertyManager* Get();

    // Stores the 45 variable factories, then the restriction kinds of the restriction manager.
    void RegisterValueTypes();
    // Stores the factory under the name (case-insensitive), replacing an earlier one.
    void RegisterValueType(const char* name, qpVariableFactory factory);
    // A new Value variable of the named type, owned by the caller; null for a name without a factory.
    qpVariable* CreateVariable(const char* typeName) const;

    // The manager owns the set from now on; a set already registered is not added again.
    void RegisterClass(qpBasePropertySet* set);
    const qkVector<qpBasePropertySet*>& GetClasses() const { return m_Classes; }
    // The editor's start hands over the property grid's settings set: owned and destroyed like a class's set.
    void AddGridSettings(qpBasePropertySet* settings) { RegisterClass(settings); }

    qpStringPool* GetStringPool() const { return m_StringPool; }
    qpRestrictionManager* GetRestrictionManager() const { return m_RestrictionManager; }
    VariableHook GetVariableHook() const { return m_VariableHook; }
    void SetVariableHook(VariableHook hook) { m_VariableHook = hook; }
    const TypeMap& GetTypeMap() const { return m_TypeMap; }

    qpPropertyManager(const qpPropertyManager&) = delete;
    qpPropertyManager& operator=(const qpPropertyManager&) = delete;
    qpPropertyManager() = default;
    ~qpPropertyManager() = default;

private:
    qkVector<qpBasePropertySet*> m_Classes;
    qpStringPool* m_StringPool = nullptr;
    qpRestrictionManager* m_RestrictionManager = nullptr;
    VariableHook m_VariableHook = nullptr;
    TypeMap m_TypeMap;
};
