// wdControllerBase: registration, the broadcasts to the modules and the situation blocks of the modules.
#include "wdControllerBase.h"

#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "wdMessageCodes.h"
#include "wdModuleBase.h"
#include "wdSituation.h"
#include "wdWorldInstanceBase.h"

#include <algorithm>

namespace {

// Opens the module's block into the stream: "<name>.situation.auto", else the entry named by the module's
// name alone. False when the archive holds neither.
bool OpenBlock(qkFileZipDir& archive, wdModuleBase& module, qkStreamBin& stream, qkString& blockName)
{
    wdGetSituationBlockName(blockName, module.GetName());
    if (archive.OpenEntry(blockName.c_str(), stream))
        return true;
    stream.Close();
    stream.Reset();
    blockName.Assign(module.GetName());
    if (archive.OpenEntry(blockName.c_str(), stream))
        return true;
    stream.Close();
    return false;
}

// How a block too short for its version word is taken: refused like a newer one, or as no situation of the
// module (the module is told so, and the load goes on as if the block were missing).
enum class ShortBlock
{
    Refused,
    Missing,
};

// What the version word in front of a non-empty block allows.
enum class BlockVersion
{
    Sound,
    TooShort,
    Newer,
};

// Reads the version word in front of a non-empty block, leaving the stream behind it in reading mode. A
// block too short to hold the word, or written by a newer program than this one, is reported: reading a
// newer layout as if it were the current one would build garbage.
BlockVersion ReadBlockVersion(qkStreamBin& stream, const qkString& blockName, uint32_t& version)
{
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    if (stream.Read(&version, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[wdControllerBase] situation block <%s> is too short for its version",
                 blockName.c_str());
        return BlockVersion::TooShort;
    }
    if (version > wdDATA_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA,
                 "[wdControllerBase] situation block <%s> has version %u, newer than this program's %u: not read",
                 blockName.c_str(), version, wdDATA_VERSION);
        return BlockVersion::Newer;
    }
    return BlockVersion::Sound;
}

// Walks the modules' situation blocks in order, for every reader of the blocks: a module without a block is
// told so, an empty block is passed over, and a non-empty one whose version word is sound goes to
// read(module, stream, version) with the stream behind the word. A block newer than this program is never
// read: it is reported, the module is left as it is and the walk fails. A block too short for its word is
// refused the same way, or taken as missing where the caller asks. With sampleLoadingTime the loading time is
// sampled after each module when it is being shown. False when a block was refused or read failed, but every
// module is still walked.
template <class Read>
bool ReadModuleBlocks(const wdObjectList<wdModuleBase>& modules, qkFileZipDir& archive, bool sampleLoadingTime,
                      ShortBlock shortBlock, Read read)
{
    bool result = true;
    qkString blockName;
    for (wdModuleBase* module : modules)
    {
        qkStreamBin stream;
        if (!OpenBlock(archive, *module, stream, blockName))
            module->NoSituation();
        else if (stream.GetLength() > 0)
        {
            uint32_t version = 0;
            switch (ReadBlockVersion(stream, blockName, version))
            {
            case BlockVersion::Sound:
                if (!read(*module, stream, version))
                    result = false;
                break;
            case BlockVersion::TooShort:
                if (shortBlock == ShortBlock::Missing)
                    module->NoSituation();
                else
                    result = false;
                break;
            case BlockVersion::Newer:
                result = false;
                break;
            }
        }
        stream.Close();
        if (sampleLoadingTime && wdIsShowLoadingTime())
            wdTakeLoadingSample();
    }
    return result;
}

} // namespace

wdControllerBase::wdControllerBase() = default;

bool wdControllerBase::ReadBlockVersion(qkStreamBin& stream, const qkString& blockName, uint32_t& version)
{
    return ::ReadBlockVersion(stream, blockName, version) == BlockVersion::Sound;
}

wdControllerBase::~wdControllerBase()
{
    if (m_Registered)
    {
        if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
            world->RemoveController(this);
        else
            qkREPORT(wdMSG_WARNING, "[~wdControllerBase] cannot unregister self: world instance is NULL");
        m_Registered = false;
    }
    // Modules that outlive their controller must not unregister from it later.
    for (wdModuleBase* module : m_Modules)
    {
        module->m_Registered = false;
        module->m_Controller = nullptr;
    }
    m_Modules.clear();
}

bool wdControllerBase::Ignite(const char*)
{
    wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent();
    m_Registered = world != nullptr && world->AddController(this);
    m_Ignited = true;
    return true;
}

