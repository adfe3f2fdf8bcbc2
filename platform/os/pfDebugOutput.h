// pfDebugOutput: the debugger output channel, written to the error output when the setting asks for it.
#pragma once

// Sends one text to the debugger output. The text goes to the error output when the setting
// VH_DEBUG_OUTPUT is "1" and nowhere otherwise, unless a test has forced the channel on or off or has set
// a sink, which then receives the text in place of the error output.
void pfDebugOutput(const char* text);

// Whether the channel is open: follows VH_DEBUG_OUTPUT unless forced.
enum class pfDebugOutputMode
{
    FromSetting,
    ForcedOn,
    ForcedOff,
};

// Receives every text that the open channel sends, in place of the error output.
typedef void (*pfDebugOutputSink)(const char* text, void* user);

// For tests: forces the channel on or off (FromSetting restores the normal behaviour); returns the
// previous mode.
pfDebugOutputMode pfSetDebugOutputMode(pfDebugOutputMode mode);
// For tests: captures the channel's texts (null restores the error output); returns the previous sink.
pfDebugOutputSink pfSetDebugOutputSink(pfDebugOutputSink sink, void* user = nullptr);
// Whether a text sent now would go out.
bool pfIsDebugOutputOn();
