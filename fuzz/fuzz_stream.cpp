// Fuzz target of the stream family: a memory stream attached to the input, read as strings, wide strings,
// module headers and nested tagged sections, each value written again and read back unchanged.
#include "FuzzHarness.h"
#include "qkFile.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// What was read must write and read back to the same text.
template <class Text> void CheckRoundTrip(const Text& text)
{
    Text written = text;
    Text back;
    if (!FuzzRoundTrip(written, back, false) || back.GetLength() != text.GetLength() ||
        std::memcmp(back.c_str(), text.c_str(), sizeof(*text.c_str()) * text.GetLength()) != 0)
        std::abort();
}

// Reads one section: its code version comes from the input, then fields chosen by the bytes that follow
// until the section's own end, a nested section, or the end of the input.
void ReadSection(qkStreamIO& stream, uint32_t depth)
{
    uint8_t version = 0;
    if (stream.Read(&version, 1, 1) != 1)
        return;
    qkSerializeTag tag(stream, version & 0x0F);
    for (int field = 0; field < 8; ++field)
    {
        uint8_t op = 0;
        if (stream.Read(&op, 1, 1) != 1)
            return;
        switch (op % 6)
        {
        case 0: {
            qkString text;
            if (text.Serialize(stream))
                CheckRoundTrip(text);
            break;
        }
        case 1: {
            qkUniString text;
            if (text.Serialize(stream))
                CheckRoundTrip(text);
            break;
        }
        case 2:
            if (depth < 16)
                ReadSection(stream, depth + 1);
            break;
        case 3: {
            uint32_t moduleVersion = 0;
            stream.SerializeModuleHeader(moduleVersion, op >> 4, 'Q', 'K', 'M', 'D', "fuzz");
            break;
        }
        case 4: {
            uint32_t value = 0;
            stream.Serialize32(&value);
            break;
        }
        default:
            // The end of this section's fields.
            return;
        }
        if (stream.Tell() > stream.GetLength())
            std::abort();
    }
}

// Reads sections until the stream ends or stops moving.
void ReadAll(qkStreamIO& stream)
{
    while (stream.Tell() < stream.GetLength())
    {
        const uint32_t before = stream.Tell();
        ReadSection(stream, 0);
        if (stream.Tell() == before)
            break;
    }
}

// The file that the disk pass reads: one per process, in the system's temporary folder, removed at exit.
const std::string& DiskCopyName()
{
    static std::string s_Name;
    if (s_Name.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_stream.XXXXXX").string();
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            std::abort();
        close(descriptor);
        s_Name = pattern;
        std::atexit([] { std::remove(s_Name.c_str()); });
    }
    return s_Name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceDefaultHandler();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0xFFFFFFu))
        return 0;
    ReadAll(stream);
    // The input is only ever read: an attached stream must not have grown or moved its buffer.
    if (stream.GetBuffer() != data || stream.GetCapacity() != size)
        std::abort();

    // The same input read from the disk, binary and in text mode, where short reads and carriage returns
    // behave as a file's do. Only small inputs take this slower pass, so that the memory pass keeps its pace.
    if (size > 512)
        return 0;
    std::FILE* copy = std::fopen(DiskCopyName().c_str(), "wb");
    if (copy == nullptr)
        std::abort();
    std::fwrite(data, 1, size, copy);
    std::fclose(copy);
    for (const char* mode : {"rb", "rt"})
    {
        qkFile file(DiskCopyName().c_str(), mode);
        if (!file.IsOpen())
            std::abort();
        ReadAll(file);
    }
    return 0;
}
