// qkPath: the file-name functions of the library: parts of names, normal and canonical forms, joins, the
// current folder and the encoding of 16-bit names in 8-bit ones, for 8-bit and 16-bit names.
#pragma once

#include "qkForward.h"

// In every name '/' and '\' are both separators, and the last separator is whichever of the last '/' and the
// last '\' comes later. Results go into an out argument. No function cuts a name at any length. The name
// functions never touch the disk, except the current-folder functions, qkFullPath and qkRelativePath.

// The characters before the last separator; "." when there is none; empty when the only separator is the
// first character.
void qkGetDirectory(qkString& out, const qkString& path);
// The characters after the last separator; the whole path when there is none.
void qkGetFileName(qkString& out, const qkString& path);
// The characters between the last separator and the last '.' that follows it (up to the end without one).
void qkGetFileTitle(qkString& out, const qkString& path);
// The characters after the last '.' that follows the last separator; empty without one.
void qkGetExtension(qkString& out, const qkString& path);
// The characters before that '.'; the whole path without one.
void qkRemoveExtension(qkString& out, const qkString& path);
// qkRemoveExtension, then "." and the extension appended, in place.
void qkReplaceExtension(qkString& path, const qkString& extension);

// In place: lower-cased, every '/' turned into '\'. The normal form is for names that are compared or used
// as keys; the disk is always handed the name as given, whose case the disk keeps.
void qkNormalizePath(qkString& path);
// In place, only for an absolute path (one whose second character is ':' and that is longer than 2
// characters, or one that begins with a separator): '/' turned into '\' and the canonical form (".", ".."
// and doubled separators resolved).
void qkCanonicalizePath(qkString& path);
// qkNormalizePath, qkCanonicalizePath and lower case, in place or into another string.
void qkNormalizeFull(qkString& path);
void qkNormalizeFull(qkString& out, const qkString& path);
// qkNormalizePath, then a '\' appended unless one ends the path.
void qkAddTrailingBackslash(qkString& path);
// Nothing when more is empty; else the two joined with one '\' in canonical form. A first path that began
// with ".." (and was longer than 2 characters) keeps its leading "..".
void qkPathAppend(qkString& path, const qkString& more);
// The common leading folders of two paths; nothing when either is empty.
void qkCommonPrefix(qkString& out, const qkString& a, const qkString& b);
// The relative path from one path to another, each taken as a folder when it is an existing folder on the
// disk and as a file otherwise; nothing when either is empty or they share no leading folder.
void qkRelativePath(qkString& out, const qkString& from, const qkString& to);
// The drive ("X:"), the folder with its trailing separator, the name, and the extension with its '.'.
// Nothing for an empty path.
void qkSplitPath(qkString& drive, qkString& folder, qkString& name, qkString& extension, const qkString& path);
// The absolute path (from the current folder, "." and ".." resolved) replaces the path; false when the
// current folder cannot be read.
bool qkFullPath(qkString& path);

// The current folder as the disk names it.
void qkGetCurrentDir(qkString& out);
bool qkChangeDir(const qkString& path);
// Saves the current folder in the library's one saved slot (a second push loses the first) and changes to
// the path; always true.
bool qkPushCurrentDir(const qkUniString& path);
// Changes back to the saved folder; always true.
bool qkRestoreCurrentDir();

// A 16-bit name stored in an 8-bit one: the name of n characters becomes '_', a readable byte per character,
// '_' and four upper-case hexadecimal digits per character; drive, folder and extension are narrowed. An
// empty path gives "new file". qkDecodeWideFileName reads the hexadecimal part back.
qkString qkEncodeWideFileName(const qkUniString& path);
qkUniString qkDecodeWideFileName(const qkString& path);
// A typed save name encoded whole as one file title (no part of it is taken as a folder or an extension):
// "new file" for an empty name. The title never holds a separator or a NUL and never is "." or "..".
qkString qkEncodeSaveFileName(const qkUniString& name);
// The name a save's file title shows: its hexadecimal part read back ("new file" for an empty title; a title
// without hexadecimal part, as "new file" itself, shows as the empty name).
qkUniString qkDecodeSaveFileName(const qkString& title);

// The 16-bit forms behave as the 8-bit ones.
void qkGetFolderW(qkUniString& out, const qkUniString& path);
void qkGetFileNameW(qkUniString& out, const qkUniString& path);
void qkGetFileTitleW(qkUniString& out, const qkUniString& path);
void qkGetExtensionW(qkUniString& out, const qkUniString& path);
void qkNormalizePathW(qkUniString& path);
void qkCanonicalizePathW(qkUniString& path);
void qkAddTrailingBackslashW(qkUniString& path);
void qkSplitPathW(qkUniString& drive, qkUniString& folder, qkUniString& name, qkUniString& extension,
                  const qkUniString& path);
void qkGetCurrentDirW(qkUniString& out);
bool qkChangeDirW(const qkUniString& path);
