// Tests of the listener placement: the point between eye and target by camera type, the orientation handed to
// the runtime, the factors written into the runtime's state, the INI keys read and only changed ones written,
// and, on the loopback runtime, an emitter on the camera's right heard louder on the right.
#include "genListener.h"
#include "genSoundTestWorld.h"

#include "fwkGlobalSettings.h"
#include "genCameraParams.h"
#include "qsListener3DParams.h"
#include "qsSoundListener.h"
#include "vhSoundSignals.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps line ends as they are, so that files can be compared byte for byte. A file
// that cannot be opened reads as empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(genListener, TheListenerStandsBetweenEyeAndTargetByItsCoefficient)
{
    // The null mode still gives a runtime listener whose position and state can be read back,
    // without any sound being played.
    qsSoundTestWorld world(pfSoundMode::Null);
    genListener listener;
    const P3f eye(1000.0f, 2000.0f, 3000.0f), target(3000.0f, 2000.0f, 1000.0f);
    const struct
    {
        float m_Coeff;
        P3f m_Expected;
    } cases[] = {
        {0.0f, eye}, {1.0f, target}, {0.5f, P3f(2000.0f, 2000.0f, 2000.0f)}, {0.7f, P3f(2400.0f, 2000.0f, 1600.0f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Coeff);
        // GetParams returns a reference to the listener's own set, so the change takes effect at
        // the next Place.
        listener.GetParams(GCM_CAMERA_GAME).m_Coeff = c.m_Coeff;
        listener.Place(eye, target, P3f(0.0f, 0.0f, 1.0f), GCM_CAMERA_GAME);
        EXPECT_NEAR(listener.GetPosition().x, c.m_Expected.x, 0.01f);
        EXPECT_NEAR(listener.GetPosition().y, c.m_Expected.y, 0.01f);
        EXPECT_NEAR(listener.GetPosition().z, c.m_Expected.z, 0.01f);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // Read back from the runtime and not from the listener, which shows that Place also hands
        // the position on.
        world.Engine().GetListener()->GetPosition(x, y, z);
        EXPECT_NEAR(x, c.m_Expected.x * 0.01f, 1e-4f) << "sound units are world units / 100";
        EXPECT_NEAR(z, c.m_Expected.z * 0.01f, 1e-4f);
    }
    qsListener3DParams state;
    world.Engine().GetListener()->GetState(state);
    // The view direction is (2000, 0, -2000) brought to length 1. It depends on eye and target
    // alone, so the state after the last case stands for them all.
    EXPECT_NEAR(state.m_Face[0], 0.7071068f, 1e-5f);
    EXPECT_NEAR(state.m_Face[2], -0.7071068f, 1e-5f);
    EXPECT_FLOAT_EQ(state.m_Up[2], -1.0f) << "the runtime gets the camera's up negated";
}

TEST(genListener, CameraTypesMapToTheirSetsAndAnUnknownTypeToFree)
{
    genListener listener;
    // Comparing addresses shows that no two types share a set; otherwise tuning one camera would
    // silently change another.
    for (int32_t type = 0; type < genListener::TYPE_COUNT; ++type)
        for (int32_t other = type + 1; other < genListener::TYPE_COUNT; ++other)
            EXPECT_NE(&listener.GetParams(type), &listener.GetParams(other)) << type << " " << other;
    // Numbers below and above the known range land on the free camera's set instead of reading
    // outside the table.
    for (int32_t type : {-1, 12, 1000})
        EXPECT_EQ(&listener.GetParams(type), &listener.GetParams(GCM_CAMERA_FREE)) << type;
    // The sets before anything sets them hold the INI defaults, FPS's included.
    EXPECT_FLOAT_EQ(listener.GetParams(GCM_CAMERA_FPS).m_Coeff, 0.7f);
    EXPECT_FLOAT_EQ(listener.GetParams(GCM_CAMERA_FPS).GetDopplerFactor(), 1.0f);
    EXPECT_FLOAT_EQ(listener.GetParams(GCM_CAMERA_FPS).GetRolloffFactor(), 1.0f);
}

TEST(genListener, TheFactorsGoIntoTheRuntimesListenerTheLastSetWins)
{
    qsSoundTestWorld world(pfSoundMode::Null);
    genListener listener;
    // The setters write through to the runtime at once, with no Place in between. The runtime has
    // one listener for all camera types, so values set through two different types both show up in
    // it.
    listener.GetParams(GCM_CAMERA_STREET).SetDopplerFactor(0.25f);
    listener.GetParams(GCM_CAMERA_UP).SetRolloffFactor(3.0f);
    qsListener3DParams state;
    world.Engine().GetListener()->GetState(state);
    EXPECT_FLOAT_EQ(state.m_DopplerFactor, 0.25f);
    EXPECT_FLOAT_EQ(state.m_RolloffFactor, 3.0f);
}

TEST(genListener, TheINIGivesTypesZeroToTenAndSavingRewritesOnlyChangedKeys)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genListenerIni"));
    const std::string path = (temp.Path() / "DefaultGlobal.INI").string();
    std::string text = "[SOUND]\nuse_sound = 1\n";
    // The coefficient is the number's last digit as tenths: type 3 gets 0.3 and type 10 gets 0.0.
    // The file also holds keys for 11, past the types that are read.
    for (int i = 0; i <= 11; ++i)
        text += "sndListenerCoeff_" + std::to_string(i) + " = 0." + std::to_string(i % 10) + "\nsndDopplerFactor_" +
                std::to_string(i) + " = 2\nsndRolloffFactor_" + std::to_string(i) + " = 1\n";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path) << text;
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(path.c_str()), true, false));
    qkINI* before = fwkGetGlobalSettings();
    // The listener reads the global settings, so they are swapped for the load only and put back
    // right after it, because this object ends with the test.
    fwkSetGlobalSettings(&ini);
    genListener listener;
    listener.LoadFromINI();
    fwkSetGlobalSettings(before);
    EXPECT_FLOAT_EQ(listener.GetParams(3).m_Coeff, 0.3f);
    EXPECT_FLOAT_EQ(listener.GetParams(10).m_Coeff, 0.0f);
    EXPECT_FLOAT_EQ(listener.GetParams(10).GetDopplerFactor(), 2.0f);
    EXPECT_FLOAT_EQ(listener.GetParams(GCM_CAMERA_FPS).m_Coeff, 0.7f) << "FPS has no keys";
    // Unchanged values leave the file as it was, byte for byte.
    ASSERT_TRUE(listener.SaveToINI(path.c_str()));
    EXPECT_EQ(ReadAll(path), text);
    listener.GetParams(5).m_Coeff = 0.75f;
    // FPS is changed as well, to show that saving passes over it even when its value differs.
    listener.GetParams(GCM_CAMERA_FPS).m_Coeff = 0.1f;
    ASSERT_TRUE(listener.SaveToINI(path.c_str()));
    std::string expected = text;
    const std::string old = "sndListenerCoeff_5 = 0.5\n";
    // The editable INI writes the key it changes in the upper case it keys by.
    expected.replace(expected.find(old), old.size(), "SNDLISTENERCOEFF_5 = 0.75\n");
    EXPECT_EQ(ReadAll(path), expected) << "only the changed key, and never FPS's";
    // The first save changed nothing and the second replaced one key, so the copy holds the text
    // as it was before that key.
    EXPECT_EQ(ReadAll(path + ".bak"), text) << "the file before the save is kept";
    // The folder does not exist, and the failure comes back as false.
    EXPECT_FALSE(listener.SaveToINI((temp.Path() / "none" / "missing.INI").string().c_str()));
}

