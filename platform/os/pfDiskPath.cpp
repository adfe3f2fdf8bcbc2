// pfDiskPath: maps names to disk paths, matching components case-insensitively in a tree of folder listings
// that the kernel's change notification keeps up to date.
#include "pfDiskPath.h"

#include "pfCurrentFolderCalls.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t s_WatchEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Listing;

// FNV-1a: names are short, and an inlined hash of a few bytes beats the library's general one.
struct NameHash
{
    size_t operator()(const std::string& name) const noexcept
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

// One entry of a folder: its type (DT_UNKNOWN until known) and, once a walk went through it, its own listing.
struct Entry
{
    unsigned char m_Type = DT_UNKNOWN;
    std::unique_ptr<Listing> m_Child;
};

// The entries of one folder, found by name as on the disk or by the name folded to lower case. Listings form
// a tree from the current folder and from the root, so that a walk goes from folder to folder by one lookup
// of each component.
using Node = std::pair<const std::string, Entry>;

// The names of a folder that fold to one lower-case name: the one a lookup finds (the first in byte order) and
// how many there are, so that the exact name needs a lookup of its own only when several differ in case.
struct Folded
{
    Node* m_Node = nullptr;
    uint32_t m_Count = 0;
};

// The folded names of one folder in an open-addressing table (linear probing, removal by shifting back), which
// a walk asks once per component: one hash of the folded name and, as a rule, one comparison.
class FoldedTable
{
public:
    Folded* Find(const std::string& key)
    {
        const size_t slot = FindSlot(key);
        return slot == s_None ? nullptr : &m_Slots[slot].m_Value;
    }
    Folded& Insert(const std::string& key)
    {
        if (Folded* found = Find(key))
            return *found;
        if ((m_Count + 1) * 2 > m_Slots.size())
            Grow();
        const uint64_t hash = Hash(key);
        size_t i = hash & Mask();
        while (m_Slots[i].m_Used)
            i = (i + 1) & Mask();
        Slot& slot = m_Slots[i];
        slot.m_Used = true;
        slot.m_Hash = hash;
        slot.m_Key = key;
        slot.m_Value = Folded();
        ++m_Count;
        return slot.m_Value;
    }
    void Erase(const std::string& key)
    {
        Folded* found = Find(key);
        if (found == nullptr)
            return;
        size_t hole = static_cast<size_t>(
            reinterpret_cast<Slot*>(reinterpret_cast<char*>(found) - offsetof(Slot, m_Value)) - m_Slots.data());
        m_Slots[hole].m_Used = false;
        --m_Count;
        // Later members of the probe run move back into the hole, so that every lookup still finds them.
        for (size_t i = (hole + 1) & Mask(); m_Slots[i].m_Used; i = (i + 1) & Mask())
        {
            const size_t home = m_Slots[i].m_Hash & Mask();
            const bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
            if (movable)
            {
                m_Slots[hole] = std::move(m_Slots[i]);
                m_Slots[i].m_Used = false;
                hole = i;
            }
        }
    }
    void Clear()
    {
        m_Slots.clear();
        m_Count = 0;
    }

private:
    static constexpr size_t s_None = ~size_t(0);
    size_t FindSlot(const std::string& key) const
    {
        if (m_Slots.empty())
            return s_None;
        const uint64_t hash = Hash(key);
        for (size_t i = hash & Mask();; i = (i + 1) & Mask())
        {
            const Slot& slot = m_Slots[i];
            if (!slot.m_Used)
                return s_None;
            if (slot.m_Hash == hash && slot.m_Key == key)
                return i;
        }
    }
    struct Slot
    {
        bool m_Used = false;
        uint64_t m_Hash = 0;
        std::string m_Key;
        Folded m_Value;
    };
    static uint64_t Hash(const std::string& key)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : key)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }
    size_t Mask() const { return m_Slots.size() - 1; }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_Slots);
        m_Slots.resize(old.empty() ? 16 : old.size() * 2);
        m_Count = 0;
        for (Slot& slot : old)
            if (slot.m_Used)
            {
                size_t i = slot.m_Hash & Mask();
                while (m_Slots[i].m_Used)
                    i = (i + 1) & Mask();
                m_Slots[i] = std::move(slot);
                ++m_Count;
            }
    }

    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
};

