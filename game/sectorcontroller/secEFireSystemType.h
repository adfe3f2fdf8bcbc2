// secEFireSystemType: the kinds of particle systems lent to burning buildings, and their names.
#pragma once

#include <cstdint>

class qkEnum;

enum secEFireSystemType : uint32_t
{
    secEFireSystemType_FIRE,
    secEFireSystemType_SMOKE,
    secEFireSystemType_MAX,
};
// The descriptor: names FIRE, SMOKE and MAX (the prefix "secEFireSystemType_" removed).
qkEnum* qkGetEnumDescriptor(const secEFireSystemType*);

// A system's node name is its type's name; null for a value without one.
const char* secFireSystemTypeName(uint32_t type);
// The type of a node by its name: a name of the descriptor, else the name read as a number.
uint32_t secFireSystemTypeOfName(const char* name);
