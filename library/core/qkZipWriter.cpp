// qkZipWriter: writes zip-directory archives in either signature form, over zlib's raw deflate.
#include "qkZipWriter.h"

#include "pfDiskPath.h"
#include "qkMem.h"
#include "qkZipFormat.h"
#include "qkZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using Z = qkZipFormat;

// Compressed bytes are gathered up to this amount before they go to WriteBytes.
constexpr uint32_t s_OutputSize = 16384;
// Entries small enough to stay within this buffer can have their local header completed in memory,
// without another write to the file.
constexpr uint32_t s_FileBufferSize = 65536;

} // namespace

// One deflate stream serves every entry: resetting it between entries spares allocating and clearing its
// quarter of a megabyte of tables for each file.
struct qkZipWriter::Deflater
{
    // zlib's state points back to its stream, so an initialised one must stay at its address;
    // entries hold a pointer to it, not a copy.
    z_stream m_Stream{};
    // deflateReset keeps the level, so an entry with another level needs the stream set up anew.
    int32_t m_Level = -1;
    bool m_Ready = false;
};

// State of the entry being written, from OpenNewFile until CloseFile or AbandonFile. Its central
// header is built here and joins m_Central when the entry is closed, so an abandoned entry does
// not appear in the directory.
struct qkZipWriter::OpenEntry
{
    // Borrowed from m_Deflater, which outlives the entry; null for a stored entry.
    z_stream* m_Stream = nullptr;
    bool m_Deflating = false;
    uint64_t m_LocalPosition = 0; // of the local header in the file
    uint32_t m_Crc = 0;
    uint64_t m_In = 0;  // uncompressed bytes
    uint64_t m_Out = 0; // compressed bytes written or waiting in the output buffer
    uint32_t m_OutputCount = 0;
    qkVector<uint8_t> m_CentralHeader;
    uint8_t* m_Output = nullptr; // the writer's output buffer
};

qkZipWriter* qkZipWriter::Open(const char* name, bool append)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    const std::string path = pfDiskPath(name);
    // "r+b" needs an existing file and keeps its contents, while "wb" creates the file or empties
    // it.
    std::FILE* file = std::fopen(path.c_str(), append ? "r+b" : "wb");
    if (file == nullptr)
        return nullptr;
    qkZipWriter* writer = qkNEW(qkMEM_CAT_DEFAULT, qkZipWriter);
    if (writer == nullptr)
    {
        std::fclose(file);
        return nullptr;
    }
    writer->m_File = file;
    // The descriptor belongs to m_File and ends with its fclose. Output goes through pwrite on it,
    // past the buffer of the FILE, which serves just to read the old directory.
    writer->m_Descriptor = fileno(file);
    writer->m_Buffer = static_cast<uint8_t*>(qkMALLOC(qkMEM_CAT_DEFAULT, s_FileBufferSize));
    writer->m_Output = static_cast<uint8_t*>(qkMALLOC(qkMEM_CAT_DEFAULT, s_OutputSize));
    if (writer->m_Buffer == nullptr || writer->m_Output == nullptr)
    {
        qkDELETE(writer);
        return nullptr;
    }
    if (append)
    {
        // The archive continues: its central directory is kept in memory and the new entries go over it.
        qkZipEndRecord end;
        off_t size = -1;
        bool ok = fseeko(file, 0, SEEK_END) == 0 && (size = ftello(file)) >= 0 &&
                  qkZipReader::FindEndRecord(file, uint64_t(size), end);
        if (ok)
        {
            try
            {
                // An allocation that throws becomes ok = false, so the writer is deleted and its
                // file closed below.
                writer->m_Central.resize(end.m_CentralSize);
            }
            catch (const std::exception&)
            {
                ok = false;
            }
        }
        const uint64_t centralStart = end.m_Prefix + end.m_CentralOffset;
        ok = ok && (end.m_CentralSize == 0 ||
                    (fseeko(file, off_t(centralStart), SEEK_SET) == 0 &&
                     std::fread(writer->m_Central.data(), 1, end.m_CentralSize, file) == end.m_CentralSize));
        if (!ok)
        {
            qkDELETE(writer);
            return nullptr;
        }
        writer->m_Prefix = end.m_Prefix;
        // New entries overwrite the old directory on disk, so the archive is complete again only
        // when Close has written the longer directory behind them.
        writer->m_Position = centralStart;
        writer->m_BufferStart = centralStart;
        writer->m_EntryCount = end.m_EntryCount;
    }
    return writer;
}

