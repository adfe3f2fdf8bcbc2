// cPresetFile: what the preset palettes share: their files' folder, base names and plain XML writing.
#pragma once

#include "qkString.h"

class qpProperty;

// The message a preset palette reports, with the path, when a file cannot be written.
extern const char* const cPresetFileSaveError;

// Makes the folder when it is missing (before a chooser opens on it).
void cPresetFileMakeFolder(const char* folder);
// The path cut at the first of the four suffixes it holds (in table order), else without its last five
// characters (the extension with its dot).
qkString cPresetFileBaseName(const qkString& path, const char* const suffixes[4]);
// The path's file name without its folder.
qkString cPresetFileName(const qkString& path);
// Writes the instance's properties below the root as a plain XML document (element names and values) to the
// path; a file that exists and may not be written is refused. A failure is reported with the path; false.
bool cPresetFileWrite(qpProperty* root, void* instance, const qkString& path);
