// simTransmitterHotel: the hotel emitter of a prototype.
#include "simTransmitterHotel.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simEmitterTable.h"
#include "simTourismRecord.h"

#include <cmath>

namespace {

qpPropertySet<simTransmitterHotel>* s_TransmitterHotelProperties = nullptr;

template <uint32_t C> void Declare(qpPropertySet<simTransmitterHotel>& table, const char* name)
{
    using T = simTransmitterHotel;
    table.AddProperty<uint32_t>(name, &T::GetRooms<C>, &T::SetRooms<C>, 0, "");
}

void Declare(qpPropertySet<simTransmitterHotel>& table)
{
    // The order of the property grid and of text output.
    Declare<5>(table, "BOBOS");
    Declare<0>(table, "SUITS");
    Declare<2>(table, "ALLAM");
    Declare<3>(table, "LOWLIFE");
    Declare<4>(table, "FRINGE");
    Declare<1>(table, "PREPPY");
}

// A float of a design file truncated toward zero into a room count: NaN and values below 1 give 0, values past
// the u32 range its largest value.
uint32_t RoomCount(float value)
{
    if (!(value >= 1.0f))
        return 0;
    if (value >= 4294967295.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(std::trunc(value));
}

} // namespace

simTransmitterHotel::simTransmitterHotel()
{
    for (uint32_t& rooms : m_CultureRooms)
        rooms = 0;
}

qpPropertySet<simTransmitterHotel>* simTransmitterHotel::GetPropertyTable()
{
    return simRegisteredTable(s_TransmitterHotelProperties, &Declare);
}

qpIterator simTransmitterHotel::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterHotel::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

bool simTransmitterHotel::LoadIni(qkINI& ini)
{
    for (uint32_t i = 0; i < CultureCount; ++i)
    {
        const simTourismKey& key = simTourismKeys[i];
        m_CultureRooms[key.m_Culture] = RoomCount(ini.GetFloat("HOTEL", key.m_Key, 0.0f));
    }
    return true;
}

bool simTransmitterHotel::Serialize(qkStreamIO& stream)
{
    return simSerializeTourismRecord(stream, m_CultureRooms);
}

uint64_t simTransmitterHotel::GetTotalRooms() const
{
    uint64_t total = 0;
    for (uint32_t rooms : m_CultureRooms)
        total += rooms;
    return total;
}
