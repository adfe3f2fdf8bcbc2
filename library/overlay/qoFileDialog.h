// qoFileDialog: the open and save file dialogs with the program's filter list, and the one with the caller's.
#pragma once

#include <cstdint>

class qkString;

// The common open or save dialog titled "Open File" with the program's five filters (All, Images, Max Files,
// texts, macros); the kind selects one of them without regard to case ("" the first, "images", "Max",
// ".txt", ".ini"), and any other kind is added as a sixth filter of that pattern and selected. The folder's
// '/' become '\' ("." when none is given). True with the chosen path ('\' turned into '/'), or, for several
// files, the folder and then each file name, one a line; false, the path untouched, when cancelled.
// extraFlags: qoFILE_DIALOG_MULTIPLE asks for a multiple selection.
enum : uint32_t
{
    qoFILE_DIALOG_MULTIPLE = 0x200,
};
bool qoFileDialog(qkString& path, const char* kind, const char* folder, uint32_t extraFlags, bool save);
// qoFileDialog for opening, starting in ".", without extra flags.
bool qoOpenFileDialog(qkString& path, const char* kind);
// The dialog with the caller's title and filter list (pairs of a description and a pattern, each ended by a
// zero byte, the list by a second one, as the common dialog takes it; the first filter selected) and the
// initial file name; opening lets only an existing file be chosen, saving asks before one is overwritten.
// Every '\' of the chosen path becomes '/'.
bool qoFileDialogEx(const char* title, qkString& path, const char* filters, const char* folder, const char* fileName,
                    bool open);