void wdControllerBase::Shutdown()
{
    if (m_Registered)
    {
        if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
            world->RemoveController(this);
        else
            qkREPORT(wdMSG_WARNING, "[~wdControllerBase] cannot unregister self: world instance is NULL");
        m_Registered = false;
    }
    if (!m_Modules.empty())
    {
        const int count = static_cast<int>(m_Modules.size());
        qkREPORT(wdMSG_WARNING, "[wdControllerBase] modules list not empty (%d module%sleft)", count,
                 count == 1 ? " " : "s ");
        while (!m_Modules.empty())
        {
            wdModuleBase* first = m_Modules.front();
            first->Shutdown();
            // A module whose Shutdown does not unregister it would keep this loop going for ever.
            if (!m_Modules.empty() && m_Modules.front() == first)
            {
                m_Modules.pop_front();
                first->m_Registered = false;
                first->m_Controller = nullptr;
            }
        }
    }
    m_Ignited = false;
    m_ShutDown = true;
}

void wdControllerBase::RenderReflection()
{
    for (wdModuleBase* module : m_Modules)
        module->RenderReflection();
}

bool wdControllerBase::QueryA(int)
{
    return false;
}

bool wdControllerBase::QueryB(int)
{
    return false;
}

bool wdControllerBase::m_bLoadSituation(qkFileZipDir& archive)
{
    return ReadModuleBlocks(m_Modules, archive, true, ShortBlock::Refused,
                            [](wdModuleBase& module, qkStreamBin& stream, uint32_t version) {
                                wdSetLoadedVersion(version);
                                module.ClearNoSituationData();
                                // A module that keeps nothing in the situation fails nothing.
                                return module.Serialize(stream) || module.HasNoSituationData();
                            });
}

bool wdControllerBase::LoadModulesSituation(qkFileZipDir& archive)
{
    // A block too short for its version word is no situation of the module: reading on would leave the
    // previous module's version in place for this one.
    return ReadModuleBlocks(m_Modules, archive, false, ShortBlock::Missing,
                            [](wdModuleBase& module, qkStreamBin& stream, uint32_t version) {
                                wdSetLoadedVersion(version);
                                return module.Serialize(stream);
                            });
}

bool wdControllerBase::m_bSaveSituation(qkFileZipDir& archive)
{
    bool result = true;
    qkString blockName;
    for (wdModuleBase* module : m_Modules)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        wdSetLoadedVersion(wdDATA_VERSION);
        const uint32_t version = wdDATA_VERSION;
        stream.Write(&version, 4, 1);
        module->ClearNoSituationData();
        if (module->Serialize(stream))
        {
            wdGetSituationBlockName(blockName, module->GetName());
            stream.Seek(0, qkSEEK_SET);
            stream.SetMode(qkSTREAM_MODE_READ);
            if (!archive.AddFile(blockName.c_str(), stream, stream.GetLength(), false))
            {
                qkREPORT(wdMSG_WARNING, "[wdControllerBase] situation block <%s> could not be written",
                         blockName.c_str());
                result = false;
            }
        }
        // A module that has nothing to save (the base Serialize) writes no block and fails nothing.
        else if (!module->HasNoSituationData())
            result = false;
        stream.Close();
    }
    return result;
}

bool wdControllerBase::m_bLinkSituation()
{
    for (wdModuleBase* module : m_Modules)
        module->m_bLinkSituation();
    return true;
}

bool wdControllerBase::m_bPostLinkSituation()
{
    for (wdModuleBase* module : m_Modules)
        module->m_bPostLinkSituation();
    return true;
}

bool wdControllerBase::m_bLateLoadSituation(qkFileZipDir& archive)
{
    // The late pass reads each block again from its version word.
    return ReadModuleBlocks(m_Modules, archive, false, ShortBlock::Refused,
                            [](wdModuleBase& module, qkStreamBin& stream, uint32_t) {
                                stream.Seek(0, qkSEEK_SET);
                                return module.SerializeLate(stream);
                            });
}

void wdControllerBase::OnFrameMessage(int, int, int) {}

void wdControllerBase::HookA()
{
    for (wdModuleBase* module : m_Modules)
        module->HookA();
}

void wdControllerBase::HookC(int) {}

void wdControllerBase::HookD()
{
    for (wdModuleBase* module : m_Modules)
        module->HookD();
}

void wdControllerBase::HookE()
{
    for (wdModuleBase* module : m_Modules)
        module->HookE();
}

void wdControllerBase::OnGraphicsOptionsChanged(const int32_t* values, uint32_t count)
{
    for (wdModuleBase* module : m_Modules)
        module->OnOptionsChanged(values, count);
}

bool wdControllerBase::AddModule(wdModuleBase* module)
{
    if (std::find(m_Modules.begin(), m_Modules.end(), module) != m_Modules.end())
    {
        qkREPORT(wdMSG_WARNING, "[wdControllerBase] module already registered");
        return false;
    }
    m_Modules.push_back(module);
    return true;
}

bool wdControllerBase::RemoveModule(wdModuleBase* module)
{
    auto found = std::find(m_Modules.begin(), m_Modules.end(), module);
    if (found == m_Modules.end())
        return false;
    m_Modules.erase(found);
    return true;
}
