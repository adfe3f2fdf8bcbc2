// sgIAction: the report of a priority action asked without a priority.
#include "sgIAction.h"

#include "qkReportError.h"

bool sgIActionPriority::Action(sgNode*)
{
    ::qkReportError(qkERR_ASSERT, "sgIActionPriority", __LINE__, nullptr,
                    "should never get there. wrong overload used");
    return true;
}
