// gmoFormatYearsMonths: a duration in years written as whole years and months.
#pragma once

#include "qkUniString.h"

// "%0.0f %s %0.0f %s" of floor(y), the year word, (y - floor(y)) * 12 and the month word; a duration that is
// not a finite number counts 0. The words are the localised texts of "FIELD_YEAR" and "FIELD_MONTH" of the
// widget manager's text table (empty without one).
qkUniString gmoFormatYearsMonths(float years);
qkUniString gmoFormatYearsMonths(float years, const qkUniString& yearWord, const qkUniString& monthWord);
