// qsError: the report of an input device error.
#include "qsError.h"

#include "qkReportError.h"
#include "qkString.h"

// Turns an input result into its name and sends that name, with the caller's context, to the error
// report as one line. Error asks GetName for the text and reports under the same ErrorCode
// whatever the result was, so the name in the line is what tells one failure from another. The
// names are string literals: they stay valid for the whole run and must not be freed.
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
    case pfInputResult::NoAggregation:
        return "DIERR_NOAGGREGATION";
    case pfInputResult::InsufficientPrivileges:
        return "DIERR_INSUFFICIENTPRIVS";
    case pfInputResult::DeviceFull:
        return "DIERR_DEVICEFULL";
    case pfInputResult::MoreData:
        return "DIERR_MOREDATA";
    case pfInputResult::NotDownloaded:
        return "DIERR_NOTDOWNLOADED";
    case pfInputResult::HasEffects:
        return "DIERR_HASEFFECTS";
    case pfInputResult::NotExclusiveAcquired:
        return "DIERR_NOTEXCLUSIVEACQUIRED";
    case pfInputResult::IncompleteEffect:
        return "DIERR_INCOMPLETEEFFECT";
    case pfInputResult::NotBuffered:
        return "DIERR_NOTBUFFERED";
    case pfInputResult::EffectPlaying:
        return "DIERR_EFFECTPLAYING";
    case pfInputResult::Unplugged:
        return "DIERR_UNPLUGGED";
    case pfInputResult::ReportFull:
        return "DIERR_REPORTFULL";
    case pfInputResult::MapFileFail:
        return "DIERR_MAPFILEFAIL";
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
    case pfInputResult::Acquired:
        return "DIERR_ACQUIRED";
    case pfInputResult::AlreadyInitialized:
        return "DIERR_ALREADYINITIALIZED";
    // Takes every value not listed above, so the result is never null and can go straight into a
    // "%s".
    default:
        return "UNKNOWN ERROR CODE";
    }
}

bool qsError::Error(pfInputResult result, const char* context)
{
    qkString text;
    // A null context becomes empty text. Context "Acquire" with InputLost gives
    // "(Acquire)qsError::Error (DIERR_INPUTLOST) : ERROR".
    text.Sprintf("(%s)qsError::Error (%s) : ERROR", context != nullptr ? context : "", GetName(result));
    // The finished text goes in as an argument and not as the format, so a percent sign in the
    // context is not interpreted.
    qkREPORT(ErrorCode, "%s", text.c_str());
    return true;
}
