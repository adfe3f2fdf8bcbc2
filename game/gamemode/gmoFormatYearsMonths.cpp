// gmoFormatYearsMonths: a duration in years written as whole years and months.
#include "gmoFormatYearsMonths.h"

#include "lcDataHandlerL.h"
#include "qoWidgetManager.h"

#include <cmath>
#include <cstdio>

qkUniString gmoFormatYearsMonths(float years, const qkUniString& yearWord, const qkUniString& monthWord)
{
    const double y = std::isfinite(years) ? double(years) : 0.0;
    const double whole = std::floor(y);
    const double months = (y - whole) * 12.0;
    // "%0.0f %s %0.0f %s", the words kept as they are (wide).
    char number[48];
    qkUniString out;
    std::snprintf(number, sizeof(number), "%0.0f ", whole);
    out.Append(qkToWideString(qkString(number)));
    out.Append(yearWord);
    std::snprintf(number, sizeof(number), " %0.0f ", months);
    out.Append(qkToWideString(qkString(number)));
    out.Append(monthWord);
    return out;
}

qkUniString gmoFormatYearsMonths(float years)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return gmoFormatYearsMonths(years, qkUniString(), qkUniString());
    return gmoFormatYearsMonths(years, widgets->GetTextTable().GetText("FIELD_YEAR"),
                                widgets->GetTextTable().GetText("FIELD_MONTH"));
}
