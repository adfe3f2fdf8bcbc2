// fwkConsoleText: the console's hold on the error messages and the text utilities it shares.
#pragma once

#include "qkErrorInfo.h"
#include "qkInstruction.h"
#include "qkString.h"

#include <cstdint>

// The error codes whose messages the in-game console takes over while it runs, with their labels.
struct fwkConsoleErrorCode
{
    uint32_t m_Code;
    const char* m_Label;
};
const fwkConsoleErrorCode* fwkGetConsoleErrorCodes(uint32_t& count);

// Saves the default error handler and the handler of every console code, then routes them to the console's
// handler (the console's Ignite).
void fwkConsoleTakeOverErrors(qkErrorHandler consoleHandler);
// Gives every console code its saved handler back with its label, and the default handler (its Shutdown).
void fwkConsoleGiveBackErrors();
// While the console holds the messages: the handler the message's code had before the takeover (the default
// one for a code of its own), so that what the console shows still reaches the log; its answer, true without
// one.
bool fwkConsolePassOn(const qkErrorInfo& info);

// Appends a double quote, the text and a double quote; returns the string.
qkString& AppendQuoted(qkString& string, const char* text);
// From the cursor: true with the cursor on the first space, tab, line feed or carriage return; false at the
// terminating zero, or when the buffer has no text or the cursor is at or past its end.
bool ScanToSeparator(const qkString& buffer, uint32_t& cursor);
// Registers a console instruction under its lower-cased name (at most 31 characters), no parameter limits.
void RegisterInstruction(const char* name, qkInstructionFunction function);
