// FuzzHarness: the steps the fuzz targets share: quieting the reports, stopping at a broken check, a folder of
// the process for the files a target writes, attaching the input to a stream and writing a value back through a
// stream.
#pragma once

#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>

// Gives the reports of the codes (by default the trace, failure and zero-warning reports) no handler, which
// makes them silent, once per process.
inline void FuzzSilenceReports(std::initializer_list<uint32_t> codes = {qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO})
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    for (uint32_t code : codes)
        qkErrorManager::Get()->SetHandler({code, "Fuzz", nullptr});
}

// Stops the run at a broken promise of a reader or a writer, naming the target's file, the line and the check.
#define FUZZ_REQUIRE(condition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            std::fprintf(stderr, "%s: check failed at line %d: %s\n", __FILE_NAME__, __LINE__, #condition);            \
            __builtin_trap();                                                                                          \
        }                                                                                                              \
    } while (false)

// A handler that shows nothing and tells the reporter not to go on with the report.
inline bool FuzzSilentHandler(const qkErrorInfo&)
{
    return false;
}

// Silences the reports of bad input once per process, so that the fuzzer measures the readers alone: the
// default handler and the failures (and the entries of more) answer with FuzzSilentHandler, traces and
// warnings get no handler.
inline void FuzzSilenceReaderReports(std::initializer_list<qkErrorEntry> more = {})
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    qkErrorManager* errors = qkErrorManager::Get();
    if (errors == nullptr)
        return;
    errors->SetDefaultHandler(FuzzSilentHandler);
    errors->SetHandler({qkERR_FAILED, "Failed", FuzzSilentHandler});
    for (const qkErrorEntry& entry : more)
        errors->SetHandler(entry);
    errors->SetHandler({qkERR_TRACE, "Trace", nullptr});
    errors->SetHandler({qkERR_WARNING, "Warning", nullptr});
}

// Takes the default handler away, once per process: damaged data is reported on most inputs, and the
// reports are not what is being tested.
inline void FuzzSilenceDefaultHandler()
{
    static bool s_Silenced = false;
    if (s_Silenced)
        return;
    qkErrorManager::Get()->SetDefaultHandler(nullptr);
    s_Silenced = true;
}

// A folder of this process in the system's temporary folder, "<name>.<process id>", made on the first call
// and removed again when the process ends. The name of the first call holds for the process.
inline const std::string& FuzzProcessFolder(const char* name)
{
    struct Folder
    {
        explicit Folder(const char* prefix)
        {
            m_Path = (std::filesystem::temp_directory_path() / (std::string(prefix) + "." + std::to_string(getpid())))
                         .string();
            std::filesystem::create_directories(m_Path);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Path, ignored);
        }
        std::string m_Path;
    };
    static const Folder s_Folder(name);
    return s_Folder.m_Path;
}

// Writes the bytes as the whole file; false when the file cannot be made.
inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

// Attaches the input to the stream for reading, without copying it; false for an input larger than limit,
// which the target passes over.
inline bool FuzzAttachInput(qkStreamBin& stream, const uint8_t* data, size_t size, size_t limit)
{
    if (size > limit)
        return false;
    stream.Attach(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    stream.SetMode(qkSTREAM_MODE_READ);
    return true;
}

// Writes source's stream form into a memory stream and reads it into target; false when either fails or,
// with wholeRead, when reading left bytes of the stream unread.
template <class Value> bool FuzzRoundTrip(Value& source, Value& target, bool wholeRead)
{
    qkStreamBin copy;
    copy.SetMode(qkSTREAM_MODE_WRITE);
    if (!source.Serialize(copy))
        return false;
    copy.Seek(0, qkSEEK_SET);
    copy.SetMode(qkSTREAM_MODE_READ);
    if (!target.Serialize(copy))
        return false;
    return !wholeRead || copy.Tell() == copy.GetLength();
}

// Whether two values write the same bytes; false when either fails to write.
template <class Value> bool FuzzSameStreamForm(Value& first, Value& second)
{
    qkStreamBin a;
    a.SetMode(qkSTREAM_MODE_WRITE);
    qkStreamBin b;
    b.SetMode(qkSTREAM_MODE_WRITE);
    return first.Serialize(a) && second.Serialize(b) && a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetLength()) == 0;
}
