// pfDebugBreak: breaking into an attached debugger.
#pragma once

// True when a debugger (any tracer) is attached to the process.
bool pfIsDebuggerAttached();

// Stops in the attached debugger with a breakpoint trap. Without a debugger it does nothing: an
// unhandled trap would end the process, and a report that offers "debug" must never kill a run.
void pfDebugBreak();
