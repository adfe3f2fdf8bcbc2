// qsSoundTestWorld: a started sound engine on a chosen runtime with a sound definition file of generated tones.
#pragma once

#include "pfSoundDriver.h"
#include "qkString.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"
#include "qsSoundEngineParams.h"
#include "qsSoundWave.h"
#include "vhKeptSetting.h"
#include "vhSoundSignals.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// Writes tone.wav (a looping-friendly 1 kHz tone of 400 ms) and short.wav (100 ms) into a folder of the test's
// own, and a SoundDB.ini whose entries name them; the engine runs on the runtime the test asks for.
class qsSoundTestWorld
{
public:
    // m_Kept is constructed from VH_SOUND in the initializer list, before the body overwrites the
    // variable. extraSections is appended last, after a blank line, so a caller passes complete
    // sections, each with its own header.
    explicit qsSoundTestWorld(pfSoundMode mode, const std::string& extraSections = std::string()) : m_Kept("VH_SOUND")
    {
        // The mode reaches the engine through the environment, so it must be set before the engine
        // is created and started below. A mode other than Null selects the loopback runtime.
        setenv("VH_SOUND", mode == pfSoundMode::Null ? "null" : "loopback", 1);
        EXPECT_TRUE(m_Temp.Make("qsSoundTestWorld"));
        // 22050 * 2 / 5 is 8820 frames, which is 400 ms at 22050 Hz; 22050 / 10 below is 2205
        // frames, or 100 ms.
        Write("tone.wav", vhToneWav(22050, 1, 16, 22050 * 2 / 5));
        Write("short.wav", vhToneWav(22050, 1, 16, 22050 / 10));
        const std::string tone = (m_Temp.Path() / "tone.wav").string();
        const std::string shortTone = (m_Temp.Path() / "short.wav").string();
        const std::string data = VH_DATA_DIR;
        // Sections without a PRIORITY line rely on the 100 of #DEFAULT, and LOW sets 10 to rank
        // differently. MISSING names a file that is not written here.
        std::string ini = "[#DEFAULT]\nPRIORITY = 100\n\n"
                          "[TONE]\nFILENAME = " +
                          tone +
                          "\nLOOP = 1\n\n"
                          "[SHORT]\nFILENAME = " +
                          shortTone +
                          "\n\n"
                          "[LOW]\nFILENAME = " +
                          shortTone +
                          "\nPRIORITY = 10\nLOOP = 1\n\n"
                          "[KEPT]\nFILENAME = " +
                          shortTone +
                          "\nKEEP_IN_MEMORY = 1\n\n"
                          "[DELAYED]\nFILENAME = " +
                          shortTone +
                          "\nSTART_DELAY = 500\n\n"
                          "[TONE3D]\nFILENAME = " +
                          tone +
                          "\nUSE_3D = 1\nLOOP = 1\n"
                          "3D_MIN_DISTANCE = 10\n3D_MAX_DISTANCE = 110\n\n"
                          "[FAR3D]\nFILENAME = " +
                          tone +
                          "\nUSE_3D = 1\nLOOP = 1\n3D_MAX_DISTANCE = 200\n\n"
                          "[MISSING]\nFILENAME = " +
                          (m_Temp.Path() / "none.wav").string() +
                          "\n\n"
                          "[OGG]\nFILENAME = " +
                          data +
                          "/music/track01.ogg\nUSE_STREAMING = 1\n\n"
                          "[MP3]\nFILENAME = " +
                          data +
                          "/music/track02.mp3\nUSE_STREAMING = 1\n\n"
                          "[STREAM3D]\nFILENAME = " +
                          data + "/music/track01.ogg\nUSE_STREAMING = 1\nUSE_3D = 1\n\n" + extraSections;
        m_Ini = (m_Temp.Path() / "SoundDB.ini").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadDatabase opens it.
        std::ofstream(m_Ini) << ini;
        m_Engine = std::make_unique<qsSoundEngine>();
        qsSoundEngineParams params;
        EXPECT_TRUE(m_Engine->Startup(params));
        EXPECT_TRUE(m_Engine->LoadDatabase(qkString(m_Ini.c_str())));
        // Messages from startup and loading are dropped, so a test sees only those its own steps
        // cause.
        if (pfSoundDriver* driver = m_Engine->GetDriver())
            driver->TakeMessages();
    }

    qsSoundEngine& Engine() { return *m_Engine; }
    qsSoundDatabase& Database() { return *m_Engine->GetDatabase(); }
    pfSoundDriver& Driver() { return *m_Engine->GetDriver(); }
    // The returned string is the full path of SoundDB.ini.
    const std::string& Folder() const { return m_Ini; }

    // Frames of 20 ms until ms have passed.
    void Run(float ms)
    {
        // The half millisecond absorbs float rounding. A time that is no multiple of 20 rounds up:
        // 100 ms gives 5 updates, 50 ms gives 3, and 0 gives none.
        for (float done = 0.0f; done + 0.5f < ms; done += 20.0f)
            m_Engine->Update(0.02f);
    }
    // What the loopback runtime renders over ms of frames.
    std::vector<float> Listen(float ms)
    {
        Driver().SetCapture(true);
        // What was captured earlier is thrown away, so the result covers only the frames run here.
        // Capture stays on afterwards.
        Driver().TakeCaptured();
        Run(ms);
        return Driver().TakeCaptured();
    }

private:
    void Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps the bytes of the wave file from being translated as line ends.
        std::ofstream file(m_Temp.Path() / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Members are destroyed in reverse order: the engine goes first, while its files and the
    // runtime setting are still in place, and the kept setting goes last.
    vhKeptSetting m_Kept;
    vhTempFolder m_Temp;
    std::string m_Ini;
    std::unique_ptr<qsSoundEngine> m_Engine;
};
