// qkFileZipDir: opening, searching, extracting and writing zip-directory archives over the reader and writer.
#include "qkFileZipDir.h"

#include "pfDiskPath.h"
#include "qkDateTime.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStreamIn.h"
#include "qkZipFormat.h"
#include "qkZipReader.h"
#include "qkZipWriter.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

// Entries are read from their source in pieces of this size.
constexpr uint32_t s_AddPiece = 8192;

// Table keys and searched names both go through this, so "Data.TXT" and "data.txt" meet at one
// key. A null name becomes the empty string, which spares the callers a test.
qkString Lowered(const char* name)
{
    qkString lower(name != nullptr ? name : "");
    lower.MakeLower();
    return lower;
}

} // namespace

qkFileZipDir::qkFileZipDir() = default;

// The result of the opening is dropped here, so a failure shows only in the report and in later
// calls that find neither reader nor writer.
qkFileZipDir::qkFileZipDir(const char* name, const char* mode)
{
    OpenZip(name, mode);
}

qkFileZipDir::~qkFileZipDir()
{
    Close();
    m_Entries.Clear();
}

// The 'r' test comes first, so a mode with both letters, such as "rw", opens for reading. For
// writing, "wb" gives the "QL" form and "wbpk" the "PK" form. The reader and the writer are
// separate members: opening one leaves the other as it was.
bool qkFileZipDir::OpenZip(const char* name, const char* mode)
{
    const char* shownName = name != nullptr ? name : "";
    if (mode != nullptr && std::strchr(mode, 'r') != nullptr)
    {
        if (m_Reader != nullptr)
            qkDELETE(m_Reader);
        m_Reader = qkZipReader::Open(name);
        if (m_Reader == nullptr)
        {
            qkREPORT(qkERR_WARNING, "cannot open zip %s", shownName);
            return false;
        }
        return true;
    }
    if (mode != nullptr && std::strchr(mode, 'w') != nullptr)
    {
        // The previous archive must be finished while m_Variant still holds its own form, so this
        // comes before the new mode is examined.
        if (m_Writer != nullptr)
        {
            m_Writer->Close(m_Variant);
            qkDELETE(m_Writer);
        }
        m_Variant = std::strstr(mode, "pk") == nullptr;
        struct stat status;
        // Appending needs a file that is already there. With 'a' in the mode but nothing on disk,
        // append stays false and a new archive is begun.
        const bool append =
            std::strchr(mode, 'a') != nullptr && name != nullptr && stat(pfDiskPath(name).c_str(), &status) == 0;
        m_Writer = qkZipWriter::Open(name, append);
        if (m_Writer == nullptr)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "zipOpen has failed - file:<%s> mode:<%s>", shownName, mode);
            return false;
        }
        return true;
    }
    qkREPORT(qkERR_WARNING, "cannot open zip %s", shownName);
    return false;
}

// Both pointers are nulled after deletion, so a second call, such as the destructor's after an
// explicit Close, finds nothing to do and returns true.
bool qkFileZipDir::Close()
{
    bool ok = true;
    if (m_Reader != nullptr)
    {
        qkDELETE(m_Reader);
        m_Reader = nullptr;
    }
    if (m_Writer != nullptr)
    {
        if (m_Writer->Close(m_Variant) != qkZipWriter::OK)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Close : Error closing zip file (zip)");
            ok = false;
        }
        qkDELETE(m_Writer);
        m_Writer = nullptr;
    }
    return ok;
}

bool qkFileZipDir::AddFile(const char* name, qkStreamIn& source, uint64_t size, bool store)
{
    qkDateTime zero;
    zero.Clear();
    return AddFile(name, source, size, zero, store);
}

