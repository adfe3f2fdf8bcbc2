// qkPath: the file-name functions, written once for both character widths.
#include "qkPath.h"

#include "qkString.h"
#include "qkUniString.h"

#include "pfFile.h"
#include "pfShellPath.h"
#include "pfWideName.h"

#include <string>

namespace {

// Lets each helper below be one template: the 8-bit functions work on std::string and the 16-bit
// ones on std::u16string.
template <class C> using Text = std::basic_string<C>;

// Takes the length from GetLength, so the work is done on a private copy that can be changed
// freely before Store writes it back.
template <class S> Text<typename S::CharType> ToText(const S& s)
{
    return Text<typename S::CharType>(s.c_str(), s.GetLength());
}

// Hands over a bare pointer, so the stored name ends at the first zero character. Callers compute
// the whole result first, which is why out may be the same string as the input path.
template <class S> void Store(S& out, const Text<typename S::CharType>& text)
{
    out.Assign(text.c_str());
}

template <class C> bool IsPathSeparator(C c)
{
    return c == static_cast<C>('/') || c == static_cast<C>('\\');
}

// Index of the last separator, or npos.
template <class C> size_t LastSeparator(const Text<C>& path)
{
    // The counter stays one above the index it tests, so the unsigned value can stop at 0 instead
    // of wrapping; an empty path goes straight to npos.
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return i - 1;
    return Text<C>::npos;
}

// Index of the last '.' behind the last separator, or npos.
template <class C> size_t ExtensionDot(const Text<C>& path)
{
    const size_t separator = LastSeparator(path);
    // Searching only behind the separator keeps a dot in a folder name from counting: in "a.b\c"
    // the separator is at 3, start is 4, and no extension is found.
    const size_t start = separator == Text<C>::npos ? 0 : separator + 1;
    for (size_t i = path.size(); i > start; --i)
        if (path[i - 1] == static_cast<C>('.'))
            return i - 1;
    return Text<C>::npos;
}

template <class C> Text<C> Directory(const Text<C>& path)
{
    const size_t separator = LastSeparator(path);
    if (separator == Text<C>::npos)
        return Text<C>(1, static_cast<C>('.'));
    // The separator itself is dropped, so "C:\x" gives "C:" and "a\b\" gives "a\b".
    return path.substr(0, separator);
}

template <class C> Text<C> FileName(const Text<C>& path)
{
    const size_t separator = LastSeparator(path);
    return separator == Text<C>::npos ? path : path.substr(separator + 1);
}

template <class C> Text<C> FileTitle(const Text<C>& path)
{
    const size_t separator = LastSeparator(path);
    const size_t start = separator == Text<C>::npos ? 0 : separator + 1;
    const size_t dot = ExtensionDot(path);
    // For "a\b.c.d" start is 2 and the last dot is at 5, so three characters remain: "b.c". A name
    // such as ".x" has an empty title.
    return dot == Text<C>::npos ? path.substr(start) : path.substr(start, dot - start);
}

template <class C> Text<C> Extension(const Text<C>& path)
{
    const size_t dot = ExtensionDot(path);
    // A dot at the very end makes dot + 1 equal to the size, which substr accepts: "a." gives an
    // empty extension, just like "a".
    return dot == Text<C>::npos ? Text<C>() : path.substr(dot + 1);
}

template <class C> void Lower(Text<C>& path)
{
    // Only A to Z change. Bytes of UTF-8 sequences and other letters stay as they are, so the
    // result doesn't depend on the locale.
    for (C& c : path)
        if (c >= static_cast<C>('A') && c <= static_cast<C>('Z'))
            c = static_cast<C>(c - 'A' + 'a');
}

template <class C> void Normalize(Text<C>& path)
{
    Lower(path);
    for (C& c : path)
        if (c == static_cast<C>('/'))
            c = static_cast<C>('\\');
}

template <class C> bool IsAbsolutePath(const Text<C>& path)
{
    // The colon is tested before the separator: "C:x" counts as absolute, while "C:" alone is too
    // short and has no leading separator, so it doesn't.
    if (path.size() > 2 && path[1] == static_cast<C>(':'))
        return true;
    return !path.empty() && IsPathSeparator(path[0]);
}

// The shell helpers take 8-bit text; 16-bit names pass through UTF-8.
std::string ToShell(const std::string& text)
{
    return text;
}
// The overloads on the character width let Canonicalize stay one template.
std::string ToShell(const std::u16string& text)
{
    return pfWideToUtf8(text.c_str());
}
void FromShell(std::string& out, const std::string& text)
{
    out = text;
}
void FromShell(std::u16string& out, const std::string& text)
{
    out = pfUtf8ToWide(text.c_str());
}

template <class C> void Canonicalize(Text<C>& path)
{
    // A relative path leaves here untouched, with its ".." parts and its '/' separators still in
    // place.
    if (!IsAbsolutePath(path))
        return;
    FromShell(path, pfPathCanonicalize(ToShell(path)));
}

template <class C> void AddTrailingBackslash(Text<C>& path)
{
    Normalize(path);
    // Normalize has already turned '/' into '\', so one comparison is enough: "A/" becomes "a\",
    // not "a\\". An empty path becomes "\".
    if (path.empty() || path.back() != static_cast<C>('\\'))
        path += static_cast<C>('\\');
}

// Cuts the path into four adjoining pieces, so drive, folder, name and extension joined in that
// order give the path again. "C:\a\b.txt" has start 2, separator 4 and dot 6, giving "C:", "\a\",
// "b" and ".txt".
template <class C>
void SplitPath(Text<C>& drive, Text<C>& folder, Text<C>& name, Text<C>& extension, const Text<C>& path)
{
    size_t start = 0;
    drive.clear();
    if (path.size() >= 2 && path[1] == static_cast<C>(':'))
    {
        drive = path.substr(0, 2);
        start = 2;
    }
    const size_t separator = LastSeparator(path);
    // A separator or dot inside the first two characters belongs to the drive; without the
    // comparison with start, the folder's length would go below zero and wrap.
    const size_t nameStart = (separator == Text<C>::npos || separator < start) ? start : separator + 1;
    folder = path.substr(start, nameStart - start);
    const size_t dot = ExtensionDot(path);
    // The dot is kept in the extension here, unlike in Extension, and without a dot the name runs
    // to the end and the extension is empty.
    const size_t nameEnd = (dot == Text<C>::npos || dot < nameStart) ? path.size() : dot;
    name = path.substr(nameStart, nameEnd - nameStart);
    extension = path.substr(nameEnd);
}

// Written by qkPushCurrentDir and read by qkRestoreCurrentDir. Restoring doesn't clear it, so a
// second restore goes to the same folder.
qkUniString s_SavedCurrentDir;

// Expects 0 to 15. The letters must be upper case because HexValue reads no others.
char16_t HexDigit(uint32_t value)
{
    return static_cast<char16_t>(value < 10 ? '0' + value : 'A' + (value - 10));
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case a to f are refused too, so an encoded name must not pass through qkNormalizePath
    // before it is decoded: a group such as "00e9" would end it.
    return -1;
}

// Keeps the low byte only, so characters above 0x00FF are not recoverable: 0x0141 becomes 0x41.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c & 0xFF);
    return out;
}

