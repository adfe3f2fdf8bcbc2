// simDate: a city date (day, month, year) as the history of a bookmarked citizen keeps it.
#include "simDate.h"

#include "qkStreamIO.h"
#include "simCity.h"

void simDate::SetToCityDate()
{
    if (const simCity* city = simCity::Get())
        city->GetDate(m_Day, m_Month, m_Year);
    else
        *this = simDate();
}

bool simDate::Serialize(qkStreamIO& stream)
{
    stream.Serialize(&m_Day, 4, 1);
    stream.Serialize(&m_Month, 4, 1);
    return stream.Serialize(&m_Year, 4, 1) == 1;
}
