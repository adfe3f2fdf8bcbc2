// pfShellPath: the shell's path helpers (wildcard match, canonical form, join, common prefix, relative path).
#pragma once

#include <string>

// These work on names as the data and the code speak them: '\' and '/' are both separators, a leading "X:"
// is a drive and a leading separator makes a path absolute. Letters are compared without regard to case
// (ASCII letters only). None of them touches the disk and none cuts a path at any length. Texts are 8-bit
// (UTF-8 for the wide callers).

// True when the name matches the pattern: '*' matches any run of characters, '?' one character, and several
// patterns may be given separated by ';' (spaces after a ';' are ignored). "*.*" matches every name, also one
// without a dot. False when either is empty.
bool pfPathMatchSpec(const std::string& name, const std::string& pattern);

// The canonical form: separators become '\', doubled separators and "." components are removed and ".."
// removes the component before it. A ".." that has nothing before it is dropped in an absolute path and kept
// in a relative one ("a\..\..\b" gives "..\b"). A trailing separator is kept. An empty path stays empty.
std::string pfPathCanonicalize(const std::string& path);

// Appends '\' unless the path is empty or already ends in a separator.
std::string pfPathAddBackslash(const std::string& path);

// The canonical form of path joined to more with one '\'; the separators at the start of more are skipped.
// An empty more gives the canonical form of the path.
std::string pfPathAppend(const std::string& path, const std::string& more);

// The longest run of whole leading components that the two paths share, spelt as in the first path; a shared
// root alone gives the root ("C:\" or "\"). Empty when they share nothing.
std::string pfPathCommonPrefix(const std::string& a, const std::string& b);

// The relative path that leads from one path to another: a path marked as a file stands for the folder that
// holds it. The result climbs with ".." and descends with the remaining components of the target, separated by
// '\'; "." when both are the same folder. False when the two share no leading component (other drives, or one
// absolute and the other relative).
bool pfPathRelativePathTo(std::string& out, const std::string& from, bool fromIsFolder, const std::string& to,
                          bool toIsFolder);
