// pfShellPath: wildcard matching and the lexical path operations of the shell, written for both separators.
#include "pfShellPath.h"

#include <vector>

namespace {

// Leaves bytes outside 'A' to 'Z' as they are, so the bytes of a UTF-8 sequence are never altered
// and the locale plays no part.
char LowerShellAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // Equal lengths are required first, which also keeps b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerShellAscii(a[i]) != LowerShellAscii(b[i]))
            return false;
    return true;
}

// A path taken apart: its root ("X:", "X:\", "\" or nothing), its non-empty components with the offset just
// behind each in the original text, and whether a separator ended it.
struct Parsed
{
    std::string m_Root;
    std::vector<std::string> m_Components;
    // Parallel to m_Components as long as the path is unresolved; Resolve empties it, because its
    // offsets would no longer fit.
    std::vector<size_t> m_Ends;
    bool m_Trailing = false;
};

// "C:/a//b/" gives the root "C:\", the components "a" and "b", the ends 4 and 7, and a trailing
// separator. The root has '\' for either separator but keeps its length in the text.
Parsed ParseShellPath(const std::string& path)
{
    Parsed parsed;
    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
    {
        parsed.m_Root = path.substr(0, 2);
        pos = 2;
    }
    if (pos < path.size() && IsSeparator(path[pos]))
    {
        parsed.m_Root += '\\';
        ++pos;
    }
    while (pos < path.size())
    {
        size_t end = pos;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > pos)
        {
            parsed.m_Components.push_back(path.substr(pos, end - pos));
            parsed.m_Ends.push_back(end);
        }
        pos = end + 1;
    }
    // A bare root such as "C:\" does not count as trailing, since its separator is already part of
    // m_Root.
    parsed.m_Trailing = !path.empty() && IsSeparator(path.back()) && !parsed.m_Components.empty();
    return parsed;
}

// Resolves "." and ".." among the components; a ".." with nothing before it stays in a relative path.
void Resolve(Parsed& parsed)
{
    std::vector<std::string> kept;
    // A drive without a separator, as in "C:a", is still relative, so its leading ".." components
    // are kept.
    const bool absolute = !parsed.m_Root.empty() && parsed.m_Root.back() == '\\';
    for (const std::string& component : parsed.m_Components)
    {
        if (component == ".")
            continue;
        if (component == "..")
        {
            // A ".." that was kept cannot be cancelled by the next one, so "..\..\a" stays whole.
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(component);
            continue;
        }
        kept.push_back(component);
    }
    parsed.m_Components.swap(kept);
    parsed.m_Ends.clear();
}

std::string Join(const Parsed& parsed)
{
    std::string result = parsed.m_Root;
    for (size_t i = 0; i < parsed.m_Components.size(); ++i)
    {
        if (i > 0)
            result += '\\';
        result += parsed.m_Components[i];
    }
    // If no components are left, the root stands alone and gets no second separator.
    if (parsed.m_Trailing && !parsed.m_Components.empty())
        result += '\\';
    return result;
}

