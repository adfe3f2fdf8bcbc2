// cVirtualTable: filling, looking up, reading and writing the virtual file table.
#include "cVirtualTable.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkFileSystem.h"
#include "qkHashString.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkVString.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Maps bare file names to full paths through a chained hash table whose entries live in a deque
// and whose buckets hold the chain heads. Names pass through NormalizeInto on lookup and through
// NormalizeName when a folder is scanned, so both sides compare the same form. Folder scans and
// the cache file both feed FindOrInsert, which adds to or updates what is there. Find is more than
// a read: its first miss may scan the folder and save the cache. Create must run before Get
// returns a table, and Destroy ends the life of every path handed out.
cVirtualTable* s_VirtualTable = nullptr;

const uint32_t s_Version = 100;
// The smallest entry: two empty strings, each a count and its zero byte.
const uint32_t s_SmallestEntry = 2 * (4 + 1);

// The first bucket count: the first prime of the list not below the hint 100.
const uint32_t s_BucketHint = 100;

// Must give the same value as the hash in NormalizeInto, because entries are filed under this one
// and looked up under that one. For "ab": 97, then (97 * 2) XOR 98 = 160. A byte above 127 is
// sign-extended and so flips the upper 24 bits too. Each step shifts left by one, so only the last
// 32 characters count.
uint32_t HashOf(const char* text, uint32_t length)
{
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i)
        h = (h * 2u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    return h;
}

// Lower case and backslashes into the buffer, and the hash of the result, in one pass; false for a name
// longer than the table keys.
bool NormalizeInto(char (&buffer)[cVirtualTable::MaxNameLength + 1], const char* name, uint32_t& length, uint32_t& hash)
{
    length = 0;
    hash = 0;
    for (const char* c = name; *c != 0; ++c)
    {
        // Tested before storing, so 259 characters fit and the last place stays free for the zero.
        // On false the buffer has no terminator and must not be used.
        if (length == cVirtualTable::MaxNameLength)
            return false;
        char ch = *c;
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
        else if (ch == '/')
            ch = '\\';
        buffer[length++] = ch;
        hash = (hash * 2u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
    }
    buffer[length] = 0;
    return true;
}

} // namespace

cVirtualTable::cVirtualTable()
{
    m_Buckets.assign(qkHashPrimeAtLeast(s_BucketHint), nullptr);
}

cVirtualTable::~cVirtualTable()
{
    // A table made outside Create leaves the program's table in place when it dies.
    if (s_VirtualTable == this)
        s_VirtualTable = nullptr;
}

cVirtualTable* cVirtualTable::Get()
{
    return s_VirtualTable;
}

cVirtualTable* cVirtualTable::Create()
{
    if (s_VirtualTable == nullptr)
        s_VirtualTable = qkNEW(0, cVirtualTable);
    return s_VirtualTable;
}

void cVirtualTable::Destroy()
{
    if (s_VirtualTable != nullptr)
        qkDELETE(s_VirtualTable);
    s_VirtualTable = nullptr;
}

// The text is built in a local buffer first, so out and name may be the same string.
bool cVirtualTable::NormalizeName(qkString& out, const qkString& name)
{
    char buffer[MaxNameLength + 1];
    uint32_t length = 0;
    uint32_t hash = 0;
    if (!NormalizeInto(buffer, name.c_str(), length, hash))
        return false;
    out.Assign(buffer);
    return true;
}

void cVirtualTable::Clear()
{
    m_Entries.clear();
    // The heads point into the entries just destroyed, so they are nulled; the bucket count stays
    // as it was.
    std::fill(m_Buckets.begin(), m_Buckets.end(), nullptr);
}

cVirtualTable::Entry* cVirtualTable::FindEntry(const char* name, uint32_t length, uint32_t hash) const
{
    // Avoids a modulo by zero.
    if (m_Buckets.empty())
        return nullptr;
    for (Entry* entry = m_Buckets[hash % m_Buckets.size()]; entry != nullptr; entry = entry->m_Next)
        if (entry->m_Hash == hash && entry->m_Key.GetLength() == length &&
            (length == 0 || std::memcmp(entry->m_Key.c_str(), name, length) == 0))
            return entry;
    return nullptr;
}

const qkString* cVirtualTable::FindNormalized(const char* name, uint32_t length, uint32_t hash) const
{
    const Entry* entry = FindEntry(name, length, hash);
    return entry != nullptr ? &entry->m_Value : nullptr;
}

// Keeps at least as many buckets as entries while larger primes are to be had. Relinking uses the
// stored hashes and changes only m_Next, so no entry moves.
void cVirtualTable::Grow(uint32_t count)
{
    if (count <= m_Buckets.size())
        return;
    const uint32_t bucketCount = qkHashPrimeAtLeast(count);
    // Without a larger prime the table stays as it is and its chains just get longer.
    if (bucketCount <= m_Buckets.size())
        return;
    m_Buckets.assign(bucketCount, nullptr);
    for (Entry& entry : m_Entries)
    {
        Entry*& head = m_Buckets[entry.m_Hash % bucketCount];
        entry.m_Next = head;
        head = &entry;
    }
}

// The key must already be normalised, which is not checked here: one stored with a capital letter
// could never be matched by Find.
cVirtualTable::Entry& cVirtualTable::FindOrInsert(const qkString& key)
{
    const uint32_t hash = HashOf(key.c_str(), key.GetLength());
    if (Entry* found = FindEntry(key.c_str(), key.GetLength(), hash))
        return *found;
    // Comes before the new entry is added: Grow links everything in m_Entries, so an entry already
    // there would be linked twice. It also settles the bucket count used for the head below.
    Grow(uint32_t(m_Entries.size()) + 1);
    Entry& entry = m_Entries.emplace_back();
    entry.m_Hash = hash;
    entry.m_Key = key;
    Entry*& head = m_Buckets[hash % m_Buckets.size()];
    entry.m_Next = head;
    head = &entry;
    return entry;
}

