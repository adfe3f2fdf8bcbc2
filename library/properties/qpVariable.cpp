// qpVariable: the operations that every variable shares.
#include "qpVariable.h"

#include "qkString.h"

namespace {
qpVariable::CommonValueFinder s_Finder = nullptr;
} // namespace

qpVariable::~qpVariable() = default;

uint32_t qpVariable::GetElementType() const
{
    return GetType() & ~qpTYPE_VECTOR;
}

bool qpVariable::IsMultiple() const
{
    return false;
}

void qpVariable::SetInstancePtr(void*) {}

bool qpVariable::ToInteger(int32_t& out)
{
    qkString text;
    if (!ToString(text))
        return false;
    uint32_t position = 0;
    return text.qkParseNextInt(out, position);
}

bool qpVariable::Assign(qpVariable& source)
{
    m_Flags = source.m_Flags;
    m_Restriction = source.m_Restriction;
    return true;
}

void qpVariable::SetCommonValueFinder(CommonValueFinder finder)
{
    s_Finder = finder;
}

qpVariable::CommonValueFinder qpVariable::GetCommonValueFinder()
{
    return s_Finder;
}

qpVariable* qpVariable::FindCommonSource(qpVariable& source)
{
    qpVariable* from = &source;
    // A multi-object variable may hold other multi-object variables; each level must agree.
    for (uint32_t depth = 0; from != nullptr && from->IsMultiple(); ++depth)
    {
        if (s_Finder == nullptr || depth > 64 || from->GetType() != GetType())
            return nullptr;
        from = s_Finder(*from);
    }
    return from != nullptr && from->GetType() == GetType() ? from : nullptr;
}
