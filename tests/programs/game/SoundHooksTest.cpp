// Tests of the sound engine's start-up hooks and of a saynete's sound played, placed and faded through its hooks.
#include "SoundHooks.h"

#include "fwkFrameWnd.h"
#include "qsSound3DParams.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"
#include "saySoundHooks.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(SoundHooks, TheEngineStartsForTheFrameAndASayneteSoundIsPlacedAndFaded)
{
    vhKeptHooks kept;
    vhKeptSetting sound("VH_SOUND");
    setenv("VH_SOUND", "null", 1);
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("SoundHooks"));
    const std::string ini = (temp.Path() / "SoundDB.ini").string();
    const std::string noise = std::string(VH_DATA_DIR) + "/sound/game/noise.wav";
    std::ofstream(ini) << "[STEPS]\nFILENAME = " << noise << "\nUSE_3D = 1\nLOOP = 1\n3D_MAX_DISTANCE = 500\n\n"
                       << "[VOICE]\nFILENAME = " << noise << "\n";

    FillSoundHooks();
    fwkSoundSettings settings;
    settings.m_Enabled = false;
    EXPECT_FALSE(wdGetProgramHooks().m_StartSoundEngine(settings));
    EXPECT_EQ(qsSoundEngine::Get(), nullptr);
    settings.m_Enabled = true;
    ASSERT_TRUE(wdGetProgramHooks().m_StartSoundEngine(settings));
    qsSoundEngine* engine = qsSoundEngine::Get();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->LoadDatabase(qkString(ini.c_str())));

    saySoundHooks& hooks = sayGetSoundHooks();
    EXPECT_EQ(hooks.m_PlaySound(qkString("NO_SUCH")), -1);
    const int32_t voice = hooks.m_PlaySound(qkString("VOICE"));
    ASSERT_NE(voice, -1);
    qsSound3DParams params;
    EXPECT_FALSE(hooks.m_Get3DParams(voice, params)); // an interface sound is not placed

    // Handles with a serial past 32767 are negative and still valid.
    qsSoundDatabase::SetSerial(40000);
    const int32_t steps = hooks.m_PlaySound(qkString("STEPS"));
    ASSERT_LT(steps, -1);
    ASSERT_TRUE(hooks.m_Get3DParams(steps, params));
    EXPECT_EQ(params.m_MaxDistance, 500.0f);
    EXPECT_EQ(params.m_MinDistance, 1.0f);
    params.m_Position[0] = 12.0f;
    params.m_Position[1] = -3.0f;
    hooks.m_Set3DParams(steps, params);
    qsSoundWave* wave = engine->GetSound(steps);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    wave->GetPosition3D(x, y, z);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, -3.0f);

    // Stopping fades the sound out over a second; then it is stopped and freed.
    hooks.m_StopSound(steps);
    EXPECT_TRUE(wave->IsFading());
    for (int i = 0; i < 49; ++i)
        engine->Update(0.02f);
    ASSERT_TRUE(engine->IsValid(steps));
    float left = 1.0f;
    float right = 1.0f;
    wave->GetVolumeLevels(left, right);
    EXPECT_LT(left, 0.05f); // the ramp has nearly reached silence
    engine->Update(0.02f);
    EXPECT_FALSE(engine->IsValid(steps));

    wdGetProgramHooks().m_StopSoundEngine();
    EXPECT_EQ(qsSoundEngine::Get(), nullptr);
    EXPECT_EQ(sayGetSoundHooks().m_PlaySound(qkString("VOICE")), -1); // emptied with the engine
}
