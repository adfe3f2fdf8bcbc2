// entHotel: a hotel building, whose guests come with the hotels.
#include "entHotel.h"

#include "qkMem.h"

entBase* entHotel::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entHotel);
}