std::u16string Widen(const std::string& text)
{
    std::u16string out;
    // Going through unsigned char prevents sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

} // namespace

void qkGetDirectory(qkString& out, const qkString& path)
{
    Store(out, Directory(ToText(path)));
}

void qkGetFileName(qkString& out, const qkString& path)
{
    Store(out, FileName(ToText(path)));
}

void qkGetFileTitle(qkString& out, const qkString& path)
{
    Store(out, FileTitle(ToText(path)));
}

void qkGetExtension(qkString& out, const qkString& path)
{
    Store(out, Extension(ToText(path)));
}

void qkRemoveExtension(qkString& out, const qkString& path)
{
    const std::string text = ToText(path);
    const size_t dot = ExtensionDot(text);
    Store(out, dot == std::string::npos ? text : text.substr(0, dot));
}

void qkReplaceExtension(qkString& path, const qkString& extension)
{
    std::string text = ToText(path);
    const size_t dot = ExtensionDot(text);
    if (dot != std::string::npos)
        text.resize(dot);
    // The dot is added here whatever the extension holds, so pass "txt" and not ".txt". An empty
    // extension turns "a.b" into "a.".
    text += '.';
    text += extension.c_str();
    Store(path, text);
}

void qkNormalizePath(qkString& path)
{
    std::string text = ToText(path);
    Normalize(text);
    Store(path, text);
}

void qkCanonicalizePath(qkString& path)
{
    std::string text = ToText(path);
    Canonicalize(text);
    Store(path, text);
}

void qkNormalizeFull(qkString& path)
{
    std::string text = ToText(path);
    Normalize(text);
    Canonicalize(text);
    // The second lowering makes the result lower case whatever letters pfPathCanonicalize returns.
    Lower(text);
    Store(path, text);
}