// The steps are to check the size, open the entry, copy the source piece by piece and close the
// entry. Once the entry is open, every failure must go through AbandonFile; the earlier returns
// have nothing to undo.
bool qkFileZipDir::AddFile(const char* name, qkStreamIn& source, uint64_t size, const qkDateTime& time, bool store)
{
    const char* shownName = name != nullptr ? name : "";
    if (size > qkZipWriter::s_MaxSize)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "AddFile : %s is too large for a zipfile (4 GiB or more)\n", shownName);
        return false;
    }
    // The all-zero record comes out as DOS date and time 0.
    const uint32_t dosDate = qkZipFormat::ToDosDateTime(time);
    // Without a writer the error is set to PARAM_ERROR, so that case shares the report for a
    // failed opening below.
    int32_t error = m_Writer == nullptr
                        ? int32_t(qkZipWriter::PARAM_ERROR)
                        : m_Writer->OpenNewFile(shownName, dosDate, store ? 0 : 8, store ? 0 : 8, m_Variant);
    if (error == qkZipWriter::FORMAT_LIMIT)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "AddFile : zipfile full, %s not added (65535 entries at most)\n", shownName);
        return false;
    }
    if (error != qkZipWriter::OK)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "error in opening %s in zipfile\n", shownName);
        return false;
    }
    uint8_t* buffer = static_cast<uint8_t*>(qkMALLOC(qkMEM_CAT_DEFAULT, s_AddPiece));
    if (buffer == nullptr)
    {
        m_Writer->AbandonFile();
        return false;
    }
    uint64_t remaining = size;
    uint32_t piece = uint32_t(std::min<uint64_t>(size, s_AddPiece));
    bool ok = true;
    // With size 20000 the pieces are 8192, 8192 and 3616 bytes, and remaining goes 20000, 11808,
    // 3616; the last piece equals what remains and closes the entry. With size 0 the read is
    // skipped, an empty piece is written and the entry is closed in the first round.
    for (;;)
    {
        // The element size is 1, so the result counts bytes. A source that ends before the
        // promised size fails the entry instead of shortening it.
        if (piece > 0 && source.Read(buffer, 1, piece) < piece)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "AddFile : error in reading stream\n");
            ok = false;
            break;
        }
        error = m_Writer->Write(buffer, piece);
        if (error != qkZipWriter::OK)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "AddFile : error in writing %s in zipfile\n", shownName);
            ok = false;
            break;
        }
        if (remaining == piece)
        {
            error = m_Writer->CloseFile();
            if (error == qkZipWriter::FORMAT_LIMIT)
            {
                qkREPORT(qkERR_CORRUPT_DATA, "AddFile : %s does not fit in the zipfile (4 GiB at most)\n", shownName);
                ok = false;
            }
            else if (error != qkZipWriter::OK)
            {
                qkREPORT(qkERR_CORRUPT_DATA, "AddFile : error in closing %s in zipfile\n", shownName);
                ok = false;
            }
            break;
        }
        // Here remaining is larger than piece, so the subtraction cannot wrap and the next piece
        // has at least one byte.
        remaining -= piece;
        piece = uint32_t(std::min<uint64_t>(remaining, piece));
    }
    // A failed entry is taken out again, so that no half-written entry reaches the central directory.
    if (!ok)
        m_Writer->AbandonFile();
    qkFREE(buffer);
    return ok;
}

// Walks the archive from its first entry, which moves the reader's current entry. The table is
// added to, not emptied first, and of names that differ only in case the later record replaces the
// earlier. An entry that cannot be read ends the walk, keeping what was gathered.
void qkFileZipDir::BuildEntryTable()
{
    if (m_Reader == nullptr || m_Reader->GoToFirstFile() != qkZipReader::OK)
        return;
    char name[1024];
    do
    {
        qkZipEntryInfo info;
        if (m_Reader->GetCurrentFileInfo(&info, name, sizeof name) != qkZipReader::OK)
            break;
        qkString key(name);
        key.MakeLower();
        if (auto* node = m_Entries.FindOrInsert(key))
            node->m_Value = info;
    } while (m_Reader->GoToNextFile() == qkZipReader::OK);
}

// Answers false until BuildEntryTable has run, even for a name that LocateFile would find.
bool qkFileZipDir::HasFile(const char* name) const
{
    return m_Entries.Find(Lowered(name)) != nullptr;
}

// A hit in the table hands the saved record to the reader and spares the search. An open reader is
// needed even then, although the table itself survives Close.
bool qkFileZipDir::LocateFile(const char* name)
{
    if (m_Reader == nullptr || name == nullptr)
        return false;
    const qkString lower = Lowered(name);
    if (const auto* node = m_Entries.Find(lower))
    {
        m_Reader->SetCurrentFile(node->m_Value);
        return true;
    }
    return m_Reader->LocateFile(lower.c_str()) == qkZipReader::OK;
}

bool qkFileZipDir::GoToFirstFile()
{
    return m_Reader != nullptr && m_Reader->GoToFirstFile() == qkZipReader::OK;
}

bool qkFileZipDir::GoToNextFile()
{
    return m_Reader != nullptr && m_Reader->GoToNextFile() == qkZipReader::OK;
}

