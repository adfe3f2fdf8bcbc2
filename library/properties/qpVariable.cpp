// qpVariable: the operations that every variable shares.
#include "qpVariable.h"

#include "qkBoost.h"
#include "qkString.h"

// The one instantiation of the restriction slot, which qpVariable.h declares extern.
template class qkSharedSlot<qpRestriction>;

namespace {
// One finder shared by every variable. While it is null, FindCommonSource gives null for a
// multi-object source.
qpVariable::CommonValueFinder s_Finder = nullptr;
} // namespace

qpVariable::~qpVariable() = default;

// Both values are saved in the initialiser list, before the body changes the variable. Only the
// read-only bit is cleared; the other flags stay visible during the read.
qpVariable::LiftedChecks::LiftedChecks(qpVariable& variable)
    : m_Variable(variable), m_Restriction(variable.m_Restriction), m_Flags(variable.m_Flags)
{
    variable.m_Restriction.Set(boost::shared_ptr<qpRestriction>());
    variable.m_Flags = static_cast<uint8_t>(variable.m_Flags & ~qpEFlag_READONLY);
}

qpVariable::LiftedChecks::~LiftedChecks()
{
    // The whole flag byte goes back, so a flag changed within the scope is lost.
    m_Variable.m_Restriction = m_Restriction;
    m_Variable.m_Flags = m_Flags;
}

qpRestriction* qpVariable::GetRestrictionObject() const
{
    // Borrowed pointer: the slot keeps ownership, so don't hold it across a change of restriction.
    return m_Restriction.Get().get();
}

uint32_t qpVariable::GetElementType() const
{
    // A vector of "f32", 0x80000009, gives 9; a plain 9 stays 9.
    return GetType() & ~qpTYPE_VECTOR;
}

bool qpVariable::IsMultiple() const
{
    return false;
}

void qpVariable::SetInstancePtr(void*) {}

bool qpVariable::ToInteger(int32_t& out)
{
    // Must start empty, since numeric types append their text and parsing begins at position 0.
    qkString text;
    if (!ToString(text))
        return false;
    uint32_t position = 0;
    return text.qkParseNextInt(out, position);
}

bool qpVariable::Assign(qpVariable& source)
{
    // Copies only the flags and restriction, without a type check or a value store, so this part
    // cannot refuse.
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
        // The depth limit ends a chain that loops back on itself.
        if (s_Finder == nullptr || depth > 64 || from->GetType() != GetType())
            return nullptr;
        from = s_Finder(*from);
    }
    return from != nullptr && from->GetType() == GetType() ? from : nullptr;
}
