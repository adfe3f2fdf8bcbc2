// entHotel: a hotel building and its guests by culture.
#include "entHotel.h"

#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// Counts a hotel's guests per culture in six slots and saves them in a versioned section that
// follows the building's own record.
entBase* entHotel::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entHotel);
}

bool entHotel::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (!entBuilding::Serialize(stream))
        return false;
    qkSerializeTag tag(stream, HOTEL_VERSION);
    // The version is tested first, so counters from a section of another version are never read
    // into the array; the closing tag is checked in either case.
    bool ok = tag.GetVersion() == HOTEL_VERSION && stream.Serialize(m_Guests, 4, 6) == 6;
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}

void entHotel::SetCultureCount(int32_t index, int32_t value)
{
    if (index >= 0 && index < 6)
        m_Guests[index] = value;
}

int32_t entHotel::GetTotal() const
{
    int32_t total = 0;
    for (int32_t guests : m_Guests)
        total += guests;
    return total;
}
