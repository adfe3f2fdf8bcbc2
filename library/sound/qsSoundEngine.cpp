// qsSoundEngine: start-up and shutdown of the runtime, the database and the volumes, and the frame's update.
#include "qsSoundEngine.h"

#include "pfSoundDriver.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngineParams.h"
#include "qsSoundListener.h"
#include "qsSoundWave.h"

namespace {

// Brings the sound runtime up and down, passes requests by name or handle to the sound database
// and spreads volume changes over the existing sounds. Startup opens the driver and publishes it
// through qsSetSoundDriver, the shared pointer from which sounds fetch it for their runtime calls;
// LoadDatabase then supplies the entries that LoadSound and PlaySound create sounds from. Update
// carries the frame time to the listener, the database and the driver, in that order. Shutdown
// closes the driver last.
qsSoundEngine* s_Engine = nullptr;

} // namespace

qsSoundEngine::qsSoundEngine()
{
    s_Engine = this;
    if (qkMem* mem = qkMem::Get())
        mem->SetCategory(MEM_CATEGORY, "Sound", 0, 64, 32);
}

qsSoundEngine::~qsSoundEngine()
{
    Shutdown();
    // An engine constructed later has already replaced the pointer and must stay registered when
    // this one goes.
    if (s_Engine == this)
        s_Engine = nullptr;
}

qsSoundEngine* qsSoundEngine::Get()
{
    return s_Engine;
}

bool qsSoundEngine::Startup(const qsSoundEngineParams& params)
{
    if (m_Started != 0)
        return true;
    m_Preference = params.m_Preference;
    pfSoundDriver::Settings settings;
    // Zero and negative parameters take the fallback, so the cast never sees a negative number: a
    // frequency of -1 gives 22050.
    settings.m_Rate = params.m_Frequency > 0 ? uint32_t(params.m_Frequency) : 22050;
    settings.m_Bits = params.m_Bits > 0 ? uint32_t(params.m_Bits) : 16;
    settings.m_Channels = params.m_Channels > 0 ? uint32_t(params.m_Channels) : 2;
    m_Driver = pfSoundDriver::Open(settings);
    if (m_Driver == nullptr)
    {
        m_Started = 0;
        return false;
    }
    ReportRuntimeMessages();
    m_Started = 1;
    qsSetSoundDriver(m_Driver.get());
    m_Listener = qkNEW(MEM_CATEGORY, qsSoundListener, m_Driver.get());
    // Applies a volume that was set before the driver existed; 80 percent reaches the runtime as
    // 0.8.
    m_Driver->SetMasterVolume(float(m_MasterVolume) * 0.01f);
    static const char* const s_Modes[] = {"openal", "loopback", "null"};
    qkREPORT(qkERR_TRACE, "sound: runtime %s at %u Hz", s_Modes[int(m_Driver->GetMode())], settings.m_Rate);
    return true;
}

// Listener and database are deleted while the driver is still open and published, because sounds
// fetch it to stop and release their samples. The last messages are collected before the driver
// closes, and m_Started back at 0 lets Startup run again.
void qsSoundEngine::Shutdown()
{
    if (m_Started == 0)
        return;
    qkDELETE(m_Listener);
    m_Listener = nullptr;
    if (m_Database != nullptr)
        qkDELETE(m_Database);
    m_Database = nullptr;
    ReportRuntimeMessages();
    if (qsGetSoundDriver() == m_Driver.get())
        qsSetSoundDriver(nullptr);
    m_Driver.reset();
    m_Started = 0;
}

bool qsSoundEngine::LoadDatabase(const qkString& path)
{
    if (m_Started == 0)
        return false;
    // The first call creates the database and loads the file; later calls add another file's
    // sections to it. The object stays even when the first load fails, so the next call takes the
    // adding path.
    if (m_Database == nullptr)
    {
        m_Database = qkNEW(MEM_CATEGORY, qsSoundDatabase);
        return m_Database != nullptr && m_Database->Load(path, m_Listener);
    }
    qkINI file;
    if (!file.Load(path, true, true))
        return false;
    return m_Database->AddSections(file);
}

int32_t qsSoundEngine::LoadSound(const qkString& name, int32_t priority)
{
    qkPROBASE_SCOPE("qsSoundEngine::LoadSound");
    return m_Database != nullptr ? m_Database->CreateSound(name, priority) : -1;
}

int32_t qsSoundEngine::PlaySound(const qkString& name)
{
    const int32_t handle = LoadSound(name, -1);
    // The low 16 bits of a handle are its slot: 0x00030007 means slot 7, and -1 gives 0xFFFF.
    if ((uint32_t(handle) & 0xFFFFu) != qsSoundDatabase::NO_SLOT && m_Database != nullptr)
        m_Database->PlaySound(handle);
    return handle;
}

bool qsSoundEngine::IsValid(int32_t handle) const
{
    return GetSound(handle) != nullptr;
}

qsSoundWave* qsSoundEngine::GetSound(int32_t handle) const
{
    return m_Database != nullptr ? m_Database->GetSound(handle) : nullptr;
}

bool qsSoundEngine::ReleaseSound(int32_t handle)
{
    if (m_Database != nullptr)
        m_Database->FreeSound(handle);
    return true;
}

void qsSoundEngine::SetMasterVolume(uint8_t percent)
{
    m_MasterVolume = percent;
    if (m_Driver != nullptr)
        m_Driver->SetMasterVolume(float(percent) * 0.01f);
}

// Ignored until LoadDatabase has created the database. The three category setters sort sounds by
// their flags, and this one takes those neither 3-D nor streaming.
void qsSoundEngine::SetInterfaceVolume(uint8_t percent)
{
    if (m_Database == nullptr)
        return;
    m_Database->m_InterfaceVolume = percent;
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = m_Database->GetSlot(i); sound != nullptr && !sound->Is3D() && !sound->IsStreaming())
            sound->SetCategoryVolume(percent);
}

void qsSoundEngine::SetInGameVolume(uint8_t percent)
{
    if (m_Database == nullptr)
        return;
    m_Database->m_InGameVolume = percent;
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = m_Database->GetSlot(i); sound != nullptr && sound->Is3D())
            sound->SetCategoryVolume(percent);
}

void qsSoundEngine::SetMusicVolume(uint8_t percent)
{
    if (m_Database == nullptr)
        return;
    m_Database->m_MusicVolume = percent;
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = m_Database->GetSlot(i); sound != nullptr && sound->IsStreaming())
            sound->SetCategoryVolume(percent);
}

void qsSoundEngine::Update(float seconds)
{
    qkPROBASE_SCOPE("qsSoundEngine::Update");
    if (m_Listener != nullptr)
        m_Listener->Update(seconds);
    if (m_Database != nullptr)
        m_Database->Update(seconds);
    // The driver counts in milliseconds, so 0.016 s advances it by 16; a frame of zero length
    // skips only this step.
    if (m_Driver != nullptr && seconds > 0.0f)
        m_Driver->Advance(seconds * 1000.0f);
    ReportRuntimeMessages();
}

void qsSoundEngine::ReportRuntimeMessages()
{
    if (m_Driver == nullptr)
        return;
    for (const std::string& message : m_Driver->TakeMessages())
        qkREPORT(qkERR_WARNING, "sound: %s", message.c_str());
}