TEST(genListener, OnLoopbackAnEmitterRightOfTheCameraIsLouderOnTheRight)
{
    // The mirrored second run rules out a fixed imbalance between the channels, which could pass
    // one side but not both.
    for (float side : {1.0f, -1.0f})
    {
        SCOPED_TRACE(side);
        genSoundTestWorld world(pfSoundMode::Loopback);
        // The camera looks along +y from the origin with z up: its right is +x.
        world.AddEntity(P3f(side * 1500.0f, 1000.0f, 0.0f), "AMB_LOOP");
        // At 0 the listener stands at the eye itself; a larger value would move it towards the
        // target and change the angle to the emitter.
        world.Module().GetListener().GetParams(GCM_CAMERA_FREE).m_Coeff = 0.0f;
        world.Frame();
        // The emitter has to be sounding before the capture starts, or the measurement would be of
        // silence.
        ASSERT_EQ(world.Sounding(), 1);
        world.World().Driver().SetCapture(true);
        // The result is thrown away: it empties the buffer, so that only the 25 frames below are
        // measured.
        world.World().Driver().TakeCaptured();
        for (int i = 0; i < 25; ++i)
            world.Frame();
        const std::vector<float> heard = world.World().Driver().TakeCaptured();
        const double left = vhChannelRms(heard, 0), right = vhChannelRms(heard, 1);
        // Two silent channels would make the ratios below a division of zero by zero.
        ASSERT_GT(left + right, 0.0);
        if (side > 0.0f)
            EXPECT_GT(vhDecibels(right / left), 3.0);
        else
            EXPECT_GT(vhDecibels(left / right), 3.0);
    }
}
