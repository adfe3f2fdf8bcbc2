// coRegisterTable: the fixed registration order of the engine groups, the game classes and the widget group.
#pragma once

#include <cstdint>

class qpBasePropertySet;

// A registration group of an engine library: calls the descriptor getters of its classes and appends each
// descriptor to the property manager's class list.
typedef void (*coRegistrationGroup)();
// Calls one game class's descriptor getter and gives the class's descriptor pointer.
typedef qpBasePropertySet* (*coClassRegistration)();

// One entry of a registration table: the name of the group or class and, once it exists, its function. An
// entry whose function is still null stands for a group or class that is built later: the entry keeps its
// place, so that the class, when it comes, is registered exactly where the order needs it.
struct coGroupEntry
{
    const char* m_Name;
    coRegistrationGroup m_Register;
};
struct coClassEntry
{
    const char* m_Name;
    coClassRegistration m_Register;
};

// The engine groups, in their order (render engine, scene graph, shader set, trees).
const coGroupEntry* coGetEngineGroups(uint32_t& count);
// The game classes, in their order: a class aggregating another comes after it.
const coClassEntry* coGetGameClasses(uint32_t& count);
// The overlay widget classes, registered after the version line.
const coGroupEntry& coGetWidgetGroup();
