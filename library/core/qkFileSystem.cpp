// qkFileSystem: existence, sizes, times, copies, folders and listings over the disk, the search folders and
// the mounted archives.
#include "qkFileSystem.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "pfFileTime.h"
#include "pfFind.h"
#include "pfShellPath.h"
#include "pfWideName.h"
#include "qkCString.h"
#include "qkDateTime.h"
#include "qkGlobals.h"
#include "qkMountedArchiveLookup.h"
#include "qkPath.h"
#include "qkVString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

qkMountedArchiveLookup s_ArchiveLookup;
bool s_HasArchiveLookup = false;

const qkMountedArchiveLookup* Archives()
{
    return s_HasArchiveLookup ? &s_ArchiveLookup : nullptr;
}

bool ArchivesContain(const qkString& name)
{
    const qkMountedArchiveLookup* archives = Archives();
    return archives != nullptr && archives->m_Contains != nullptr && archives->m_Contains(name);
}

bool IsAbsolute(const std::string& path)
{
    if (path.size() > 2 && path[1] == ':')
        return true;
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

bool OnDisk(const std::string& name)
{
    return !name.empty() && pfDiskPathExists(name.c_str());
}

// The names a UTF-8 name is looked for under: itself, then for a relative name each search folder + "/" +
// name. The 16-bit callers read the 8-bit search folders as the UTF-8 the disk uses.
std::vector<std::string> Candidates(const std::string& path)
{
    std::vector<std::string> candidates(1, path);
    if (!IsAbsolute(path))
        for (const qkString& folder : qkGetSearchFolders())
            candidates.push_back(std::string(folder.c_str()) + "/" + path);
    return candidates;
}

// The index of the first candidate on the disk (the count when none), asked in one lookup.
size_t FirstOnDisk(const std::vector<std::string>& candidates, std::string* diskPath)
{
    std::vector<const char*> names;
    names.reserve(candidates.size());
    for (const std::string& candidate : candidates)
        names.push_back(candidate.c_str());
    return pfDiskPathFindFirst(names.data(), names.size(), diskPath);
}

// Whether the resolution of a UTF-8 name ends on the disk, asked in one lookup: some candidate is on the disk
// and, for the 8-bit callers, no earlier one is in the archives (the resolution would stop there).
bool ResolvesOnDisk(const std::string& path, bool archives)
{
    if (path.empty())
        return false;
    const std::vector<std::string> candidates = Candidates(path);
    const size_t onDisk = FirstOnDisk(candidates, nullptr);
    if (onDisk >= candidates.size())
        return false;
    if (archives && Archives() != nullptr)
        for (size_t i = 0; i < onDisk; ++i)
            if (ArchivesContain(qkString(candidates[i].c_str())))
                return false;
    return true;
}

// The resolution of a UTF-8 name: as given, else through the search folders; the archives count as a place
// where a name exists for the 8-bit callers.
std::string Resolve(const std::string& path, bool archives)
{
    if (path.empty())
        return path;
    const std::vector<std::string> candidates = Candidates(path);
    const size_t onDisk = FirstOnDisk(candidates, nullptr);
    if (archives && Archives() != nullptr)
    {
        // A name in the archives wins over a later candidate on the disk.
        const size_t end = onDisk < candidates.size() ? onDisk : candidates.size();
        for (size_t i = 0; i < end; ++i)
            if (ArchivesContain(qkString(candidates[i].c_str())))
                return candidates[i];
    }
    return onDisk < candidates.size() ? candidates[onDisk] : path;
}

std::string Utf8(const qkUniString& text)
{
    return pfWideToUtf8(text.c_str());
}

qkUniString Wide(const std::string& text)
{
    return qkUniString(pfUtf8ToWide(text.c_str()).c_str());
}

void TimeOf(qkDateTime& out, const std::string& resolved, bool utc)
{
    pfFileInfo info;
    pfCalendarTime time;
    if (pfGetFileInfo(resolved.c_str(), &info) &&
        (utc ? pfFileTimeToUtc(info.m_LastWrite, &time) : pfFileTimeToLocal(info.m_LastWrite, &time)))
        out.Set(time.m_Year, time.m_Month, time.m_Day, time.m_Hour, time.m_Minute, time.m_Second);
    else
        out.Clear();
}

bool IsFolder(const std::string& resolved)
{
    pfFileInfo info;
    return pfGetFileInfo(resolved.c_str(), &info) && info.m_IsFolder;
}

bool CopyForced(const std::string& target, const std::string& source)
{
    if (pfCopyFile(source.c_str(), target.c_str(), false))
        return true;
    pfFileInfo info;
    if (!pfGetFileInfo(target.c_str(), &info) || !info.m_IsReadOnly)
        return false;
    return pfSetReadOnly(target.c_str(), false) && pfCopyFile(source.c_str(), target.c_str(), false);
}

int SetWritable(const std::string& path, bool writable)
{
    return pfSetReadOnly(path.c_str(), !writable) ? 0 : -1;
}

bool MakeDirectory(const std::string& path)
{
    pfFileInfo info;
    if (pfGetFileInfo(path.c_str(), &info))
        return info.m_IsFolder;
    // The canonical form, with the case kept: the folder is created as it is named.
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    if (IsAbsolute(name))
        name = pfPathCanonicalize(name);
    return pfCreateFolder(name.c_str());
}

// The normal form of a folder with a trailing backslash, as the listings spell it.
std::string ListingPrefix(const std::string& folder)
{
    std::string prefix = folder;
    for (char& c : prefix)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : (c == '/' ? '\\' : c);
    if (prefix.empty() || prefix.back() != '\\')
        prefix += '\\';
    return prefix;
}

// Appends the matching entries of one folder, and of its subfolders when recursive.
void ListDisk(std::vector<std::string>& out, const std::string& folder, const std::string& pattern, bool recursive,
              bool foldersOnly)
{
    const std::string prefix = ListingPrefix(folder);
    std::vector<std::string> subfolders;
    pfFind find;
    for (bool found = find.First((folder + "\\*.*").c_str()); found; found = find.Next())
    {
        const std::string full = prefix + find.GetName();
        if (pfPathMatchSpec(find.GetName(), pattern) && (!foldersOnly || find.IsFolder()))
            out.push_back(full);
        // Links are not followed, so that a link to a parent folder cannot make the walk endless.
        if (recursive && find.IsFolder() && !find.IsLink())
            subfolders.push_back(full);
    }
    find.Close();
    for (const std::string& subfolder : subfolders)
        ListDisk(out, subfolder, pattern, recursive, foldersOnly);
}

bool LessNames(const qkString& a, const qkString& b)
{
    if (a < b)
        return true;
    if (b < a)
        return false;
    // Names equal without regard to case keep a fixed order, so that the same one survives the removal.
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

bool LessWideNames(const qkUniString& a, const qkUniString& b)
{
    const int order = qkWcsICmp(a.c_str(), b.c_str());
    if (order != 0)
        return order < 0;
    return std::u16string_view(a.c_str()) < std::u16string_view(b.c_str());
}

} // namespace

void qkSetMountedArchiveLookup(const qkMountedArchiveLookup* lookup)
{
    s_HasArchiveLookup = lookup != nullptr;
    s_ArchiveLookup = lookup != nullptr ? *lookup : qkMountedArchiveLookup();
}

const qkMountedArchiveLookup* qkGetMountedArchiveLookup()
{
    return Archives();
}

qkVString& qkGetSearchFolders()
{
    return qkGlobals::GetDataPaths();
}

void qkResolvePath(qkString& out, const qkString& path)
{
    out.Assign(Resolve(path.c_str(), true).c_str());
}

bool qkResolveDiskPath(qkString& diskPath, const qkString& path)
{
    if (path.IsEmpty())
    {
        diskPath.Assign("");
        return false;
    }
    const std::vector<std::string> candidates = Candidates(path.c_str());
    std::string disk;
    const bool found = FirstOnDisk(candidates, &disk) < candidates.size();
    diskPath.Assign(disk.c_str());
    return found;
}

bool qkPathExists(const qkString& path, bool search)
{
    return search ? ResolvesOnDisk(path.c_str(), true) : OnDisk(path.c_str());
}

bool qkFileExists(const qkString& path, bool search)
{
    if (path.IsEmpty())
        return false;
    return qkPathExists(path, search) || ArchivesContain(path);
}

bool qkIsDirectoryPath(const qkString& path)
{
    return IsFolder(Resolve(path.c_str(), true));
}

bool qkIsPathWritable(const qkString& path)
{
    return pfIsWritable(Resolve(path.c_str(), true).c_str());
}

uint32_t qkGetFileSize(const qkString& path)
{
    const qkMountedArchiveLookup* archives = Archives();
    if (archives != nullptr && archives->m_GetSize != nullptr && ArchivesContain(path))
        return archives->m_GetSize(path);
    pfFileInfo info;
    if (!pfGetFileInfo(Resolve(path.c_str(), true).c_str(), &info) || info.m_IsFolder)
        return 0;
    return info.m_Size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(info.m_Size);
}

void qkGetFileTime(qkDateTime& out, const qkString& path, bool utc)
{
    const qkMountedArchiveLookup* archives = Archives();
    if (archives != nullptr && archives->m_GetFileTime != nullptr && ArchivesContain(path))
    {
        if (!archives->m_GetFileTime(path, out))
            out.Clear();
        return;
    }
    TimeOf(out, Resolve(path.c_str(), true), utc);
}

void qkGetFileTime(qkDateTime& out, const qkString& path)
{
    qkGetFileTime(out, path, false);
}

bool qkCopyFileForced(const qkString& target, const qkString& source)
{
    return CopyForced(target.c_str(), source.c_str());
}

int qkSetFileWritable(const qkString& path, bool writable)
{
    return SetWritable(path.c_str(), writable);
}

bool qkRemoveFile(const qkString& path)
{
    return pfDeleteFile(path.c_str());
}

bool qkRemoveFileByCopy(const qkString& path)
{
    const qkString name = path;
    return pfDeleteFile(name.c_str());
}

bool qkMakeDirectory(const qkString& path)
{
    return MakeDirectory(path.c_str());
}

bool qkMatchSpec(const qkString& name, const qkString& pattern)
{
    return pfPathMatchSpec(name.c_str(), pattern.c_str());
}

void qkListFiles(qkVString& list, const qkString& folder, const qkString& pattern, bool recursive, bool sort,
                 bool foldersOnly)
{
    // The archive entries and the sort are the work of the outermost call only, so that a walk down the
    // subfolders neither adds the archive entries twice nor sorts a half-built list.
    const bool wasEmpty = list.empty();
    std::vector<std::string> names;
    ListDisk(names, folder.c_str(), pattern.c_str(), recursive, foldersOnly);
    for (const std::string& name : names)
        list.push_back(qkString(name.c_str()));
    if (!wasEmpty)
        return;
    const qkMountedArchiveLookup* archives = Archives();
    if (archives != nullptr && archives->m_ListFiles != nullptr)
        archives->m_ListFiles(list, folder, pattern, recursive, foldersOnly);
    if (sort)
    {
        std::sort(list.begin(), list.end(), LessNames);
        list.erase(std::unique(list.begin(), list.end(), [](const qkString& a, const qkString& b) { return a == b; }),
                   list.end());
    }
}

void qkListFilesToVector(qkVString& vector, const qkString& folder, const qkString& pattern)
{
    vector.clear();
    qkListFiles(vector, folder, pattern, /*recursive=*/false, /*sort=*/true, /*foldersOnly=*/false);
}

void qkListFilesRecursiveToVector(qkVString& vector, const qkString& folder, const qkString& pattern, bool foldersOnly)
{
    vector.clear();
    qkListFiles(vector, folder, pattern, true, true, foldersOnly);
}

void qkResolvePathW(qkUniString& out, const qkUniString& path)
{
    out.Assign(Wide(Resolve(Utf8(path), false)).c_str());
}

bool qkPathExistsW(const qkUniString& path, bool search)
{
    const std::string name = Utf8(path);
    return search ? ResolvesOnDisk(name, false) : OnDisk(name);
}

bool qkFileExistsW(const qkUniString& path, bool search)
{
    return !path.IsEmpty() && qkPathExistsW(path, search);
}

bool qkIsDirectoryPathW(const qkUniString& path)
{
    return IsFolder(Resolve(Utf8(path), false));
}

void qkGetFileTimeW(qkDateTime& out, const qkUniString& path, bool utc)
{
    TimeOf(out, Resolve(Utf8(path), false), utc);
}

bool qkMakeDirectoryW(const qkUniString& path)
{
    return MakeDirectory(Utf8(path));
}

bool qkCopyFileForcedW(const qkUniString& target, const qkUniString& source)
{
    return CopyForced(Utf8(target), Utf8(source));
}

int qkSetFileWritableW(const qkUniString& path, bool writable)
{
    return SetWritable(Utf8(path), writable);
}

bool qkRemoveFileW(const qkUniString& path)
{
    return pfDeleteFile(Utf8(path).c_str());
}

bool qkRemoveFileByCopyW(const qkUniString& path)
{
    const std::string name = Utf8(path);
    return pfDeleteFile(name.c_str());
}

bool qkMatchSpecW(const qkUniString& name, const qkUniString& pattern)
{
    return pfPathMatchSpec(Utf8(name), Utf8(pattern));
}

bool qkSetFileTimeW(const qkUniString& path, const qkDateTime& time)
{
    pfCalendarTime utc;
    utc.m_Year = static_cast<int>(time.m_Year);
    utc.m_Month = static_cast<int>(time.m_Month);
    utc.m_Day = static_cast<int>(time.m_Day);
    utc.m_Hour = static_cast<int>(time.m_Hour);
    utc.m_Minute = static_cast<int>(time.m_Minute);
    utc.m_Second = static_cast<int>(time.m_Second);
    pfSetLastWrite(Utf8(path).c_str(), pfUtcToFileTime(utc));
    return true;
}

void qkListFilesW(qkVUniString& list, const qkUniString& folder, const qkUniString& pattern, bool recursive, bool sort,
                  bool foldersOnly)
{
    const bool wasEmpty = list.empty();
    std::vector<std::string> names;
    ListDisk(names, Utf8(folder), Utf8(pattern), recursive, foldersOnly);
    for (const std::string& name : names)
        list.push_back(Wide(name));
    if (!wasEmpty || !sort)
        return;
    std::sort(list.begin(), list.end(), LessWideNames);
    list.erase(
        std::unique(list.begin(), list.end(),
                    [](const qkUniString& a, const qkUniString& b) { return qkWcsICmp(a.c_str(), b.c_str()) == 0; }),
        list.end());
}

void qkListFilesToVectorW(qkVUniString& vector, const qkUniString& folder, const qkUniString& pattern)
{
    vector.clear();
    qkListFilesW(vector, folder, pattern, /*recursive=*/false, /*sort=*/true, /*foldersOnly=*/false);
}

void qkListFilesRecursiveToVectorW(qkVUniString& vector, const qkUniString& folder, const qkUniString& pattern,
                                   bool foldersOnly)
{
    vector.clear();
    qkListFilesW(vector, folder, pattern, true, true, foldersOnly);
}
