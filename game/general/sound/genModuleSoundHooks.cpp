// genModuleSound: the hooks tables it fills at Ignite: the world's, the entities', the selection's, the profiles',
// the widgets'.
#include "genModuleSound.h"

#include "entSoundHooks.h"
#include "qoWidgetHooks.h"
#include "qsSoundEngine.h"
#include "simCitizenHooks.h"
#include "uniUnitHooks.h"
#include "wdSoundHooks.h"

void genModuleSound::FillHooks()
{
    // The world's sound calls: a track is a music category (1001 on a restart, 1002 after a load, which the
    // module ignores), playing is sound on or off, and stopping every sound takes the emitters away.
    wdSoundHooks& world = wdGetSoundHooks();
    world.m_SelectSoundTrack = [](int track) {
        if (genModuleSound* module = Get())
            module->SelectMusicCategory(track);
    };
    world.m_SetSoundPlay = [](bool on) {
        if (genModuleSound* module = Get())
            module->SetSoundOn(on);
    };
    world.m_StopAllSounds = [] {
        if (genModuleSound* module = Get())
            module->RemoveAllEmitters();
    };
    world.m_Release3DSounds = [] {
        if (genModuleSound* module = Get())
            module->Release3DSounds();
    };
    world.m_FadeAllSounds = [](int percent, float seconds, bool stop) {
        if (genModuleSound* module = Get())
            module->FadeAllSounds(percent, seconds, stop);
    };
    entSoundHooks& entities = entGetSoundHooks();
    entities.m_AddEntityEmitters = [](const entBase* entity) {
        if (genModuleSound* module = Get())
            module->AddEntityEmitters(entity);
    };
    entities.m_RemoveEntityEmitters = [](const entBase* entity) {
        if (genModuleSound* module = Get())
            module->RemoveEntityEmitters(entity);
    };
    uniGetUnitHooks().m_PlaySoundCategory = [](uint32_t category) {
        if (genModuleSound* module = Get(); module != nullptr && category <= 0x7FFFFFFFu)
            module->PlayCategory(int32_t(category));
    };
    // A widget's sound plays through the engine whatever the music switch says; without an engine nothing plays.
    qoGetWidgetHooks().m_PlaySound = [](const qkString& name) {
        if (genModuleSound* module = Get(); module != nullptr && module->GetEngine() != nullptr)
            module->GetEngine()->PlaySound(name);
    };
    simGetCitizenHooks().m_SetProfileMusic = [](const qkUniString& profile) {
        if (genModuleSound* module = Get())
            module->LoadPlaylist(profile);
    };
}

void genModuleSound::EmptyHooks()
{
    wdSoundHooks& world = wdGetSoundHooks();
    world.m_SelectSoundTrack = nullptr;
    world.m_SetSoundPlay = nullptr;
    world.m_StopAllSounds = nullptr;
    world.m_Release3DSounds = nullptr;
    world.m_FadeAllSounds = nullptr;
    entSoundHooks& entities = entGetSoundHooks();
    entities.m_AddEntityEmitters = nullptr;
    entities.m_RemoveEntityEmitters = nullptr;
    uniGetUnitHooks().m_PlaySoundCategory = nullptr;
    simGetCitizenHooks().m_SetProfileMusic = nullptr;
    qoGetWidgetHooks().m_PlaySound = nullptr;
}
