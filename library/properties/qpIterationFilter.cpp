// qpIterationFilter: the flag, name and aggregate filters.
#include "qpIterationFilter.h"

#include "qkFileSystem.h"
#include "qkProbaseScope.h"
#include "qpVariable.h"

bool qpExcludeFlagIterationFilter::IsOk(qpVariable* variable, const char*)
{
    qkPROBASE_SCOPE("qpExcludeFlagIterationFilter::IsOk");
    // A null variable is refused even with the mask 0.
    return variable != nullptr && (variable->GetFlags() & m_Mask) == 0;
}

bool qpShowOnlyFlagIterationFilter::IsOk(qpVariable* variable, const char*)
{
    qkPROBASE_SCOPE("qpShowOnlyFlagIterationFilter::IsOk");
    // Comes before the null test, so the mask 0 passes even a property without a variable.
    if (m_Mask == 0)
        return true;
    // Flags fill one byte, so a mask of 0x100 is not 0 yet has no usable bit and passes nothing.
    return variable != nullptr && (variable->GetFlags() & (m_Mask & 0xFFu)) != 0;
}

qpNameMatchIterationFilter::qpNameMatchIterationFilter(const char* name) : m_Name(name != nullptr ? name : "") {}

bool qpNameMatchIterationFilter::IsOk(qpVariable*, const char* path)
{
    qkPROBASE_SCOPE("qpNameMatchIterationFilter::IsOk");
    return !m_Enabled || Match(path);
}

bool qpNameMatchIterationFilter::Match(const char* path)
{
    qkPROBASE_SCOPE("qpNameMatchIterationFilter::Match");
    const qkString text(path != nullptr ? path : "");
    // Assign drops the pattern left in the member by the previous call.
    m_Pattern.Assign("*/");
    m_Pattern.Append(m_Name);
    m_Pattern.Append("*");
    if (qkMatchSpec(text, m_Pattern))
        return true;
    const qkString tail(m_Pattern.c_str() + 2);
    return qkMatchSpec(text, tail);
}

bool qpAggIterationFilter::IsOk(qpVariable* variable, const char* path)
{
    qkPROBASE_SCOPE("qpAggIterationFilter::IsOk");
    // Null entries are skipped, and an empty list passes everything.
    for (qpIterationFilter* filter : m_Filters)
        if (filter != nullptr && !filter->IsOk(variable, path))
            return false;
    return true;
}
