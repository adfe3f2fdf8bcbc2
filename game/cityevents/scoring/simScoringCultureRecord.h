// simScoringCultureRecord: the legacy per-culture record that a victory keeps from its oldest saved form.
#pragma once

#include "qpIteratorMaster.h"
#include "simScoringEnums.h"

#include <cstdint>

class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// One culture's record of a victory saved in version 0: filled only from such a record and cleared by the
// victory's Reset; nothing else reads it.
class simScoringCultureRecord : public qpIteratorMaster
{
public:
    explicit simScoringCultureRecord(int32_t index = 0) : m_Index(index) {}

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simScoringCultureRecord>* GetPropertyTable();

    // The record of version 0: type (s32), progress (f32).
    bool Serialize(qkStreamIO& stream);

    int32_t m_Index = 0;
    E_SCO_Objective m_Type = E_SCO_Objective_None;
    float m_Value = 0.0f;
    float m_Progress = 0.0f;
};