void qkNormalizeFull(qkString& out, const qkString& path)
{
    std::string text = ToText(path);
    Normalize(text);
    Canonicalize(text);
    Lower(text);
    Store(out, text);
}

void qkAddTrailingBackslash(qkString& path)
{
    std::string text = ToText(path);
    AddTrailingBackslash(text);
    Store(path, text);
}

void qkPathAppend(qkString& path, const qkString& more)
{
    if (more.IsEmpty())
        return;
    const std::string first = ToText(path);
    std::string joined = pfPathAppend(first, more.c_str());
    // The canonical form keeps a leading ".." of a relative path; should it ever resolve it away, the
    // caller's climb out of the current folder is put back.
    const bool climbs = first.size() > 2 && first[0] == '.' && first[1] == '.';
    // If the join came back as "b" or "\b", both would become "..\b"; an empty one becomes "..".
    // The separator test avoids doubling the '\'.
    if (climbs && !(joined.size() >= 2 && joined[0] == '.' && joined[1] == '.'))
        joined = joined.empty() || IsPathSeparator(joined[0]) ? ".." + joined : "..\\" + joined;
    Store(path, joined);
}

void qkCommonPrefix(qkString& out, const qkString& a, const qkString& b)
{
    // out is not cleared here, so it keeps its earlier content.
    if (a.IsEmpty() || b.IsEmpty())
        return;
    Store(out, pfPathCommonPrefix(a.c_str(), b.c_str()));
}

void qkRelativePath(qkString& out, const qkString& from, const qkString& to)
{
    if (from.IsEmpty() || to.IsEmpty())
        return;
    pfFileInfo info;
    // info is read only after a successful query, so the second test never sees what the first one
    // left there.
    const bool fromIsFolder = pfGetFileInfo(from.c_str(), &info) && info.m_IsFolder;
    const bool toIsFolder = pfGetFileInfo(to.c_str(), &info) && info.m_IsFolder;
    std::string result;
    // When no relative path can be made, out keeps its earlier content.
    if (pfPathRelativePathTo(result, from.c_str(), fromIsFolder, to.c_str(), toIsFolder))
        Store(out, result);
}

void qkSplitPath(qkString& drive, qkString& folder, qkString& name, qkString& extension, const qkString& path)
{
    // The four outputs are left as they were, not emptied.
    if (path.IsEmpty())
        return;
    std::string d, f, n, e;
    SplitPath(d, f, n, e, ToText(path));
    Store(drive, d);
    Store(folder, f);
    Store(name, n);
    Store(extension, e);
}

bool qkFullPath(qkString& path)
{
    std::string text = ToText(path);
    if (!IsAbsolutePath(text))
    {
        // Only a relative path needs the current folder, so an absolute one can't fail here. On
        // failure the path is unchanged.
        const std::string current = pfGetCurrentFolder();
        if (current.empty())
            return false;
        text = current + "/" + text;
    }
    Store(path, pfPathCanonicalize(text));
    return true;
}

void qkGetCurrentDir(qkString& out)
{
    Store(out, pfGetCurrentFolder());
}

bool qkChangeDir(const qkString& path)
{
    return pfSetCurrentFolder(path.c_str());
}

bool qkPushCurrentDir(const qkUniString& path)
{
    // Must come before the change, or the slot would hold the new folder.
    qkGetCurrentDirW(s_SavedCurrentDir);
    qkChangeDirW(path);
    return true;
}

bool qkRestoreCurrentDir()
{
    qkChangeDirW(s_SavedCurrentDir);
    return true;
}