qkZipWriter::~qkZipWriter()
{
    // Drops an unfinished entry without writing anything. The directory and the end record are
    // written by Close, not here.
    AbandonFile();
    if (m_File != nullptr)
        std::fclose(m_File);
    if (m_Buffer != nullptr)
        qkFREE(m_Buffer);
    if (m_Output != nullptr)
        qkFREE(m_Output);
    if (m_Deflater != nullptr)
    {
        if (m_Deflater->m_Ready)
            deflateEnd(&m_Deflater->m_Stream);
        qkDELETE(m_Deflater);
    }
}

// Writes the buffer at its file position.
bool qkZipWriter::FlushFile()
{
    uint32_t done = 0;
    // pwrite may take fewer bytes than asked for, so the loop goes on behind those already
    // written.
    while (done < m_BufferCount)
    {
        const ssize_t written =
            pwrite(m_Descriptor, m_Buffer + done, m_BufferCount - done, off_t(m_BufferStart + done));
        if (written <= 0)
        {
            // The error sticks: WriteBytes then refuses further data, and OpenNewFile and Close
            // return it.
            m_Error = FILE_ERROR;
            return false;
        }
        done += uint32_t(written);
    }
    // m_Position equals m_BufferStart + m_BufferCount before and after this; AbandonFile and the
    // patching in CloseFile depend on that.
    m_BufferStart += m_BufferCount;
    m_BufferCount = 0;
    return true;
}

bool qkZipWriter::WriteBytes(const void* data, uint64_t length)
{
    if (m_Error != OK)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (length > 0)
    {
        // A full buffer is written when more bytes arrive, not at once. Of 100,000 bytes put into
        // an empty buffer, 65,536 go to the file and 34,464 stay in memory.
        if (m_BufferCount == s_FileBufferSize && !FlushFile())
            return false;
        const uint32_t piece = uint32_t(std::min<uint64_t>(length, s_FileBufferSize - m_BufferCount));
        std::memcpy(m_Buffer + m_BufferCount, bytes, piece);
        m_BufferCount += piece;
        m_Position += piece;
        bytes += piece;
        length -= piece;
    }
    return true;
}

