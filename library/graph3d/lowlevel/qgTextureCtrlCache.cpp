// qgTextureCtrl: the texture manager's side of the cache: whether an entry is fresh, and writing entries.
#include "qgTextureCtrl.h"

#include "qgTextureCacheSet.h"
#include "qgTextureDx.h"
#include "qkCString.h"
#include "qkDateTime.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"

namespace {

// The source's date as the zip format keeps it, to two seconds: an odd second is rounded down.
qkDateTime RoundedDate(const qkString& source)
{
    qkDateTime date;
    qkGetFileTime(date, source, false);
    if (date.m_Second % 2 == 1)
    {
        // Both fields go down together so that the parts of the date still agree. An odd second is
        // at least 1, so nothing is borrowed from the minute: a second of 7 becomes 6.
        --date.m_Second;
        --date.m_SecondsOfDay;
    }
    return date;
}

// Joins the folder, the title of each source in the order given and the extension, with no
// separator added, so titles "a" and "b" end in "ab.dds".
qkString DefaultEntry(const qkString& folder, const std::vector<qkString>& sources)
{
    qkString entry = folder;
    for (const qkString& source : sources)
    {
        qkString title;
        qkGetFileTitle(title, source);
        entry.Append(title);
    }
    entry.Append(".dds");
    return entry;
}

} // namespace

// An empty entry is filled in with the default name and stays filled when the result is false, so
// the caller can hand the same name to GenerateDDS.
bool qgTextureCtrl::TryToLoadDDSFile(const qkString& source, qgTextureDx& texture, qkString& entry)
{
    qkPROBASE_SCOPE("qgTextureCtrl::TryToLoadDDSFile");
    const qgTextureLoadOptions& options = GetLoadOptions();
    if (options.m_CacheFolder.IsEmpty())
        return false;
    m_CacheSet->Select(options.m_CacheFolder);
    if (entry.IsEmpty())
        entry = DefaultEntry(options.m_CacheFolder, {source});
    // When the source is itself the entry, the date test and m_UseDDSCache are both passed over
    // below.
    const bool sameName = qkStrICmp(source.c_str(), entry.c_str()) == 0;
    if (!m_CacheSet->Has(entry))
        return false;
    const qkDateTime sourceDate = RoundedDate(source);
    qkDateTime entryDate;
    if (!m_CacheSet->GetDate(entry, entryDate))
        return false;
    // An entry that does not decode counts as absent: the caller converts and writes it again.
    if ((!entryDate.IsEarlier(sourceDate) && options.m_UseDDSCache) || sameName)
        return m_CacheSet->Get(entry, texture);
    return false;
}

// The entry is fresh only if it is not earlier than any of the sources; one newer source is enough
// to refuse it.
bool qgTextureCtrl::TryToLoadDDSFileMulti(const std::vector<qkString>& sources, qgTextureDx& texture, qkString& entry)
{
    qkPROBASE_SCOPE("qgTextureCtrl::TryToLoadDDSFile");
    const qgTextureLoadOptions& options = GetLoadOptions();
    if (options.m_CacheFolder.IsEmpty())
        return false;
    m_CacheSet->Select(options.m_CacheFolder);
    if (entry.IsEmpty())
        entry = DefaultEntry(options.m_CacheFolder, sources);
    qkDateTime entryDate;
    if (!m_CacheSet->Has(entry) || !m_CacheSet->GetDate(entry, entryDate))
        return false;
    for (const qkString& source : sources)
        if (entryDate.IsEarlier(RoundedDate(source)))
            return false;
    return options.m_UseDDSCache && m_CacheSet->Get(entry, texture);
}

// The entry is given the source's date and not the time of writing, because TryToLoadDDSFile
// compares these two dates. Equal dates count as fresh there.
void qgTextureCtrl::GenerateDDS(const qkString& entry, qgTextureDx& texture, const qkString& source)
{
    const qgTextureLoadOptions& options = GetLoadOptions();
    if (!options.m_GenerateDDS || options.m_CacheFolder.IsEmpty())
        return;
    qkREPORT(qkERR_TRACE, "Generate DDS %s", entry.c_str());
    qkDateTime date;
    qkGetFileTime(date, source, false);
    m_CacheSet->Select(options.m_CacheFolder);
    m_CacheSet->Put(entry, texture, date);
}

void qgTextureCtrl::GenerateDDSMulti(const qkString& entry, qgTextureDx& texture, const std::vector<qkString>& sources)
{
    const qgTextureLoadOptions& options = GetLoadOptions();
    if (!options.m_GenerateDDS || options.m_CacheFolder.IsEmpty())
        return;
    qkREPORT(qkERR_TRACE, "Generate DDS %s", entry.c_str());
    qkDateTime latest;
    for (const qkString& source : sources)
    {
        qkDateTime date;
        qkGetFileTime(date, source, false);
        // Keeps the newest source date, so that an entry made from sources of 10:00 and 12:00 is
        // dated 12:00 and passes the test against both.
        if (latest.IsEarlier(date))
            latest = date;
    }
    m_CacheSet->Select(options.m_CacheFolder);
    m_CacheSet->Put(entry, texture, latest);
}
