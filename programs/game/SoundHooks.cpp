// SoundHooks: the sound engine made, started and destroyed for the frame, and the saynetes' four sound entries.
#include "SoundHooks.h"

#include "fwkFrameWnd.h"
#include "qkMem.h"
#include "qsSound3DParams.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "qsSoundWave.h"
#include "saySoundHooks.h"
#include "wdProgramHooks.h"

namespace {

// Installs four entries that capture nothing and look the engine up on each call, so a call made
// without an engine does nothing or reports failure.
void FillSayneteSounds()
{
    saySoundHooks& hooks = sayGetSoundHooks();
    hooks.m_PlaySound = [](const qkString& name) -> int32_t {
        qsSoundEngine* engine = qsSoundEngine::Get();
        if (engine == nullptr)
            return -1;
        const int32_t handle = engine->PlaySound(name);
        // Any handle the engine does not recognise becomes -1, giving callers a single failure
        // value.
        return engine->IsValid(handle) ? handle : -1;
    };
    // A saynete ends its sound with a fade of a second to silence, which stops it.
    hooks.m_StopSound = [](int32_t handle) {
        qsSoundEngine* engine = qsSoundEngine::Get();
        if (qsSoundWave* sound = engine != nullptr ? engine->GetSound(handle) : nullptr)
            sound->FadeTo(1000, 0, 1);
    };
    // On false, for a missing or non-3D sound, params is left untouched.
    hooks.m_Get3DParams = [](int32_t handle, qsSound3DParams& params) {
        qsSoundEngine* engine = qsSoundEngine::Get();
        qsSoundWave* sound = engine != nullptr ? engine->GetSound(handle) : nullptr;
        if (sound == nullptr || !sound->Is3D())
            return false;
        sound->Get3DParams(params);
        return true;
    };
    hooks.m_Set3DParams = [](int32_t handle, const qsSound3DParams& params) {
        qsSoundEngine* engine = qsSoundEngine::Get();
        if (qsSoundWave* sound = engine != nullptr ? engine->GetSound(handle) : nullptr;
            sound != nullptr && sound->Is3D())
            sound->Set3DParams(params);
    };
}

} // namespace

void FillSoundHooks()
{
    wdProgramHooks& program = wdGetProgramHooks();
    program.m_StartSoundEngine = [](const fwkSoundSettings& settings) {
        // With sound disabled, no engine is created and the saynete hooks stay as they are.
        if (!settings.m_Enabled)
            return false;
        qsSoundEngineParams params;
        params.m_Channels = int32_t(settings.m_Channels);
        params.m_Frequency = int32_t(settings.m_Rate);
        params.m_Bits = int32_t(settings.m_Bits);
        params.m_RuntimeFolder = settings.m_Driver;
        // The pointer is not stored here; the stop entry finds the engine again through
        // qsSoundEngine::Get.
        qsSoundEngine* engine = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundEngine);
        if (engine == nullptr)
            return false;
        // An engine that does not start is destroyed again: the program runs without sound.
        if (!engine->Startup(params))
        {
            qkDELETE(engine);
            return false;
        }
        // Reached only after a successful start, so a failed one leaves no saynete hooks
        // installed.
        FillSayneteSounds();
        return true;
    };
    program.m_StopSoundEngine = [] {
        // Assigning a default-constructed value empties the entries before the engine is
        // destroyed, so none of them stays installed beyond its lifetime. This runs even when no
        // engine was made.
        sayGetSoundHooks() = saySoundHooks();
        if (qsSoundEngine* engine = qsSoundEngine::Get())
            qkDELETE(engine);
    };
}
