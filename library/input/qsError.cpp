// qsError: the report of an input device error.
#include "qsError.h"

#include "qkReportError.h"
#include "qkString.h"

const char* qsError::GetName(pfInputResult result)
{
    switch (result)
    {
    case pfInputResult::Unsupported:
        return "DIERR_UNSUPPORTED";
    case pfInputResult::NoInterface:
        return "DIERR_NOINTERFACE";
    case pfInputResult::Generic:
        return "DIERR_GENERIC";
    case pfInputResult::OtherAppHasPriority:
        return "DIERR_OTHERAPPHASPRIO";
    case pfInputResult::NotAcquired:
        return "DIERR_NOTACQUIRED";
    case pfInputResult::OutOfMemory:
        return "DIERR_OUTOFMEMORY";
    case pfInputResult::NotInitialized:
        return "DIERR_NOTINITIALIZED";
    case pfInputResult::InputLost:
        return "DIERR_INPUTLOST";
    case pfInputResult::InvalidParam:
        return "DIERR_INVALIDPARAM";
    default:
        return "UNKNOWN ERROR CODE";
    }
}

bool qsError::Error(pfInputResult result, const char* context)
{
    qkString text;
    text.Sprintf("(%s)qsError::Error (%s) : ERROR", context != nullptr ? context : "", GetName(result));
    qkREPORT(ErrorCode, "%s", text.c_str());
    return true;
}