const qkString* cVirtualTable::Find(const qkString& name)
{
    return Find(name.c_str());
}

qkString cVirtualTable::PathOrName(const char* name)
{
    cVirtualTable* files = Get();
    const qkString* path = files != nullptr ? files->Find(name) : nullptr;
    return path != nullptr ? *path : qkString(name);
}

const qkString* cVirtualTable::Find(const char* name)
{
    char buffer[MaxNameLength + 1];
    uint32_t length = 0;
    uint32_t hash = 0;
    if (name == nullptr || !NormalizeInto(buffer, name, length, hash))
        return nullptr;
    if (const qkString* found = FindNormalized(buffer, length, hash))
        return found;
    // The cache file may predate files added to the data folder since: scan once more, then look again.
    // The entries are kept and updated, so that paths given out before stay valid.
    if (m_Rebuilt || m_Folder.IsEmpty())
        return nullptr;
    // Set before the scan, so a scan that finds nothing or a save that fails is not tried again on
    // every later miss.
    m_Rebuilt = true;
    AddFolder(m_Folder);
    if (!m_CachePath.IsEmpty())
        Save(m_CachePath);
    return FindNormalized(buffer, length, hash);
}

void cVirtualTable::AddFolder(const qkString& folder)
{
    qkVString list;
    qkListFiles(list, folder, qkString("*.*"), true, false, false);
    qkString name;
    qkString key;
    for (const qkString& path : list)
    {
        // A listed "data\gfx\CID.BMP" is filed under "cid.bmp", with the listed path as its value.
        if (qkIsDirectoryPath(path))
            continue;
        qkGetFileName(name, path);
        if (!NormalizeName(key, name))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[cVirtualTable] file name too long, not mapped: <%s>", path.c_str());
            continue;
        }
        // The value is replaced inside its entry, so a pointer Find gave earlier now reads the new
        // path.
        FindOrInsert(key).m_Value = path;
    }
}

bool cVirtualTable::Serialize(qkStreamIO& stream)
{
    uint32_t version = s_Version;
    if (!stream.SerializeModuleHeader(version, s_Version, 'V', 'T', 'B', 'L', "cVirtualTable"))
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        // Has to equal the number of entries the loops below write, which holds because each entry
        // is linked into exactly one chain.
        uint32_t count = GetCount();
        if (stream.Write(&count, 4, 1) != 1)
            return false;
        // In the map's order: bucket by bucket.
        for (Entry* head : m_Buckets)
            for (Entry* entry = head; entry != nullptr; entry = entry->m_Next)
                if (!entry->m_Key.Serialize(stream) || !entry->m_Value.Serialize(stream))
                    return false;
        return true;
    }
    uint32_t count = 0;
    if (stream.Read(&count, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cVirtualTable] virtual table ends before its count");
        return false;
    }
    // Dividing avoids the overflow that count * 10 could have, and the test comes before memory is
    // taken for count entries. With 95 bytes left, at most 9 entries are accepted.
    if (count > stream.GetRemaining() / s_SmallestEntry)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cVirtualTable] virtual table claims %u entries in %u bytes", count,
                 stream.GetRemaining());
        return false;
    }
    // The entries are read aside first, so that a damaged file leaves the table as it was.
    std::vector<std::pair<qkString, qkString>> entries(count);
    for (auto& [key, value] : entries)
    {
        if (!key.Serialize(stream) || !value.Serialize(stream))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[cVirtualTable] virtual table entry damaged");
            return false;
        }
    }
    // Sized once for the sum, so the loop need not rebuild the buckets; keys already present
    // merely make it generous.
    Grow(GetCount() + count);
    for (auto& [key, value] : entries)
        FindOrInsert(key).m_Value = std::move(value);
    return true;
}

bool cVirtualTable::Save(const qkString& path)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // The table is serialized in memory first, so a failure there leaves the file on disk
    // untouched.
    if (!Serialize(stream) ||
        pfReplaceFile(pfDiskPath(path.c_str()).c_str(), reinterpret_cast<const char*>(stream.GetBuffer()),
                      stream.GetLength()) != pfREPLACE_DONE)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", pfDisplayPath(path.c_str()).c_str());
        return false;
    }
    return true;
}

// Merges into the present entries, the file's value winning for a shared key. m_Rebuilt is left
// alone, so a later miss can still rescan.
bool cVirtualTable::Load(const qkString& path)
{
    qkStreamBin stream;
    if (!qkFileExists(path, false) || !stream.Open(path.c_str()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", pfDisplayPath(path.c_str()).c_str());
        return false;
    }
    stream.Seek(0, qkSEEK_SET);
    // Serialize picks its direction from this mode.
    stream.SetMode(qkSTREAM_MODE_READ);
    return Serialize(stream);
}

// An empty folder turns the rescan off; an empty cache path lets it run without saving.
void cVirtualTable::SetRebuildSource(const qkString& folder, const qkString& cachePath)
{
    m_Folder = folder;
    m_CachePath = cachePath;
}

void TranslateDataPath(const qkString& in, qkString& out)
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* found = table != nullptr ? table->Find(in) : nullptr;
    out = found != nullptr ? *found : in;
}