struct Listing
{
    explicit Listing(std::string path) : m_Path(std::move(path)) {}
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    std::string m_Path; // as handed to the disk: "." for the current folder, "/" for the root
    bool m_Loaded = false;
    std::unordered_map<std::string, Entry, NameHash> m_Names;
    FoldedTable m_Folded;              // the nodes of m_Names are stable, so the pointers to them stay valid
    std::unique_ptr<Listing> m_Parent; // the folder reached through ".."
    int m_Watch = -1;                  // the change notification's watch, or -1
    struct timespec m_Changed = {};    // unwatched: the folder's change time when read
    bool m_Racy = false;               // unwatched: read so soon after a change that the time may not tell
};

// The whole cache. It is made on first use and never destroyed, so that names can be mapped during the
// construction and destruction of other static objects (the library starts and ends with them).
struct Cache
{
    std::mutex m_Lock;
    std::unique_ptr<Listing> m_Current; // the tree of relative names
    std::unique_ptr<Listing> m_Root;    // the tree of absolute names
    // The listings each watch stands for (one folder can be reached by several spellings).
    std::unordered_map<int, std::unordered_set<Listing*>> m_Watched;
    int m_Notify = -1;
    bool m_NotifyTried = false;
    bool m_Watching = true;
    std::string m_Folding; // scratch space for folding names, used under the lock
};

Cache& C()
{
    static Cache* const s_Cache = new Cache();
    return *s_Cache;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

const std::string& Fold(const char* name, size_t length)
{
    C().m_Folding.assign(name, length);
    for (char& c : C().m_Folding)
        c = LowerAscii(c);
    return C().m_Folding;
}

void ForgetWatch(Listing* listing)
{
    if (listing->m_Watch < 0)
        return;
    auto it = C().m_Watched.find(listing->m_Watch);
    if (it != C().m_Watched.end())
    {
        it->second.erase(listing);
        if (it->second.empty())
        {
            C().m_Watched.erase(it);
            if (C().m_Notify >= 0)
                ::inotify_rm_watch(C().m_Notify, listing->m_Watch);
        }
    }
    listing->m_Watch = -1;
}

Listing::~Listing()
{
    ForgetWatch(this);
}

// Forgets what the listing knew (and every listing below it); the next walk reads the folder again.
void Unload(Listing& listing)
{
    ForgetWatch(&listing);
    listing.m_Names.clear();
    listing.m_Folded.Clear();
    listing.m_Parent.reset();
    listing.m_Loaded = false;
}

void AddName(Listing& listing, const std::string& name, unsigned char type)
{
    auto [it, inserted] = listing.m_Names.try_emplace(name);
    it->second.m_Type = type;
    it->second.m_Child.reset(); // whatever was known under an earlier entry of that name is gone
    if (!inserted)
        return;
    Folded& folded = listing.m_Folded.Insert(Fold(name.data(), name.size()));
    ++folded.m_Count;
    if (folded.m_Node == nullptr || name < folded.m_Node->first)
        folded.m_Node = &*it;
}

void RemoveName(Listing& listing, const std::string& name)
{
    auto it = listing.m_Names.find(name);
    if (it == listing.m_Names.end())
        return;
    const std::string key = Fold(name.data(), name.size());
    Folded* folded = listing.m_Folded.Find(key);
    if (folded != nullptr)
    {
        if (--folded->m_Count == 0)
        {
            listing.m_Folded.Erase(key);
        }
        else if (folded->m_Node == &*it)
        {
            // Another name that folds the same way takes its place.
            folded->m_Node = nullptr;
            for (auto& other : listing.m_Names)
                if (&other != &*it && Fold(other.first.data(), other.first.size()) == key &&
                    (folded->m_Node == nullptr || other.first < folded->m_Node->first))
                    folded->m_Node = &other;
        }
    }
    listing.m_Names.erase(it);
}

// The entry a component names: the only one that folds as it does, or among several the exact one, else the
// first of them in byte order.
Node* Find(Listing& listing, const char* component, size_t length)
{
    Folded* folded = listing.m_Folded.Find(Fold(component, length));
    if (folded == nullptr)
        return nullptr;
    if (folded->m_Count == 1)
        return folded->m_Node;
    auto exact = listing.m_Names.find(std::string(component, length));
    return exact != listing.m_Names.end() ? &*exact : folded->m_Node;
}

// The parent's entries may hold on to a folder's listing that a moved-away parent left behind: listings
// under ".." follow the disk's meaning of "..", so they are dropped with everything else when any folder
// changes its place.
void DropParents(Listing& listing)
{
    listing.m_Parent.reset();
    for (auto& entry : listing.m_Names)
        if (entry.second.m_Child)
            DropParents(*entry.second.m_Child);
}

void FlushLocked()
{
    C().m_Current.reset();
    C().m_Root.reset();
    C().m_Watched.clear();
    if (C().m_Notify >= 0)
        ::close(C().m_Notify);
    C().m_Notify = -1;
    C().m_NotifyTried = false;
}

// A child made by fork shares the parent's notification queue; it must not take the parent's events, so it
// starts with a cache of its own.
void LockBeforeFork()
{
    C().m_Lock.lock();
}
void UnlockAfterFork()
{
    C().m_Lock.unlock();
}
void ResetInChild()
{
    C().m_Lock.unlock();
    // The child closes only its own reference to the queue; the listings are dropped without touching it.
    C().m_Watched.clear();
    if (C().m_Current)
        C().m_Current.reset();
    if (C().m_Root)
        C().m_Root.reset();
    if (C().m_Notify >= 0)
        ::close(C().m_Notify);
    C().m_Notify = -1;
    C().m_NotifyTried = false;
}

void ApplyEvent(const struct inotify_event& event)
{
    if (event.mask & IN_Q_OVERFLOW)
    {
        // Events were lost: nothing cached can be trusted, and the notification starts afresh.
        FlushLocked();
        return;
    }
    auto watched = C().m_Watched.find(event.wd);
    if (watched == C().m_Watched.end())
        return;
    const std::vector<Listing*> listings(watched->second.begin(), watched->second.end());
    for (Listing* listing : listings)
    {
        // An earlier listing of this event may have taken this one with it.
        auto still = C().m_Watched.find(event.wd);
        if (still == C().m_Watched.end() || still->second.count(listing) == 0)
            continue;
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
        {
            Unload(*listing);
            continue;
        }
        if (event.len == 0)
            continue;
        const std::string name = event.name;
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            AddName(*listing, name, (event.mask & IN_ISDIR) ? DT_DIR : DT_UNKNOWN);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            RemoveName(*listing, name);
        if ((event.mask & (IN_MOVED_FROM | IN_MOVED_TO)) && (event.mask & IN_ISDIR))
        {
            if (C().m_Current)
                DropParents(*C().m_Current);
            if (C().m_Root)
                DropParents(*C().m_Root);
        }
    }
}

// Brings the cache up to date: applies every pending change event.
void SyncLocked()
{
    if (C().m_Notify >= 0)
    {
        alignas(struct inotify_event) char buffer[16384];
        while (C().m_Notify >= 0)
        {
            const ssize_t got = ::read(C().m_Notify, buffer, sizeof(buffer));
            if (got <= 0)
            {
                if (got < 0 && errno == EINTR)
                    continue;
                break;
            }
            for (ssize_t pos = 0; pos < got && C().m_Notify >= 0;)
            {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + pos);
                pos += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                ApplyEvent(*event);
            }
        }
    }
}

