// entClassRegister: the exemplar of every entity class, by class id, from which new entities are cloned.
#pragma once

#include "ClassRegisterByID.h"

#include <cstdint>

class entBase;

// Owns one exemplar entity of every entity class, keyed by class id. A situation's loader, the placement
// command and the previews make new entities by cloning the exemplar of their class; the prototype loader
// turns a prototype's entity class name into its class id here. One instance, made by the entity controller
// (or its stand-in) and published while it lives.
class entClassRegister
{
public:
    entClassRegister();
    // Deletes the exemplars.
    ~entClassRegister();
    entClassRegister(const entClassRegister&) = delete;
    entClassRegister& operator=(const entClassRegister&) = delete;

    // The published register, or null.
    static entClassRegister* Get();

    // Takes the exemplar under its class id; false (and the exemplar deleted) when the id is taken.
    bool Register(entBase* exemplar);
    // One exemplar of each of the twelve kinds.
    void RegisterAllKinds();
    entBase* FindByClassID(uint32_t classId) const { return m_Exemplars.FindByID(classId); }
    // The class id of the exemplar whose class name equals the name without regard to case, walking the
    // exemplars in the order of their ids; 0 for a null or empty name or when none matches.
    uint32_t FindClassIDByName(const char* name) const;
    // The class id of a name in the published register; 0 without one.
    static uint32_t LookUpClassID(const char* name);
    void Clear() { m_Exemplars.Clear(); }

private:
    ClassRegisterByID<entBase> m_Exemplars;
};
