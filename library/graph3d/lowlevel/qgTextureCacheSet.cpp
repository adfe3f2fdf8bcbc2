// qgTextureCacheSet: choosing the cache archive of a folder and forwarding to it.
#include "qgTextureCacheSet.h"

#include "qgTextureCache.h"
#include "qkMem.h"

// Maps each cache folder to one qgTextureCache, keyed by the path from ArchivePath, and passes
// lookups, reads and writes to the current one. Select must come first: it finds or creates the
// archive and sets the raw pointer that the forwarding methods test. A shared reference beside
// that pointer keeps the current archive alive.
qkSHARED_DECLARE(qgTextureCache);

qgTextureCacheSet::qgTextureCacheSet() = default;

qgTextureCacheSet::~qgTextureCacheSet()
{
    // The current reference and pointer go before the table drops its own references, so neither
    // outlives the archives.
    m_CurrentReference.reset();
    m_Current = nullptr;
    m_Caches.Clear();
}

qkString qgTextureCacheSet::ArchivePath(const qkString& folder)
{
    // The folder keeps its case: the disk keeps it, and the archive's name is shown in reports.
    qkString path;
    for (uint32_t i = 0; i < folder.GetLength(); ++i)
        path.AppendChar(folder[i] == '/' ? '\\' : folder[i]);
    // An empty folder gets no backslash and gives plain "Cache.pak"; the test also keeps the index
    // from going below zero.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path.AppendChar('\\');
    path.Append("Cache.pak");
    return path;
}

bool qgTextureCacheSet::IsKnown(const qkString& folder) const
{
    return m_Caches.Find(ArchivePath(folder)) != nullptr;
}

void qgTextureCacheSet::Select(const qkString& folder)
{
    const qkString path = ArchivePath(folder);
    // A node without an archive counts as not found, so a later call tries to make it again.
    if (const auto* node = m_Caches.Find(path); node != nullptr && node->m_Value)
    {
        m_CurrentReference = node->m_Value;
        m_Current = m_CurrentReference.get();
        return;
    }
    boost::shared_ptr<qgTextureCache> cache = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureCache);
    auto* node = m_Caches.FindOrInsert(path);
    // On failure the previously selected archive stays current.
    if (!cache || node == nullptr)
        return;
    // The path is set before the archive is published, so the set never forwards to one without a
    // path.
    cache->SetPath(path);
    node->m_Value = cache;
    m_CurrentReference = cache;
    m_Current = cache.get();
}

bool qgTextureCacheSet::Has(const qkString& entry) const
{
    return m_Current != nullptr && m_Current->Has(entry);
}

bool qgTextureCacheSet::GetDate(const qkString& entry, qkDateTime& date) const
{
    return m_Current != nullptr && m_Current->GetDate(entry, date);
}

bool qgTextureCacheSet::Get(const qkString& entry, qgTextureDx& texture)
{
    return m_Current != nullptr && m_Current->Get(entry, texture);
}

bool qgTextureCacheSet::Put(const qkString& entry, qgTextureDx& texture, const qkDateTime& date)
{
    return m_Current != nullptr && m_Current->Put(entry, texture, date);
}