int32_t qkZipWriter::OpenNewFile(const char* name, uint32_t dosDate, int32_t method, int32_t level, bool variant)
{
    // An entry still open is completed first; if that fails, the new one is not begun.
    if (m_Entry != nullptr)
    {
        const int32_t error = CloseFile();
        if (error != OK)
            return error;
    }
    if (m_Error != OK)
        return m_Error;
    if (name == nullptr || (method != 0 && method != Z_DEFLATED))
        return PARAM_ERROR;
    const size_t nameLength = std::strlen(name);
    // The name length has a 16-bit field, and the entry's offset from the start of the archive
    // must fit its header field too.
    if (nameLength > 0xFFFF || m_EntryCount >= s_MaxEntries || m_Position - m_Prefix > s_MaxSize)
        return FORMAT_LIMIT;

    OpenEntry* entry = qkNEW(qkMEM_CAT_DEFAULT, OpenEntry);
    if (entry == nullptr)
        return INTERNAL_ERROR;
    // Notes the deflate level in the header: 8 or 9 gives 2, level 2 gives 4, level 1 gives 6,
    // others 0. qkZipReader tests none of these values.
    uint32_t flag = 0;
    if (method == Z_DEFLATED && (level == 8 || level == 9))
        flag = 2;
    else if (method == Z_DEFLATED && level == 2)
        flag = 4;
    else if (method == Z_DEFLATED && level == 1)
        flag = 6;
    try
    {
        // The zero fill supplies the fields not set below, such as the extra and comment lengths.
        // The CRC and sizes stay 0 until CloseFile knows them.
        entry->m_CentralHeader.assign(Z::s_CentralHeaderSize + nameLength, 0);
    }
    catch (const std::exception&)
    {
        qkDELETE(entry);
        return INTERNAL_ERROR;
    }
    uint8_t* c = entry->m_CentralHeader.data();
    Z::PutSignature(c, variant, Z::s_CentralHeader);
    Z::Put16(c + Z::s_CentralVersionMadeBy, 0);  // version made by
    Z::Put16(c + Z::s_CentralVersionNeeded, 20); // version needed
    Z::Put16(c + Z::s_CentralFlag, flag);
    Z::Put16(c + Z::s_CentralMethod, uint32_t(method));
    Z::Put32(c + Z::s_CentralDosDate, dosDate);
    Z::Put16(c + Z::s_CentralNameLength, uint32_t(nameLength));
    // Counted from the start of the archive, not of the file: with a prefix of 100 and a position
    // of 1100, 1000 is stored.
    Z::Put32(c + Z::s_CentralLocalHeaderOffset, uint32_t(m_Position - m_Prefix));
    std::memcpy(c + Z::s_CentralHeaderSize, name, nameLength);

    uint8_t local[Z::s_LocalHeaderSize] = {};
    Z::PutSignature(local, variant, Z::s_LocalHeader);
    Z::Put16(local + Z::s_LocalVersionNeeded, 20);
    Z::Put16(local + Z::s_LocalFlag, flag);
    Z::Put16(local + Z::s_LocalMethod, uint32_t(method));
    Z::Put32(local + Z::s_LocalDosDate, dosDate);
    Z::Put16(local + Z::s_LocalNameLength, uint32_t(nameLength));
    if (method == Z_DEFLATED)
    {
        if (m_Deflater == nullptr)
            m_Deflater = qkNEW(qkMEM_CAT_DEFAULT, Deflater);
        bool ready = m_Deflater != nullptr;
        // The reset also clears what an abandoned entry left unfinished in the stream.
        if (ready && m_Deflater->m_Ready && m_Deflater->m_Level == level)
            ready = deflateReset(&m_Deflater->m_Stream) == Z_OK;
        else if (ready)
        {
            if (m_Deflater->m_Ready)
                deflateEnd(&m_Deflater->m_Stream);
            m_Deflater->m_Stream = z_stream{};
            m_Deflater->m_Level = level;
            ready = deflateInit2(&m_Deflater->m_Stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        }
        // After a failed set-up m_Ready is false, so deflateEnd is not called on that stream and
        // the next entry sets it up again, even at the same level.
        if (m_Deflater != nullptr)
            m_Deflater->m_Ready = ready;
        if (!ready)
        {
            qkDELETE(entry);
            return INTERNAL_ERROR;
        }
        entry->m_Stream = &m_Deflater->m_Stream;
        entry->m_Deflating = true;
    }
    entry->m_LocalPosition = m_Position;
    entry->m_Output = m_Output;
    // WriteBytes fails only with m_Error set, so nothing can be appended behind a half-written
    // header.
    if (!WriteBytes(local, sizeof local) || !WriteBytes(name, nameLength))
    {
        qkDELETE(entry);
        return FILE_ERROR;
    }
    m_Entry = entry;
    return OK;
}

int32_t qkZipWriter::FlushOutput()
{
    OpenEntry* entry = m_Entry;
    if (!WriteBytes(entry->m_Output, entry->m_OutputCount))
        return FILE_ERROR;
    entry->m_OutputCount = 0;
    return OK;
}

int32_t qkZipWriter::Write(const void* data, uint32_t length)
{
    OpenEntry* entry = m_Entry;
    if (entry == nullptr || (data == nullptr && length > 0))
        return PARAM_ERROR;
    // Tested before anything is counted or written, so a refused call leaves the entry as it was.
    if (entry->m_In + length > s_MaxSize)
        return FORMAT_LIMIT;
    entry->m_Crc = uint32_t(crc32(entry->m_Crc, static_cast<const Bytef*>(data), length));
    entry->m_In += length;
    if (!entry->m_Deflating)
    {
        if (!WriteBytes(data, length))
            return FILE_ERROR;
        entry->m_Out += length;
        return OK;
    }
    z_stream& stream = *entry->m_Stream;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = length;
    // Goes on until deflate has taken the whole input, since the caller's buffer need not outlive
    // the call. Output may remain inside zlib until CloseFile.
    while (stream.avail_in > 0)
    {
        int result = Z_OK;
        const int32_t error = DeflateStep(Z_NO_FLUSH, result);
        if (error != OK)
            return error;
    }
    return OK;
}

int32_t qkZipWriter::DeflateStep(int flush, int& zlibResult)
{
    OpenEntry* entry = m_Entry;
    // Making room first guarantees deflate some output space, without which it could not progress.
    if (entry->m_OutputCount == s_OutputSize && FlushOutput() != OK)
        return FILE_ERROR;
    z_stream& stream = *entry->m_Stream;
    stream.next_out = entry->m_Output + entry->m_OutputCount;
    stream.avail_out = s_OutputSize - entry->m_OutputCount;
    const uInt before = stream.avail_out;
    zlibResult = deflate(&stream, flush);
    entry->m_OutputCount += before - stream.avail_out;
    entry->m_Out += before - stream.avail_out;
    // While finishing, Z_OK means that more output is waiting and the caller must step again;
    // Z_STREAM_END means that all of it is out.
    const bool fine = zlibResult == Z_OK || (flush == Z_FINISH && zlibResult == Z_STREAM_END);
    return fine ? OK : DATA_ERROR;
}

int32_t qkZipWriter::CloseFile()
{
    OpenEntry* entry = m_Entry;
    if (entry == nullptr)
        return PARAM_ERROR;
    int32_t error = m_Error;
    uint32_t text = 0;
    if (entry->m_Deflating && error == OK)
    {
        z_stream& stream = *entry->m_Stream;
        // The finishing steps take no new input; they drain what deflate still holds and add the
        // end of the stream, also for an entry without data.
        stream.avail_in = 0;
        for (int result = Z_OK; result != Z_STREAM_END && error == OK;)
            error = DeflateStep(Z_FINISH, result);
        // deflate makes this guess from the data it has seen; for stored entries text stays 0.
        text = stream.data_type == Z_TEXT ? 1 : 0;
    }
    if (error == OK && entry->m_OutputCount > 0 && FlushOutput() != OK)
        error = FILE_ERROR;
    // The entry, its central header and the end record must all stay within 32-bit offsets.
    const uint64_t end = m_Position - m_Prefix;
    // Checked while the entry can still be dropped, and with the directory and end record counted
    // in, so that Close has room for them.
    if (error == OK && (entry->m_Out > s_MaxSize || entry->m_In > s_MaxSize ||
                        end + m_Central.size() + entry->m_CentralHeader.size() + Z::s_EndRecordSize > s_MaxSize))
        error = FORMAT_LIMIT;
    if (error != OK)
    {
        AbandonFile();
        return error;
    }
    entry->m_Deflating = false;

    uint8_t* c = entry->m_CentralHeader.data();
    Z::Put32(c + Z::s_CentralCrc, entry->m_Crc);
    Z::Put32(c + Z::s_CentralCompressedSize, uint32_t(entry->m_Out));
    Z::Put32(c + Z::s_CentralUncompressedSize, uint32_t(entry->m_In));
    Z::Put16(c + Z::s_CentralInternalAttributes, text);
    try
    {
        // Done before the local header is patched: if the allocation fails, the entry is abandoned
        // with nothing to undo in m_Central.
        m_Central.insert(m_Central.end(), entry->m_CentralHeader.begin(), entry->m_CentralHeader.end());
    }
    catch (const std::exception&)
    {
        AbandonFile();
        return INTERNAL_ERROR;
    }
    uint8_t sizes[12];
    Z::Put32(sizes, entry->m_Crc);
    // The three fields are adjacent, so one 12-byte block covers them: CRC at 0, compressed size
    // at 18 - 14 = 4, uncompressed size at 22 - 14 = 8.
    Z::Put32(sizes + (Z::s_LocalCompressedSize - Z::s_LocalCrc), uint32_t(entry->m_Out));
    Z::Put32(sizes + (Z::s_LocalUncompressedSize - Z::s_LocalCrc), uint32_t(entry->m_In));
    const uint64_t sizesPosition = entry->m_LocalPosition + Z::s_LocalCrc;
    bool written = true;
    if (sizesPosition >= m_BufferStart)
        std::memcpy(m_Buffer + (sizesPosition - m_BufferStart), sizes, sizeof sizes);
    else
        written = FlushFile() && pwrite(m_Descriptor, sizes, sizeof sizes, off_t(sizesPosition)) == sizeof sizes;
    if (!written)
    {
        m_Error = FILE_ERROR;
        // Takes back the central header added above, so the directory again matches m_EntryCount.
        m_Central.resize(m_Central.size() - entry->m_CentralHeader.size());
        AbandonFile();
        return FILE_ERROR;
    }
    ++m_EntryCount;
    qkDELETE(entry);
    m_Entry = nullptr;
    return OK;
}

void qkZipWriter::AbandonFile()
{
    OpenEntry* entry = m_Entry;
    if (entry == nullptr)
        return;
    // The next entry, or the central directory, is written where this one began; closing the archive cuts
    // the file behind what it writes.
    if (entry->m_LocalPosition >= m_BufferStart)
        m_BufferCount = uint32_t(entry->m_LocalPosition - m_BufferStart);
    else
    {
        // Part of the entry is already on disk, so the buffer is emptied and moved back; later
        // writes overwrite those bytes. An entry begun at 60,000 with the buffer at 65,536 moves
        // it to 60,000.
        m_BufferStart = entry->m_LocalPosition;
        m_BufferCount = 0;
    }
    m_Position = entry->m_LocalPosition;
    qkDELETE(entry);
    m_Entry = nullptr;
}

int32_t qkZipWriter::Close(bool variant)
{
    int32_t error = OK;
    // A failed entry has been abandoned by now. Unless m_Error is set, the archive is still
    // completed without it, and the error is returned all the same.
    if (m_Entry != nullptr)
        error = CloseFile();
    if (m_Error != OK)
        error = m_Error;
    // Taken before the directory is written, because WriteBytes moves m_Position.
    const uint64_t centralOffset = m_Position - m_Prefix;
    uint8_t end[Z::s_EndRecordSize] = {};
    Z::PutSignature(end, variant, Z::s_EndRecord);
    Z::Put16(end + Z::s_EndEntriesHere, m_EntryCount);
    Z::Put16(end + Z::s_EndEntries, m_EntryCount);
    Z::Put32(end + Z::s_EndCentralSize, uint32_t(m_Central.size()));
    Z::Put32(end + Z::s_EndCentralOffset, uint32_t(centralOffset));
    if (!WriteBytes(m_Central.data(), m_Central.size()) || !WriteBytes(end, sizeof end))
        error = FILE_ERROR;
    // The cut removes what lies behind the new end, such as the rest of an abandoned entry or of
    // the old directory. An earlier error is kept over one found here.
    if ((m_Error == OK && !FlushFile()) || ftruncate(m_Descriptor, off_t(m_Position)) != 0)
        error = error == OK ? FILE_ERROR : error;
    if (std::fclose(m_File) != 0 && error == OK)
        error = FILE_ERROR;
    // Keeps the destructor from closing the file a second time. Close may be called once; after it
    // the writer can only be deleted.
    m_File = nullptr;
    return error;
}
