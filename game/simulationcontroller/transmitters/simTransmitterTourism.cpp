// simTransmitterTourism: the tourism emitter of a prototype.
#include "simTransmitterTourism.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simEmitterTable.h"
#include "simEmitterValue.h"
#include "simTourismRecord.h"

namespace {

// Holds one attraction per culture in six floats, filled from an INI section, through named
// properties or from a binary record. Iterators and path lookups share the table behind this
// pointer, while the record layout is left to simSerializeTourismRecord.
qpPropertySet<simTransmitterTourism>* s_TransmitterTourismProperties = nullptr;

template <uint32_t C> void Declare(qpPropertySet<simTransmitterTourism>& table, const char* name)
{
    using T = simTransmitterTourism;
    table.AddProperty<float>(name, &T::GetAttraction<C>, &T::SetAttraction<C>, 0, "");
}

void Declare(qpPropertySet<simTransmitterTourism>& table)
{
    // The order of the property grid and of text output.
    Declare<5>(table, "BOBOS");
    // The template argument is the slot, so these calls can change order but each name must keep
    // its number: SUITS reads and writes slot 0 wherever it is declared.
    Declare<0>(table, "SUITS");
    Declare<2>(table, "ALLAM");
    Declare<3>(table, "LOWLIFE");
    Declare<4>(table, "FRINGE");
    Declare<1>(table, "PREPPY");
}

} // namespace

simTransmitterTourism::simTransmitterTourism()
{
    for (float& value : m_CultureAttraction)
        value = 0.0f;
}

qpPropertySet<simTransmitterTourism>* simTransmitterTourism::GetPropertyTable()
{
    // Declare is overloaded; the parameter type of simRegisteredTable selects the one that takes
    // only the table.
    return simRegisteredTable(s_TransmitterTourismProperties, &Declare);
}

qpIterator simTransmitterTourism::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterTourism::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

bool simTransmitterTourism::LoadIni(qkINI& ini)
{
    for (uint32_t i = 0; i < CultureCount; ++i)
    {
        const simTourismKey& key = simTourismKeys[i];
        // The slot comes from the key's own m_Culture, not from i, so the order of simTourismKeys
        // does not matter.
        m_CultureAttraction[key.m_Culture] = simFiniteValue(ini.GetFloat("TOURISM", key.m_Key, 0.0f));
    }
    return true;
}

bool simTransmitterTourism::Serialize(qkStreamIO& stream)
{
    return simSerializeTourismRecord(stream, m_CultureAttraction);
}
