// qkRunProcess: starting a program from a command line and waiting for it, and the command-line splitter.
#pragma once

#include <cstdint>

// Splits a command line into arguments by the Windows rules: spaces and tabs separate arguments. The first
// argument, the program name, is a file name: double quotes group (and are removed) and backslashes are
// literal. In the others double quotes group (and are removed); backslashes are literal except before a
// double quote, where 2n backslashes give n backslashes and the quote groups, and 2n+1 give n backslashes
// and a literal quote; inside quotes, two double quotes give one literal quote. buffer receives the
// arguments one after the other, each ended by a zero, and must hold strlen(commandLine) + 1 characters;
// args receives a pointer to each and a closing null and must hold strlen(commandLine) + 2 entries.
// Returns the argument count.
uint32_t qkSplitCommandLine(const char* commandLine, char* buffer, char** args);

// Starts the program named by the command line's first argument with the line's arguments, in
// workingFolder (null for the current folder), and waits up to waitMs milliseconds for it to end (0
// returns at once). The program starts from its argument list, without a shell, so no character of the
// line or of the folder can start anything else. The program name (when it names a folder) and the folder
// are names as the data speaks them and go through the disk-path mapping: backslashes become slashes and
// the case of each component is found on the disk. 0 when the program was started (a program still running after the
// wait is left to run), -1 after reporting "Cmd : ..." with the system's error number when it was not.
int32_t qkRunProcess(const char* commandLine, const char* workingFolder, uint32_t waitMs);
