// Fuzz target of situations: the input is cut into blocks, which go into a situation archive that a small
// world of controllers and modules loads, links and post-links.
#include "cLinkTable.h"
#include "qkErrorManager.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "wdControllerBase.h"
#include "wdModuleBase.h"
#include "wdWorldInstanceBase.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The archive layer works on files: the archive goes into one in-memory file, named through /proc.
const std::string& ArchivePath()
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        const int fd = memfd_create("fuzz_situation", 0);
        if (fd < 0)
            std::abort();
        s_Path = "/proc/self/fd/" + std::to_string(fd);
    }
    return s_Path;
}

std::vector<void*>& LiveObjects()
{
    static std::vector<void*> s_Objects;
    return s_Objects;
}

// Names, a title and a tagged section: the string readers and the tag checks over block data.
class NamesModule : public wdModuleBase
{
public:
    using wdModuleBase::wdModuleBase;
    const char* GetName() override { return "names"; }
    bool Serialize(qkStreamIO& stream) override
    {
        if (!cLinkTable::Get()->SerializePointer(stream, this, cLinkKind::Module))
            return false;
        qkSerializeTag tag(stream, 3);
        if (!m_Title.Serialize(stream))
            return false;
        if (tag.GetVersion() >= 2 && !m_Names.Serialize(stream))
            return false;
        return !stream.HasDataError();
    }

    qkString m_Title;
    qkVString m_Names;
};

// A list of references to other objects, relinked after the load.
class RefsModule : public wdModuleBase
{
public:
    using wdModuleBase::wdModuleBase;
    const char* GetName() override { return "refs"; }
    bool Serialize(qkStreamIO& stream) override
    {
        cLinkTable* links = cLinkTable::Get();
        if (!links->SerializePointer(stream, this, cLinkKind::Module))
            return false;
        uint32_t count = uint32_t(m_Refs.size());
        if (stream.Serialize(&count, 4, 1) != 1 || count > stream.GetRemaining() / 4)
            return false;
        m_Refs.assign(count, nullptr);
        for (void*& ref : m_Refs)
            if (!links->SerializeReference(stream, ref))
                return false;
        return true;
    }
    bool m_bLinkSituation() override
    {
        for (void*& ref : m_Refs)
            cLinkTable::Get()->LinkReference(ref, cLinkKind::Module);
        return true;
    }
    bool m_bPostLinkSituation() override
    {
        // Every linked reference is one of the world's objects, or none.
        for (void* ref : m_Refs)
        {
            bool known = ref == nullptr;
            for (void* object : LiveObjects())
                known = known || ref == object;
            if (!known)
                std::abort();
        }
        return true;
    }

    std::vector<void*> m_Refs;
};

// A module that has nothing to save and a second pass over its block.
class LateModule : public wdModuleBase
{
public:
    using wdModuleBase::wdModuleBase;
    const char* GetName() override { return "late"; }
    bool SerializeLate(qkStreamIO& stream) override
    {
        uint32_t version = 0;
        return stream.Read(&version, 4, 1) == 1;
    }
};

const char* const s_EntryNames[] = {
    "names.situation.auto", "refs.situation.auto", "late.situation.auto", "names", "refs", "other.situation.auto"};

// The input: blocks, each an entry-name selector byte, a 16-bit little-endian length and that many bytes
// (fewer at the end of the input).
bool WriteArchive(const uint8_t* data, size_t size)
{
    qkFileZipDir archive(ArchivePath().c_str(), "wb");
    size_t position = 0;
    while (position + 3 <= size)
    {
        const char* name = s_EntryNames[data[position] % (sizeof(s_EntryNames) / sizeof(s_EntryNames[0]))];
        size_t length = size_t(data[position + 1]) | size_t(data[position + 2]) << 8;
        position += 3;
        if (length > size - position)
            length = size - position;
        qkStreamBin stream;
        if (length > 0)
            stream.CreateCopy(data + position, uint32_t(length));
        stream.SetMode(qkSTREAM_MODE_READ);
        archive.AddFile(name, stream, length, true);
        position += length;
    }
    return archive.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Silenced = false;
    if (!s_Silenced)
    {
        // Damaged blocks are reported on nearly every input; the reports are not what is tested here.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", nullptr});
        s_Silenced = true;
    }
    if (size > 0x40000 || !WriteArchive(data, size))
        return 0;

    cLinkTable links;
    cLinkTable::Publish(&links);
    wdWorldInstanceBase world;
    world.Ignite();
    wdControllerBase first;
    wdControllerBase second;
    first.Ignite("");
    second.Ignite("");
    NamesModule names(&first);
    RefsModule refs(&second);
    LateModule late(&second);
    names.Ignite("");
    refs.Ignite("");
    late.Ignite("");
    LiveObjects() = {&names, &refs, &late};
    {
        qkFileZipDir archive(ArchivePath().c_str(), "rb");
        world.m_bLoadSituation(archive);
        second.m_bLateLoadSituation(archive);
    }
    if (links.IsLoading())
        std::abort();
    names.Shutdown();
    refs.Shutdown();
    late.Shutdown();
    first.Shutdown();
    second.Shutdown();
    world.Shutdown();
    cLinkTable::Publish(nullptr);
    return 0;
}
