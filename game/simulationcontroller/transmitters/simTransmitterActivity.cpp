// simTransmitterActivity: the activity emitter of a prototype.
#include "simTransmitterActivity.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simEmitterStream.h"
#include "simEmitterTable.h"
#include "simEmitterValue.h"

#include <utility>

namespace {

// Holds what a leisure place offers and moves it between the property table, the design section
// and the binary record. One culture index runs through the two key tables, the property names and
// the per-culture arrays, so they must all keep the same order. LoadIni replaces everything except
// the activity types, which change only through Serialize, the properties or direct access to the
// public array.
qpPropertySet<simTransmitterActivity>* s_TransmitterActivityProperties = nullptr;

// Culture names in culture order: of the properties, and of the design keys.
constexpr const char* s_ActivityCultureNames[] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};
// Entry c is read into slot c of m_CultureAdmit, so moving a key here without the other tables
// would admit the wrong culture.
constexpr const char* s_ActivityCultureKeys[] = {"Suits", "Preppy", "AllAm", "LowLife", "Fringe", "Bobos"};
constexpr const char* s_ActivityHappyKeys[] = {"Happy_Suits",   "Happy_Preppy", "Happy_AllAm",
                                               "Happy_LowLife", "Happy_Fringe", "Happy_Bobos"};
constexpr const char* s_TypeNames[] = {"ActivityType_Shopping", "ActivityType_Entertainment", "ActivityType_Social"};

// The names are built from prefix and culture: I = 0 gives CultureAdmit_SUITS. The comma fold adds
// them in index order.
template <size_t... I> void DeclareCultures(qpPropertySet<simTransmitterActivity>& table, std::index_sequence<I...>)
{
    using C = simTransmitterActivity;
    (table.AddProperty<bool>((qkString("CultureAdmit_") + s_ActivityCultureNames[I]).c_str(), &C::GetCultureAdmit<I>,
                             &C::SetCultureAdmit<I>, 0, ""),
     ...);
}

template <size_t... I> void DeclareTypes(qpPropertySet<simTransmitterActivity>& table, std::index_sequence<I...>)
{
    using C = simTransmitterActivity;
    (table.AddProperty<bool>(s_TypeNames[I], &C::GetActivityType<I>, &C::SetActivityType<I>, 0, ""), ...);
}

template <size_t... I>
void DeclareSatisfactions(qpPropertySet<simTransmitterActivity>& table, std::index_sequence<I...>)
{
    using C = simTransmitterActivity;
    (table.AddProperty<float>((qkString("Satisfaction_") + s_ActivityCultureNames[I]).c_str(), &C::GetSatisfaction<I>,
                              &C::SetSatisfaction<I>, 0, ""),
     ...);
}

void Declare(qpPropertySet<simTransmitterActivity>& table)
{
    using C = simTransmitterActivity;
    table.AddProperty("CustomerMax", &C::m_CustomerMax, 0, "");
    table.AddProperty("IncomeByCitoyen", &C::m_IncomeByCitoyen, 0, "");
    table.AddProperty("WaitingTimeByCitoyen", &C::m_WaitingTimeByCitoyen, 0, "");
    DeclareCultures(table, std::make_index_sequence<C::CultureCount>{});
    DeclareTypes(table, std::make_index_sequence<C::ActivityTypeCount>{});
    DeclareSatisfactions(table, std::make_index_sequence<C::CultureCount>{});
}

} // namespace

// The arrays have no initialisers in the class, unlike the three scalar fields, so without these
// loops their contents would be indeterminate.
simTransmitterActivity::simTransmitterActivity()
{
    for (uint32_t c = 0; c < CultureCount; ++c)
    {
        m_CultureAdmit[c] = 0;
        m_Satisfaction[c] = 0.0f;
    }
    for (uint8_t& type : m_ActivityType)
        type = 0;
}

qpPropertySet<simTransmitterActivity>* simTransmitterActivity::GetPropertyTable()
{
    return simRegisteredTable(s_TransmitterActivityProperties, &Declare);
}

qpIterator simTransmitterActivity::GetIterator()
{
    // Goes through GetPropertyTable rather than the static pointer, which is null at start.
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterActivity::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

bool simTransmitterActivity::LoadIni(qkINI& ini)
{
    for (uint32_t c = 0; c < CultureCount; ++c)
        m_CultureAdmit[c] = ini.GetBool("ACTIVITY", s_ActivityCultureKeys[c], false) ? 1 : 0;
    for (uint32_t c = 0; c < CultureCount; ++c)
        m_Satisfaction[c] = simFiniteValue(ini.GetFloat("ACTIVITY", s_ActivityHappyKeys[c], 0.0f));
    // A missing key gives 5 here, whereas an object that was never loaded holds 0.
    m_WaitingTimeByCitoyen = simFiniteValue(ini.GetFloat("ACTIVITY", "WaitingTimeByCitoyen", 5.0f), 5.0f);
    m_IncomeByCitoyen = simCountValue(ini.GetInt("ACTIVITY", "IncomeByCitoyen", 0));
    // The design key is spelled CustomersMax, the property CustomerMax; both reach the same field.
    m_CustomerMax = simCountValue(ini.GetInt("ACTIVITY", "CustomersMax", 0));
    return true;
}

bool simTransmitterActivity::Serialize(qkStreamIO& stream)
{
    simEmitterStream io(stream);
    // The order of these calls is the record layout. Three 4-byte values take 12 bytes, then each
    // array follows its 4-byte count: 4 + 6 for the admitted cultures, 4 + 24 for the
    // satisfactions and 4 + 3 for the types, 57 in all.
    io.Value(m_CustomerMax);
    io.Value(m_IncomeByCitoyen);
    io.Value(m_WaitingTimeByCitoyen);
    io.CountedFlags(m_CultureAdmit);
    io.Counted(m_Satisfaction);
    io.CountedFlags(m_ActivityType);
    return io.Ok();
}
