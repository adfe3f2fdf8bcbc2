// qscProjectLines: the script paths a project file (*.spj) lists, as the development tools read them.
#pragma once

#include "qkVString.h"

// Reads the project's lines: one script path each, relative to the current folder, written with '\' as the
// editor writes them; carriage returns and trailing spaces are dropped, empty lines skipped, and each path
// comes back with '/' so that it names the file on this system. False when the file cannot be read.
bool qscReadProjectLines(const char* path, qkVString& files);
