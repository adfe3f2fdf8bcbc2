// plTargetPath: confinement of the targets of a pack to the game's data folder.
#include "plTargetPath.h"

#include "pfDiskPath.h"
#include "qkString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// The components of a name, each '\' or '/' separated; a trailing separator ends the name without an empty
// component ("buildings\" names the folder buildings).
bool ComponentsInside(const char* text, bool allowEmpty)
{
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/'))
        --length;
    if (length == 0)
        return allowEmpty && text[0] == 0;
    if (text[0] == '\\' || text[0] == '/')
        return false;
    size_t start = 0;
    for (size_t at = 0; at <= length; ++at)
    {
        if (at < length && text[at] != '\\' && text[at] != '/')
        {
            if (text[at] == ':')
                return false;
            continue;
        }
        const size_t size = at - start;
        if (size == 0 || (size == 2 && text[start] == '.' && text[start + 1] == '.'))
            return false;
        start = at + 1;
    }
    return true;
}

// The real path of a disk path whose entry exists (links resolved); empty when it cannot be had.
std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

// Whether the disk path, through every link on its way, stays inside the real root: the deepest part of it
// that exists (the entry itself when it exists, even as a dangling link) is resolved and compared.
bool StaysInside(const std::string& diskPath, const std::string& realRoot)
{
    std::string existing = diskPath;
    struct stat info;
    while (!existing.empty() && lstat(existing.c_str(), &info) != 0)
    {
        const size_t slash = existing.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        existing.resize(slash);
    }
    const std::string real = RealPath(existing);
    if (real.empty())
        return false;
    return real == realRoot || (real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
                                (realRoot.back() == '/' || real[realRoot.size()] == '/'));
}

} // namespace

bool plTargetPath::IsInsideName(const qkString& name, bool allowEmpty)
{
    return ComponentsInside(name.c_str(), allowEmpty);
}

bool plTargetPath::Confine(const qkString& dataFolder, const qkString& path, const qkString* element, bool allowEmpty,
                           qkString& out)
{
    qkString folder = path;
    folder.MakeLower();
    qkString name = folder;
    bool inside = ComponentsInside(folder.c_str(), true);
    if (element != nullptr)
    {
        // An element is one more name below the folder: it must name something, inside it.
        inside = inside && ComponentsInside(element->c_str(), false);
        while (name.GetLength() > 0 && (name[name.GetLength() - 1] == '\\' || name[name.GetLength() - 1] == '/'))
            name.Remove(name.GetLength() - 1, 1);
        if (!name.IsEmpty())
            name.Append("\\");
        name.Append(*element);
    }
    inside = inside && ComponentsInside(name.c_str(), allowEmpty);

    qkString joined = dataFolder;
    if (!name.IsEmpty())
    {
        joined.Append("\\");
        joined.Append(name);
    }
    out = joined;
    if (!inside)
        return false;
    const std::string realRoot = RealPath(pfDiskPath(dataFolder.c_str()));
    if (realRoot.empty())
        return false;
    const std::string disk = pfDiskPath(joined.c_str());
    if (!StaysInside(disk, realRoot))
        return false;
    out.Assign(disk.c_str());
    return true;
}
