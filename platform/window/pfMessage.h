// pfMessage: the message queue of the window layer: posting, sending, peeking, translating, dispatching, quit.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// Appends a message for the window (null: a message for the thread, delivered to no window); false, last
// error set, for a handle that is no window.
bool pfPostMessage(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Calls the window's procedure at once; 0 for a handle that is no window.
intptr_t pfSendMessage(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Asks the queue to give pfWM_QUIT with the code once no posted message waits.
void pfPostQuitMessage(int32_t exitCode);
// Takes in what the platform has (SDL events in the SDL form), then gives the first posted message, else a
// pending pfWM_QUIT, else pfWM_PAINT for a window that needs painting; false when nothing waits. With
// remove false the message stays (a paint message is never removed: painting validates the window).
bool pfPeekMessage(pfMsg& msg, bool remove);
// Waits until a message arrives and takes it; false when it is pfWM_QUIT. The headless form never waits: with
// nothing to give it answers false with pfWM_NULL.
bool pfGetMessage(pfMsg& msg);
// A key-down of a key that types a control character (back space, tab, return, escape) posts pfWM_CHAR;
// characters come from text input (SDL's, or pfHeadlessText). True when a message was posted.
bool pfTranslateMessage(const pfMsg& msg);
// Calls the procedure of the message's window; 0 for a thread message or a destroyed window.
intptr_t pfDispatchMessage(const pfMsg& msg);
// The number of posted messages waiting.
uint32_t pfGetQueueLength();
// Whether the virtual key is down now (from the key messages the layer made), as the high bit of a 16-bit
// value.
int16_t pfGetKeyState(uint32_t virtualKey);