// Makes sure the listing holds the folder's entries; false when the folder cannot be listed.
bool Load(Listing& listing)
{
    if (listing.m_Loaded)
    {
        if (listing.m_Watch >= 0)
            return true;
        struct stat info;
        if (!listing.m_Racy && ::stat(listing.m_Path.c_str(), &info) == 0 &&
            info.st_mtim.tv_sec == listing.m_Changed.tv_sec && info.st_mtim.tv_nsec == listing.m_Changed.tv_nsec)
            return true;
        Unload(listing);
    }
    if (!C().m_NotifyTried)
    {
        C().m_NotifyTried = true;
        C().m_Notify = C().m_Watching ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
        static const bool s_ForkHandlers = ::pthread_atfork(LockBeforeFork, UnlockAfterFork, ResetInChild) == 0;
        (void)s_ForkHandlers;
    }
    // The watch comes before the reading, so that no change between the two is missed.
    const int watch = C().m_Notify >= 0 ? ::inotify_add_watch(C().m_Notify, listing.m_Path.c_str(), s_WatchEvents) : -1;
    DIR* dir = ::opendir(listing.m_Path.c_str());
    struct stat info;
    if (dir == nullptr || ::fstat(::dirfd(dir), &info) != 0)
    {
        if (dir != nullptr)
            ::closedir(dir);
        if (watch >= 0 && C().m_Watched.find(watch) == C().m_Watched.end())
            ::inotify_rm_watch(C().m_Notify, watch);
        return false;
    }
    listing.m_Changed = info.st_mtim;
    // Change times advance in ticks of the system clock: a folder changed within the last few milliseconds
    // may change again without a new time, so such a listing is read again at its next use.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t age =
        (static_cast<int64_t>(now.tv_sec) - info.st_mtim.tv_sec) * 1000000000 + (now.tv_nsec - info.st_mtim.tv_nsec);
    listing.m_Racy = age < 50 * 1000000;
    while (const struct dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            AddName(listing, name, entry->d_type);
    }
    ::closedir(dir);
    if (watch >= 0)
    {
        listing.m_Watch = watch;
        C().m_Watched[watch].insert(&listing);
    }
    listing.m_Loaded = true;
    return true;
}

