// simScoringObjectiveParam: the abstract base of the parameter records of the scoring objectives.
#pragma once

#include "qpIteratorMaster.h"

class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// What some objective categories need beside their target: the cultures, the building kind, the prototype or
// the culture of a satisfaction. Each record is a property object and saves itself as a tagged record.
class simScoringObjectiveParam : public qpIteratorMaster
{
public:
    ~simScoringObjectiveParam() override = default;
    virtual bool Serialize(qkStreamIO& stream) = 0;
    virtual simScoringObjectiveParam* Clone() const = 0;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The base's table, which holds no property.
    static qpPropertySet<simScoringObjectiveParam>* GetPropertyTable();

    // Whether the stream reads (mode 1, or the relink pass's mode 3).
    static bool IsReading(qkStreamIO& stream);
    // One field of a record: read in the reading modes, written otherwise; false when it did not pass whole.
    static bool Field(qkStreamIO& stream, void* value, uint32_t size);
};