namespace {

// The readable part takes each character's low byte when it may stand in a file name and lies below 0x7F
// (so that the name stays valid UTF-8), else '_'; the hexadecimal part keeps the character's code, a refused
// low byte counting as '_' (005F).
std::string EncodeName(const std::u16string& name)
{
    // A name of n characters becomes 5n + 2 bytes: two underscores, n readable bytes and 4n
    // digits, so 3 characters take 17.
    std::string encoded = "_";
    for (char16_t c : name)
    {
        const uint32_t low = c & 0xFFu;
        encoded += low < 0x7Fu && qkIsFileNameChar(low) ? static_cast<char>(low) : '_';
    }
    encoded += '_';
    for (char16_t c : name)
    {
        const uint32_t code = qkIsFileNameChar(c & 0xFFu) ? c : static_cast<uint32_t>('_');
        // Highest digit first: 0x0041 is written as 0, 0, 4, 1, the order in which DecodeName
        // shifts them back in.
        for (int shift = 12; shift >= 0; shift -= 4)
            encoded += static_cast<char>(HexDigit((code >> shift) & 0xF));
    }
    return encoded;
}

std::u16string DecodeName(const std::string& name)
{
    // The readable part may hold underscores but the digits can't, so the last one marks where the
    // digits begin. Without any, the whole title is tried as digits.
    const size_t underscore = name.rfind('_');
    const std::string digits = underscore == std::string::npos ? name : name.substr(underscore + 1);
    // Whole groups of four valid digits only: a short or damaged group ends the name.
    std::u16string decoded;
    // "00410042" gives two characters, while "0041004" gives one because the last three digits
    // form no group.
    for (size_t i = 0; i + 4 <= digits.size(); i += 4)
    {
        uint32_t code = 0;
        bool valid = true;
        for (size_t k = 0; k < 4 && valid; ++k)
        {
            const int value = HexValue(digits[i + k]);
            valid = value >= 0;
            code = (code << 4) | static_cast<uint32_t>(value < 0 ? 0 : value);
        }
        // A zero code stops the loop as well, since the callers pass the result on as
        // zero-terminated text.
        if (!valid || code == 0)
            break;
        decoded += static_cast<char16_t>(code);
    }
    return decoded;
}

} // namespace

qkString qkEncodeWideFileName(const qkUniString& path)
{
    if (path.IsEmpty())
        return qkString("new file");
    std::u16string drive, folder, name, extension;
    SplitPath(drive, folder, name, extension, ToText(path));
    // Only the name goes through EncodeName; characters above 0x00FF in the folder or extension
    // lose their high byte and don't come back on decoding.
    return qkString((Narrow(drive) + Narrow(folder) + EncodeName(name) + Narrow(extension)).c_str());
}

qkString qkEncodeSaveFileName(const qkUniString& name)
{
    if (name.IsEmpty())
        return qkString("new file");
    return qkString(EncodeName(ToText(name)).c_str());
}

qkUniString qkDecodeSaveFileName(const qkString& title)
{
    if (title.IsEmpty())
        return qkUniString(u"new file");
    return qkUniString(DecodeName(ToText(title)).c_str());
}

qkUniString qkDecodeWideFileName(const qkString& path)
{
    if (path.IsEmpty())
        return qkUniString(u"new file");
    std::string drive, folder, name, extension;
    SplitPath(drive, folder, name, extension, ToText(path));
    // Splitting first keeps the extension away from the digits, and Widen reverses Narrow for
    // characters up to 0x00FF.
    return qkUniString((Widen(drive) + Widen(folder) + DecodeName(name) + Widen(extension)).c_str());
}

void qkGetFolderW(qkUniString& out, const qkUniString& path)
{
    Store(out, Directory(ToText(path)));
}

void qkGetFileNameW(qkUniString& out, const qkUniString& path)
{
    Store(out, FileName(ToText(path)));
}

void qkGetFileTitleW(qkUniString& out, const qkUniString& path)
{
    Store(out, FileTitle(ToText(path)));
}

void qkGetExtensionW(qkUniString& out, const qkUniString& path)
{
    Store(out, Extension(ToText(path)));
}

void qkNormalizePathW(qkUniString& path)
{
    std::u16string text = ToText(path);
    Normalize(text);
    Store(path, text);
}

void qkCanonicalizePathW(qkUniString& path)
{
    std::u16string text = ToText(path);
    Canonicalize(text);
    Store(path, text);
}

void qkAddTrailingBackslashW(qkUniString& path)
{
    std::u16string text = ToText(path);
    AddTrailingBackslash(text);
    Store(path, text);
}

void qkSplitPathW(qkUniString& drive, qkUniString& folder, qkUniString& name, qkUniString& extension,
                  const qkUniString& path)
{
    if (path.IsEmpty())
        return;
    std::u16string d, f, n, e;
    SplitPath(d, f, n, e, ToText(path));
    Store(drive, d);
    Store(folder, f);
    Store(name, n);
    Store(extension, e);
}

void qkGetCurrentDirW(qkUniString& out)
{
    // The folder name is converted as UTF-8, not byte by byte as Widen does, and qkChangeDirW
    // converts it back the same way.
    Store(out, pfUtf8ToWide(pfGetCurrentFolder().c_str()));
}

bool qkChangeDirW(const qkUniString& path)
{
    return pfSetCurrentFolder(pfWideToUtf8(path.c_str()).c_str());
}