std::string ChildPath(const Listing& parent, const char* name, size_t length)
{
    if (parent.m_Path == ".")
        return std::string(name, length);
    std::string path = parent.m_Path;
    if (path.back() != '/')
        path += '/';
    path.append(name, length);
    return path;
}

// The mapping itself; exists tells whether every component was found (and the last one leads somewhere).
// Separators are '/' and '\\', written as '/'; a leading drive is dropped. changedCase (when not null) tells
// whether a component was found under a spelling other than the one given.
// Where a walk through the cache stands: the folder the next component is looked up in (null once a
// component was not found in a listing), whether the name still matches the disk, and what the last
// component was.
struct Walk
{
    Listing* m_Folder = nullptr;
    bool m_Matching = true;
    unsigned char m_LastType = DT_DIR;
    Listing* m_LastFolder = nullptr;
    const std::string* m_LastName = nullptr;
};

// The tree a name starts in: the root's for an absolute name (its '/' goes into the result), else the
// current folder's, begun again when the current folder moved.
Listing* StartFolder(std::string_view path, std::string& result, size_t& pos)
{
    if (path[0] == '/' || path[0] == '\\')
    {
        result.push_back('/');
        pos = 1;
        if (!C().m_Root)
            C().m_Root = std::make_unique<Listing>("/");
        return C().m_Root.get();
    }
    // The relative tree belongs to the current folder it was begun in.
    if (g_pfCurrentFolderMoved.exchange(false, std::memory_order_acq_rel))
        C().m_Current.reset();
    if (!C().m_Current)
        C().m_Current = std::make_unique<Listing>(".");
    return C().m_Current.get();
}

// An empty component (two separators), "." or "..": kept as written.
void WalkPunctuation(Walk& walk, std::string& result, const char* component, size_t length, bool dotDot)
{
    // A separator, "." or ".." behind a plain file leads nowhere.
    if (walk.m_LastType == DT_REG && !result.empty())
        walk.m_Matching = false;
    result.append(component, length);
    walk.m_LastType = DT_DIR;
    walk.m_LastFolder = nullptr;
    if (dotDot && walk.m_Folder != nullptr)
    {
        // ".." is what the disk says it is (a link's parent is not the folder the walk came from).
        Listing& folder = *walk.m_Folder;
        if (!folder.m_Parent)
            folder.m_Parent = std::make_unique<Listing>(ChildPath(folder, "..", 2));
        walk.m_Folder = folder.m_Parent.get();
    }
}

// A name component: found in the folder's listing in any case, or passed through as written.
void WalkName(Walk& walk, std::string& result, const char* component, size_t length, bool* changedCase)
{
    Listing* folder = walk.m_Folder;
    Node* node = folder != nullptr && Load(*folder) ? Find(*folder, component, length) : nullptr;
    if (node != nullptr)
    {
        const std::string* found = &node->first;
        Entry& entry = node->second;
        if (changedCase != nullptr && found->compare(0, std::string::npos, component, length) != 0)
            *changedCase = true;
        result += *found;
        walk.m_LastType = entry.m_Type;
        walk.m_LastFolder = folder;
        walk.m_LastName = found;
        if (!entry.m_Child)
            entry.m_Child = std::make_unique<Listing>(ChildPath(*folder, found->data(), found->size()));
        walk.m_Folder = entry.m_Child.get();
        return;
    }
    // A folder that cannot be listed may still be passed through: only the exact name is known.
    result.append(component, length);
    struct stat info;
    if (folder != nullptr && folder->m_Loaded)
        walk.m_Matching = false;
    else if (::lstat(result.c_str(), &info) != 0)
        walk.m_Matching = false;
    else
        walk.m_LastType = S_ISDIR(info.st_mode) ? DT_DIR : (S_ISLNK(info.st_mode) ? DT_LNK : DT_REG);
    walk.m_LastFolder = nullptr;
    walk.m_Folder = nullptr;
}

