// ChooseFile: the open and save file choosers that several palettes share, with the filter's default extension.
#pragma once

#include "qkString.h"

class pfDesktopWindow;

// The filter is pairs of description and pattern separated by '|' ("Weather files (*.wthr)|*.wthr|"); the
// first pair is selected. True, with the chosen path in the out string, when the user confirms; a name typed
// without an extension gets the extension of the filter's first pattern.
bool ChooseFileToOpen(pfDesktopWindow* owner, const char* filter, const char* folder, qkString& path);
bool ChooseFileToSave(pfDesktopWindow* owner, const char* filter, const char* folder, qkString& path);
// The extension of the filter's first pattern, without its dot ("wthr" for "...|*.wthr|"); empty when none.
qkString ChooseFileDefaultExtension(const char* filter);
