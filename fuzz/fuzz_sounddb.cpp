// Fuzz target of the sound definitions: the input is SoundDB.ini and the one file it includes (split at a line
// "%%"), loaded by the sound engine on the null runtime; a sound is made and played for every entry, and the
// sounds are updated for half a second. Every entry keeps its ranges (priority and volume 0 to 100, start delay
// -1 or 0 to 60,000, finite 3-D distances with 0 < minimum <= maximum, no 3-D stream), the table never holds
// more than 200 sounds nor 32 streams, and releasing everything leaves nothing.
#include "FuzzHarness.h"
#include "qkINI.h"
#include "qsSoundDatabase.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "qsSoundWave.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool SoundSettings(const qsSoundSettings& s)
{
    const bool distances = s.m_Is3D == 0 || (std::isfinite(s.m_MinDistance) && std::isfinite(s.m_MaxDistance) &&
                                             s.m_MinDistance > 0.0f && s.m_MinDistance <= s.m_MaxDistance);
    return s.m_Priority >= 0 && s.m_Priority <= 100 && s.m_Volume >= 0 && s.m_Volume <= 100 &&
           (s.m_StartDelay == -1 || (s.m_StartDelay >= 0 && s.m_StartDelay <= 60000)) && distances &&
           !(s.m_Is3D != 0 && s.m_Streaming != 0);
}

qsSoundEngine& Engine()
{
    static std::unique_ptr<qsSoundEngine> s_Engine;
    if (s_Engine == nullptr)
    {
        setenv("VH_SOUND", "null", 1);
        s_Engine = std::make_unique<qsSoundEngine>();
        qsSoundEngineParams params;
        if (!s_Engine->Startup(params))
            std::abort();
    }
    return *s_Engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > 32 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The files the entries name are read: a device or a system folder could block or be endless.
    for (const char* refused : {"/dev", "/proc", "/sys", "\\dev", "\\proc", "\\sys"})
        if (text.find(refused) != std::string::npos)
            return 0;
    const size_t split = text.find("\n%%\n");
    const std::string main = split == std::string::npos ? text : text.substr(0, split);
    const std::string include = split == std::string::npos ? std::string() : text.substr(split + 4);
    const std::string folder = FuzzProcessFolder("fuzz_sounddb");
    const std::string path = folder + "/SoundDB.ini";
    const std::string head = "[#INCLUDE]\nFILE0 = included.ini\n";
    if (!FuzzWriteFile(path, reinterpret_cast<const uint8_t*>((head + main).data()), head.size() + main.size()) ||
        !FuzzWriteFile(folder + "/included.ini", reinterpret_cast<const uint8_t*>(include.data()), include.size()))
        return 0;
    qsSoundEngine& engine = Engine();
    if (qsSoundDatabase* database = engine.GetDatabase())
        database->ReleaseAll();
    if (!engine.LoadDatabase(qkString(path.c_str())))
        return 0;
    qsSoundDatabase& database = *engine.GetDatabase();
    qkINI sections;
    if (!sections.Load(qkString(path.c_str()), true, true))
        return 0;
    auto each = [&](const qkINI& file, auto& self) -> void {
        for (uint32_t i = 0; i < file.GetSectionCount() && i < 400; ++i)
        {
            const qkString& name = file.GetSectionName(i);
            if (const qsSoundDatabaseElement* entry = database.Find(name))
                if (!SoundSettings(entry->GetSettings()))
                {
                    std::fprintf(stderr, "entry %s keeps a value out of its range\n", name.c_str());
                    std::abort();
                }
            engine.PlaySound(name);
            if (database.GetLiveCount() > qsSoundDatabase::SLOT_COUNT)
                std::abort();
        }
        for (uint32_t i = 0; i < file.GetIncludeCount(); ++i)
            if (const qkINI* child = file.GetInclude(i))
                self(*child, self);
    };
    each(sections, each);
    for (int frame = 0; frame < 25; ++frame)
    {
        engine.Update(0.02f);
        int32_t streams = 0;
        for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
            if (qsSoundWave* sound = database.GetSlot(i); sound != nullptr && sound->IsStreaming())
                ++streams;
        if (streams > qsSoundDatabase::STREAM_SLOT_COUNT || database.GetLiveCount() > qsSoundDatabase::SLOT_COUNT)
            std::abort();
    }
    database.ReleaseAll();
    if (database.GetLiveCount() != 0 || database.GetEntryCount() != 0)
        std::abort();
    return 0;
}