// Whether the last component of a found name exists: links may lead nowhere, and entries learnt from change
// events have no type until asked (the type learnt is kept).
bool LastEntryExists(const Walk& walk, const std::string& result)
{
    if (walk.m_LastType != DT_LNK && walk.m_LastType != DT_UNKNOWN)
        return true;
    struct stat info;
    if (::stat(result.c_str(), &info) != 0)
        return false;
    struct stat link;
    if (walk.m_LastType == DT_UNKNOWN && walk.m_LastFolder != nullptr && walk.m_LastName != nullptr &&
        ::lstat(result.c_str(), &link) == 0)
    {
        auto it = walk.m_LastFolder->m_Names.find(*walk.m_LastName);
        if (it != walk.m_LastFolder->m_Names.end())
            it->second.m_Type = S_ISLNK(link.st_mode) ? DT_LNK : (S_ISDIR(link.st_mode) ? DT_DIR : DT_REG);
    }
    return true;
}

bool MapLocked(const char* name, std::string& result, bool* changedCase = nullptr)
{
    result.clear();
    if (changedCase != nullptr)
        *changedCase = false;
    std::string_view path(name);
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
        path.remove_prefix(2);
    if (path.empty())
        return false;
    size_t pos = 0;
    Walk walk;
    walk.m_Folder = StartFolder(path, result, pos);
    // The name components that exist nowhere on the disk, each with where the result and the walk stood before
    // it: a ".." right after one takes it back, as the names are read where they were written
    // ("DATA/..\..\DATA\x" names "..\DATA\x" even where no DATA folder exists), while a ".." after a
    // folder that exists is what the disk says it is.
    struct Missing
    {
        size_t m_Length;
        Walk m_Walk;
    };
    std::vector<Missing> missing;
    while (pos <= path.size())
    {
        size_t end = pos;
        while (end < path.size() && path[end] != '/' && path[end] != '\\')
            ++end;
        const size_t length = end - pos;
        const char* component = path.data() + pos;
        const bool dot = length == 1 && component[0] == '.';
        const bool dotDot = length == 2 && component[0] == '.' && component[1] == '.';
        if (dotDot && !missing.empty())
        {
            result.resize(missing.back().m_Length);
            walk = missing.back().m_Walk;
            missing.pop_back();
            if (end == path.size())
            {
                if (result.empty())
                    result.assign(1, '.');
                break;
            }
            pos = end + 1;
            continue;
        }
        const Missing before{result.size(), walk};
        if (!walk.m_Matching)
            result.append(component, length);
        else if (length == 0 || dot || dotDot)
            WalkPunctuation(walk, result, component, length, dotDot);
        else
            WalkName(walk, result, component, length, changedCase);
        if (!(length == 0 || dot || dotDot) && !walk.m_Matching)
            missing.push_back(before);
        else if (dotDot)
            missing.clear();
        if (end == path.size())
            break;
        result += '/';
        pos = end + 1;
    }
    return walk.m_Matching && LastEntryExists(walk, result);
}

} // namespace

std::string pfDiskPath(const char* name)
{
    std::string result;
    if (name == nullptr || name[0] == 0)
        return result;
    std::lock_guard<std::mutex> guard(C().m_Lock);
    bool changedCase = false;
    if (!MapLocked(name, result, &changedCase) || changedCase)
    {
        // A name found exactly as given needs no news: had it gone since, the disk would say so when it is
        // opened, with the same name. A miss, or a name found in another case, may be out of date.
        SyncLocked();
        MapLocked(name, result);
    }
    return result;
}

bool pfDiskPathExists(const char* name, std::string* path)
{
    return pfDiskPathFindFirst(&name, 1, path) == 0;
}

size_t pfDiskPathFindFirst(const char* const* names, size_t count, std::string* path)
{
    std::lock_guard<std::mutex> guard(C().m_Lock);
    SyncLocked();
    std::string result;
    for (size_t i = 0; i < count; ++i)
    {
        if (names[i] != nullptr && MapLocked(names[i], result))
        {
            if (path != nullptr)
                *path = std::move(result);
            return i;
        }
    }
    if (path != nullptr)
    {
        if (count > 0 && names[0] != nullptr)
            MapLocked(names[0], result);
        else
            result.clear();
        *path = std::move(result);
    }
    return count;
}

void pfDiskPathSetWatching(bool watching)
{
    std::lock_guard<std::mutex> guard(C().m_Lock);
    FlushLocked();
    C().m_Watching = watching;
}

void pfDiskPathFlushCache()
{
    std::lock_guard<std::mutex> guard(C().m_Lock);
    FlushLocked();
}

std::string pfDisplayPath(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return std::string();
    return pfDiskPath(name);
}
