// gmoHotelAttractivityDetail: the attractivity of a hotel for one culture: leisure, safety and environment.
#pragma once

#include "gmoAttractivityDetail.h"

// The attractivity detail's shape with the hotel's widgets: three rows (leisure, safety, environment), values
// truncated, no neighbourhood rows.
class gmoHotelAttractivityDetail : public gmoAttractivityDetail
{
public:
    gmoHotelAttractivityDetail();
};