// Passing null for the record asks the reader for the name alone.
qkString qkFileZipDir::GetCurrentFileName()
{
    char name[256];
    const int32_t error = m_Reader == nullptr ? int32_t(qkZipReader::PARAM_ERROR)
                                              : m_Reader->GetCurrentFileInfo(nullptr, name, sizeof name);
    if (error != qkZipReader::OK)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "ExtractCurrentFile : Error %d using unzGetCurrentFileInfo", error);
        return qkString();
    }
    return qkString(name);
}

// The name goes through a local buffer and is assigned only on success, so the caller's string is
// untouched on failure.
bool qkFileZipDir::GetCurrentFileInfo(qkZipEntryInfo& info, qkString& name)
{
    char buffer[1024];
    const int32_t error = m_Reader == nullptr ? int32_t(qkZipReader::PARAM_ERROR)
                                              : m_Reader->GetCurrentFileInfo(&info, buffer, sizeof buffer);
    if (error != qkZipReader::OK)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "GetCurrentFileInfo : Error %d using unzGetCurrentFileInfo", error);
        return false;
    }
    name = buffer;
    return true;
}

// The record is handed on unchecked, so it must be one obtained from this same archive.
bool qkFileZipDir::SetCurrentFile(const qkZipEntryInfo& info)
{
    if (m_Reader == nullptr)
        return false;
    m_Reader->SetCurrentFile(info);
    return true;
}

// Opens the entry, sizes the target if it is empty, reads in one call and closes the entry again.
// Each return after the opening has to call CloseCurrentFile first.
bool qkFileZipDir::ExtractCurrentFile(qkStreamBin& target, bool binary)
{
    int32_t error = m_Reader == nullptr ? int32_t(qkZipReader::PARAM_ERROR) : m_Reader->OpenCurrentFile();
    if (error != qkZipReader::OK)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "ExtractCurrentFile : Error %d using unzOpenCurrentFile", error);
        return false;
    }
    qkZipEntryInfo info;
    m_Reader->GetCurrentFileInfo(&info, nullptr, 0);
    // The size was checked against the entry's data when it was opened, so it is no bomb.
    if (target.GetLength() == 0 && info.m_UncompressedSize > 0 && !target.Create(info.m_UncompressedSize))
    {
        m_Reader->CloseCurrentFile();
        qkREPORT(qkERR_CORRUPT_DATA, "ExtractCurrentFile : Error %d using unzReadCurrentFile",
                 int32_t(qkZipReader::INTERNAL_ERROR));
        return false;
    }
    // A target that already has a length limits the read: 100 bytes of room for an entry of 250
    // receive the first 100, and that counts as success. With 250 bytes of room for an entry of
    // 100, the last 150 are left as they were.
    const uint32_t wanted = std::min(target.GetLength(), info.m_UncompressedSize);
    const int64_t read = m_Reader->ReadCurrentFile(target.GetBuffer(), wanted);
    // A negative result is the reader's error code, and is tested before the cast to unsigned. A
    // short read has no code of its own and is reported as DATA_ERROR.
    if (read < 0 || uint64_t(read) != wanted)
    {
        m_Reader->CloseCurrentFile();
        qkREPORT(qkERR_CORRUPT_DATA, "ExtractCurrentFile : Error %d using unzReadCurrentFile",
                 read < 0 ? int32_t(read) : int32_t(qkZipReader::DATA_ERROR));
        return false;
    }
    // The replacement is done in place and keeps the length: "a\r\nb" becomes "a \nb", still four
    // bytes. Text reading in qkHDFile differs, as it drops the carriage return.
    if (!binary)
    {
        uint8_t* bytes = target.GetBuffer();
        for (uint32_t i = 0; i < wanted; ++i)
            if (bytes[i] == '\r')
                bytes[i] = ' ';
    }
    m_Reader->CloseCurrentFile();
    return true;
}

bool qkFileZipDir::OpenEntry(const char* name, qkStreamBin& target)
{
    return LocateFile(name) && ExtractCurrentFile(target, true);
}

// Makes the named entry current as a side effect. LocateFile returns true only with a reader
// present, so m_Reader can be used after it without another test.
qkDateTime qkFileZipDir::GetFileTime(const char* name)
{
    qkDateTime time;
    time.Clear();
    qkZipEntryInfo info;
    if (LocateFile(name) && m_Reader->GetCurrentFileInfo(&info, nullptr, 0) == qkZipReader::OK)
        time = qkZipFormat::EntryTime(info);
    return time;
}
