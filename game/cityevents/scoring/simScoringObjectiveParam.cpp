// simScoringObjectiveParam: the abstract base of the parameter records of the scoring objectives.
#include "simScoringObjectiveParam.h"

#include "qkStreamIO.h"
#include "simScoringTable.h"

// Supplies the property defaults of the parameter records and the field transfer that the scoring
// records use to save and load. The base has an empty property table, so no path finds a variable
// until a derived class overrides the lookup.
qpIterator simScoringObjectiveParam::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObjectiveParam::FindVariable(const char*)
{
    return nullptr;
}

qpPropertySet<simScoringObjectiveParam>* simScoringObjectiveParam::GetPropertyTable()
{
    return simScoringBuildTable<simScoringObjectiveParam>([](qpPropertySet<simScoringObjectiveParam>&) {});
}

bool simScoringObjectiveParam::IsReading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
}

bool simScoringObjectiveParam::Field(qkStreamIO& stream, void* value, uint32_t size)
{
    // One item of the given size is requested, so a result other than 1 means that the field did
    // not pass whole. The same call serves both directions, which keeps the layouts for reading
    // and writing identical.
    return (IsReading(stream) ? stream.Read(value, size, 1) : stream.Write(value, size, 1)) == 1;
}
