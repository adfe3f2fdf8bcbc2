// qsError: the report of an input device error with the error's name.
#pragma once

#include "pfInputDevice.h"

#include <cstdint>

// Turns an input device error into its name and reports it.
class qsError
{
public:
    enum : uint32_t
    {
        ErrorCode = 0x80000300,
    };

    // Reports "(" + context + ")qsError::Error (" + name + ") : ERROR" under the code 0x80000300; always true.
    static bool Error(pfInputResult result, const char* context);
    // The name of the result ("UNKNOWN ERROR CODE" for one without a name).
    static const char* GetName(pfInputResult result);
};