// Glob matching without regard to case, with backtracking to the last '*'.
bool MatchOne(const char* name, const char* nameEnd, const char* pattern, const char* patternEnd)
{
    const char* star = nullptr;
    const char* starName = nullptr;
    while (name < nameEnd)
    {
        // The '*' is tested before the literal comparison, so that a '*' in the name cannot use it
        // up as an ordinary character.
        if (pattern < patternEnd && *pattern == '*')
        {
            star = pattern++;
            starName = name;
        }
        else if (pattern < patternEnd && (*pattern == '?' || LowerShellAscii(*pattern) == LowerShellAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (star != nullptr)
        {
            // On a mismatch the last '*' takes one more character and matching resumes behind it.
            // For "aab" against "*ab", 'b' fails on the second 'a', the star then takes the first
            // 'a', and "ab" matches.
            pattern = star + 1;
            name = ++starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may only be stars, which match nothing.
    while (pattern < patternEnd && *pattern == '*')
        ++pattern;
    return pattern == patternEnd;
}

} // namespace

bool pfPathMatchSpec(const std::string& name, const std::string& pattern)
{
    if (name.empty() || pattern.empty())
        return false;
    size_t pos = 0;
    while (pos <= pattern.size())
    {
        while (pos < pattern.size() && pattern[pos] == ' ')
            ++pos;
        size_t end = pattern.find(';', pos);
        if (end == std::string::npos)
            end = pattern.size();
        const std::string one = pattern.substr(pos, end - pos);
        // "*.*" needs its own case, because MatchOne would insist on a dot in the name.
        if (one == "*.*" || one == "*")
            return true;
        if (!one.empty() && MatchOne(name.data(), name.data() + name.size(), one.data(), one.data() + one.size()))
            return true;
        // When no ';' was found, end is the pattern's size, so this moves pos past it and ends the
        // loop.
        pos = end + 1;
    }
    return false;
}

std::string pfPathCanonicalize(const std::string& path)
{
    if (path.empty())
        return path;
    Parsed parsed = ParseShellPath(path);
    Resolve(parsed);
    return Join(parsed);
}

std::string pfPathAddBackslash(const std::string& path)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + '\\';
}

std::string pfPathAppend(const std::string& path, const std::string& more)
{
    // Separators at the start of more do not make it absolute: "C:\a" with "\b" gives "C:\a\b". An
    // empty path gets no separator, so the result stays relative.
    size_t skip = 0;
    while (skip < more.size() && IsSeparator(more[skip]))
        ++skip;
    if (skip == more.size())
        return pfPathCanonicalize(path);
    std::string joined = path;
    if (!joined.empty() && !IsSeparator(joined.back()))
        joined += '\\';
    joined.append(more, skip, std::string::npos);
    return pfPathCanonicalize(joined);
}

// Compares the components as written, without resolving "." or "..", because the result is cut
// from the original text of a. "C:\Data\x" and "c:/data/y" share one component ending at offset 7,
// which gives "C:\Data".
std::string pfPathCommonPrefix(const std::string& a, const std::string& b)
{
    const Parsed first = ParseShellPath(a);
    const Parsed second = ParseShellPath(b);
    if (!EqualNoCase(first.m_Root, second.m_Root))
        return std::string();
    size_t shared = 0;
    while (shared < first.m_Components.size() && shared < second.m_Components.size() &&
           EqualNoCase(first.m_Components[shared], second.m_Components[shared]))
        ++shared;
    if (shared == 0)
    {
        // Only the root is shared: give it as the first path spells it.
        const size_t rootLength = first.m_Root.size();
        return a.substr(0, rootLength);
    }
    return a.substr(0, first.m_Ends[shared - 1]);
}

bool pfPathRelativePathTo(std::string& out, const std::string& from, bool fromIsFolder, const std::string& to,
                          bool toIsFolder)
{
    Parsed source = ParseShellPath(from);
    Parsed target = ParseShellPath(to);
    // A path with a trailing separator names a folder either way; a file stands for its folder.
    if (!fromIsFolder && !source.m_Trailing && !source.m_Components.empty())
        source.m_Components.pop_back();
    // Resolving comes after the file name is removed, while that name is still the last component
    // as written.
    Resolve(source);
    Resolve(target);
    if (!EqualNoCase(source.m_Root, target.m_Root))
        return false;
    // The name of a target file is never part of the shared folders.
    size_t limit = target.m_Components.size();
    // From the folder "C:\a" to a file "C:\a", the limit of 0 keeps the name unshared, and the
    // result is "..\a" rather than ".".
    if (!toIsFolder && !target.m_Trailing && limit > 0)
        --limit;
    size_t shared = 0;
    while (shared < source.m_Components.size() && shared < limit &&
           EqualNoCase(source.m_Components[shared], target.m_Components[shared]))
        ++shared;
    // Without a root there is no known common start to climb to. Paths with the same root go on
    // even when no component is shared.
    if (source.m_Root.empty() && shared == 0)
        return false;
    std::string result;
    // One ".." for each source folder below the shared part: from the file "C:\a\b\f.txt" to the
    // file "C:\a\c\g.txt", one component is shared and the result is "..\c\g.txt".
    for (size_t i = shared; i < source.m_Components.size(); ++i)
        result += result.empty() ? ".." : "\\..";
    for (size_t i = shared; i < target.m_Components.size(); ++i)
    {
        if (!result.empty())
            result += '\\';
        result += target.m_Components[i];
    }
    // The output is set only on success; the false returns above leave it untouched.
    out = result.empty() ? std::string(".") : result;
    return true;
}
