// qpFactories: the factories of every registered value type and restriction kind, in registration order.
#pragma once

#include <cstdint>

class qpRestriction;
class qpVariable;

// A factory makes a new object in the property system's memory category, or null when no memory could be
// had; the caller owns it. A variable factory makes a Value variable with the flags 0 and no restriction,
// holding an empty string or vector, or the type's zero value.
using qpVariableFactory = qpVariable* (*)();
using qpRestrictionFactory = qpRestriction* (*)();

struct qpVariableFactoryEntry
{
    const char* m_Name;
    qpVariableFactory m_Factory;
};

struct qpRestrictionFactoryEntry
{
    const char* m_Name;
    qpRestrictionFactory m_Factory;
};

// The 45 value types: every single type but "Enum", and every vector type, in the order they are registered.
const qpVariableFactoryEntry* qpGetVariableFactories(uint32_t& count);
// The 7 restriction kinds, in the order they are registered.
const qpRestrictionFactoryEntry* qpGetRestrictionFactories(uint32_t& count);
