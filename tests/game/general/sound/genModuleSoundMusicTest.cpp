// Tests of the game sound module's music, streams and block: titles and categories, fades in whole seconds, the
// playlist (random, never twice, resumed, its folder kept inside the music folder), the cosmetic random stream,
// the situation block, the configuration file, and the world's calls through the hooks.
#include "genSoundTestWorld.h"

#include "entSoundHooks.h"

#include "fwkGlobalSettings.h"
#include "qkErrorManager.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetHooks.h"
#include "qpPropertyManager.h"
#include "qsSoundDatabase.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundWave.h"
#include "vhSoundSignals.h"
#include "vhTempFolder.h"
#include "wdSoundHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The handler is a plain function without an object to write to, so the caught messages are kept
// here for the whole file.
std::vector<std::string> s_Reports;

bool Catch(const qkErrorInfo& info)
{
    // The message is copied into a string of its own, so it can be read after the report has
    // returned.
    s_Reports.emplace_back(info.m_Message);
    return true;
}

// Error reports caught for the test's time.
class CaughtReports
{
public:
    // The list is emptied first, so a test sees only its own reports. The handler for
    // qkERR_WARNING_ZERO is replaced besides the default one, and both former handlers are kept
    // for the destructor.
    CaughtReports()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Catch);
        m_PreviousZero = qkErrorManager::Get()->SetHandler(qkErrorEntry{qkERR_WARNING_ZERO, "Warning", Catch});
    }
    // Puts both former handlers back, so reports after this object's life go where they went
    // before. Two of these objects alive at once would share one list, and the second would empty
    // it.
    ~CaughtReports()
    {
        qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        qkErrorManager::Get()->SetHandler(qkErrorEntry{qkERR_WARNING_ZERO, "Warning", m_PreviousZero});
    }
    // Looks for the text anywhere in a report, so a test can name just the part of the message it
    // cares about.
    bool Has(const std::string& text) const
    {
        for (const std::string& report : s_Reports)
            if (report.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    qkErrorHandler m_Previous = nullptr;
    qkErrorHandler m_PreviousZero = nullptr;
};

} // namespace

TEST(genModuleSoundMusic, ATitleThatPlaysIsNotRestartedAndCategory1002ChangesNothing)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    EXPECT_TRUE(module.SelectMusicTitle(qkString("MENU_A")));
    const int32_t first = module.GetCurrentMusic();
    // The same title in lower case must be recognised as the one already playing. An unchanged
    // handle shows that the stream went on and was not started again.
    EXPECT_TRUE(module.SelectMusicTitle(qkString("menu_a")));
    EXPECT_EQ(module.GetCurrentMusic(), first);
    // The return value says whether the music was changed. For this category it is false, and the
    // title, its handle and the category of a directly chosen title all stay.
    EXPECT_FALSE(module.SelectMusicCategory(genModuleSound::CATEGORY_IGNORED));
    EXPECT_EQ(module.GetCurrentCategory(), genModuleSound::CATEGORY_TITLE);
    EXPECT_EQ(module.GetCurrentMusic(), first);
    // An unknown title is refused before the current music is touched, so a misspelt name does not
    // bring silence.
    EXPECT_FALSE(module.SelectMusicTitle(qkString("NOT_THERE")));
    EXPECT_EQ(module.GetCurrentMusic(), first);
    EXPECT_TRUE(module.SelectMusicCategory(genModuleSound::CATEGORY_MENU));
    EXPECT_EQ(module.GetCurrentCategory(), genModuleSound::CATEGORY_MENU);
    EXPECT_TRUE(module.IsSoundPlaying(module.GetCurrentMusic()));
}

TEST(genModuleSoundMusic, MusicThatStoppedIsRestartedByTheFrame)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    module.SelectMusicCategory(genModuleSound::CATEGORY_MENU);
    // The stream is stopped directly while the module still has its category selected. The next
    // frame has to notice that and start music again without a new selection.
    module.StopSound(module.GetCurrentMusic());
    world.Frame();
    EXPECT_TRUE(module.IsSoundPlaying(module.GetCurrentMusic()));
    EXPECT_EQ(module.GetCurrentCategory(), genModuleSound::CATEGORY_MENU);
}

TEST(genModuleSoundMusic, FadesLastWholeSecondsCutTowardZero)
{
    const struct
    {
        float m_Seconds;
        int m_StillFadingAtMs;
        // The fraction of a second is dropped: 1.4 and 1.9 both fade for 1 second, and 0.5 becomes
        // 0, which is done after the first update. The -1 in that row matches no step, so the
        // check during the fade is left out.
        int m_DoneAtMs;
    } cases[] = {{1.4f, 980, 1000}, {1.9f, 980, 1000}, {2.0f, 1980, 2000}, {0.5f, -1, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Seconds);
        genSoundTestWorld world;
        genModuleSound& module = world.Module();
        const int32_t stream = module.PlayStream(qkString("MENU_A"));
        ASSERT_NE(stream, -1);
        // The last argument is false, so the stream is not stopped when the fade ends. The sound
        // can then still be asked for its volume of 0.
        module.FadeSound(stream, 0, c.m_Seconds, false);
        qsSoundWave* sound = world.World().Engine().GetSound(stream);
        int ms = 0;
        // The check comes before the update of its step. At 980 ms, 49 updates of 20 ms have run
        // and the fade must still be going; the fiftieth reaches 1000 ms and ends it.
        for (; ms < c.m_DoneAtMs; ms += 20)
        {
            if (ms == c.m_StillFadingAtMs)
            {
                EXPECT_TRUE(sound->IsFading());
            }
            world.World().Engine().Update(0.02f);
        }
        EXPECT_FALSE(sound->IsFading());
        EXPECT_EQ(sound->GetVolume(), 0);
    }
}

TEST(genModuleSoundMusic, AllStreamsFadeOutAndStop)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    const int32_t a = module.PlayStream(qkString("MENU_A"));
    const int32_t b = module.PlayStream(qkString("MENU_B"));
    // Here the last argument is true, so a stream ends with its fade instead of playing on at
    // volume 0.
    module.FadeAllStreams(0, 1.0f, true);
    world.World().Run(1100.0f);
    // The run of 1100 ms leaves 100 ms beyond the fade of one second. The handles must then be
    // invalid, which means the streams were given up and not just silenced.
    EXPECT_FALSE(world.World().Engine().IsValid(a));
    EXPECT_FALSE(world.World().Engine().IsValid(b));
}

TEST(genModuleSoundMusic, AStreamNotInTheDatabaseIsReported)
{
    genSoundTestWorld world;
    // The handlers are replaced after the world has been built, so reports made while building it
    // are not among those searched.
    CaughtReports reports;
    EXPECT_EQ(world.Module().PlayStream(qkString("NOT_THERE")), -1);
    EXPECT_TRUE(reports.Has("Title <NOT_THERE> not found in SOUND database"));
}

TEST(genModuleSoundMusic, StreamsStartedByScriptsResumeTogether)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    const int32_t a = module.PlayStream(qkString("MENU_A"));
    world.World().Engine().GetSound(a)->Pause();
    // The pause is made on the wave itself, past the module. Running 40 ms first shows that the
    // stream does not resume on its own, so the change below is the work of StartStreams.
    world.World().Run(40.0f);
    EXPECT_FALSE(world.World().Engine().GetSound(a)->IsPlaying());
    module.StartStreams();
    EXPECT_TRUE(world.World().Engine().GetSound(a)->IsPlaying());
}

TEST(genModuleSoundMusic, ThePlaylistPicksAtRandomAndNeverTheSameTrackTwice)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    module.LoadPlaylist(qkUniString());
    ASSERT_EQ(module.GetPlaylist().size(), 8u) << "no music folder: the eight built-in titles";
    EXPECT_EQ(module.GetPlaylist()[0], qkString("music_qb9_01_mix"));
    std::vector<int> counts(8, 0);
    // The index that loading left counts as the first track, so the first pick must already differ
    // from it.
    int32_t previous = module.GetPlaylistIndex();
    // 400 picks over eight titles make about 50 for each. The bound of more than 10 is loose
    // enough for random picks, yet it fails if a title is hardly ever chosen.
    for (int i = 0; i < 400; ++i)
    {
        module.PickNextTrack();
        EXPECT_NE(module.GetPlaylistIndex(), previous);
        previous = module.GetPlaylistIndex();
        ++counts[size_t(previous)];
    }
    for (int count : counts)
        EXPECT_GT(count, 10);
}

TEST(genModuleSoundMusic, ItsRandomDrawsComeFromTheCosmeticStreamNeverTheSimulations)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    module.LoadPlaylist(qkUniString());
    qkRandom simulation(1234);
    // The simulation's generator is made the current one, as it would be while the game computes.
    // A draw that took the current generator by mistake would change its state.
    qkRandom* before = qkSetCurrentRandom(&simulation);
    const uint32_t cosmetic = qkGetRandom().GetState();
    for (int i = 0; i < 20; ++i)
    {
        module.PickNextTrack();
        module.GetRandomName(1001);
    }
    // The state still equals the seed, so none of the twenty rounds drew from this generator. The
    // changed state checked next proves that draws did take place in the cosmetic stream.
    EXPECT_EQ(simulation.GetState(), 1234u);
    EXPECT_NE(qkGetRandom().GetState(), cosmetic);
    // The simulation's generator is local to this test, so the former one must be current again
    // before it goes out of scope.
    qkSetCurrentRandom(before);
}

TEST(genModuleSoundMusic, APlayersMusicFolderIsReadAndItsNameStaysInsideTheMusicFolder)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundMusic"));
    const std::filesystem::path music = temp.Path() / "Music";
    std::filesystem::create_directories(music / "Anna");
    const std::filesystem::path track = std::filesystem::path(VH_DATA_DIR) / "music" / "track02.mp3";
    std::filesystem::copy_file(track, music / "Anna" / "anna.mp3");
    std::filesystem::copy_file(track, music / "all.mp3");
    // This file lies one level above the music folder. It would turn up in the playlist if a
    // folder name such as ".." were followed out of it.
    std::filesystem::copy_file(track, temp.Path() / "outside.mp3");
    genModuleSound::SetMusicFolder(qkString((music.string() + "/").c_str()));
    const struct
    {
        // "Anna" is an existing subfolder and gives its own track. The names that lead upwards and
        // the missing folder "Nobody" all end at the music folder itself, with all.mp3.
        const char16_t* m_Folder;
        const char* m_Expected;
    } cases[] = {
        {u"Anna", "anna.mp3"}, {u"..", "all.mp3"}, {u"../", "all.mp3"}, {u"Anna/..", "all.mp3"}, {u"Nobody", "all.mp3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(qkToNarrow(qkUniString(c.m_Folder)).c_str()));
        genSoundTestWorld world;
        world.Module().LoadPlaylist(qkUniString(c.m_Folder));
        // One entry also means that subfolders are not searched: with the music folder itself,
        // anna.mp3 must not appear beside all.mp3.
        ASSERT_EQ(world.Module().GetPlaylist().size(), 1u);
        const std::string got = world.Module().GetPlaylist()[0].c_str();
        EXPECT_NE(got.find(c.m_Expected), std::string::npos) << got;
        // Each file is a streamed entry of its own, once through.
        const qsSoundDatabaseElement* entry = world.World().Database().Find(world.Module().GetPlaylist()[0]);
        // Loading the playlist must have entered the file into the database, because the title is
        // looked up there by the name in the playlist.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetSettings().m_Streaming, 1);
        EXPECT_EQ(entry->GetSettings().m_Loop, 0);
    }
    // The music folder is set on the class and outlives the module, so it is set back for the
    // tests that follow.
    genModuleSound::SetMusicFolder(qkString("..\\Music\\"));
}

TEST(genModuleSoundMusic, SwitchingSoundOffAndOnInTheGameResumesThePlaylistTrack)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundResume"));
    // Two copies of one track are enough to tell resuming from picking. As a pick never repeats
    // the current track, a new pick would have to change the index.
    std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "music" / "track02.mp3", temp.Path() / "one.mp3");
    std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "music" / "track02.mp3", temp.Path() / "two.mp3");
    genModuleSound::SetMusicFolder(qkString((temp.Path().string() + "/").c_str()));
    module.LoadPlaylist(qkUniString());
    ASSERT_EQ(module.GetPlaylist().size(), 2u);
    // A hundred frames of 20 ms bring the track to about 2000 ms, the position expected below.
    for (int i = 0; i < 100; ++i)
        world.Frame();
    ASSERT_TRUE(module.IsSoundPlaying(module.GetPlaylistStream()));
    const int32_t index = module.GetPlaylistIndex();
    const int32_t position = world.World().Engine().GetSound(module.GetPlaylistStream())->GetStreamPosition();
    EXPECT_NEAR(position, 2000, 100);
    module.SetSoundOn(false);
    // Switching off gives up the stream, while the index and the position have to be remembered
    // for the return.
    EXPECT_EQ(module.GetPlaylistStream(), -1);
    // 200 ms pass with the sound off. Had they counted, the track would come back at about 2200,
    // outside the tolerance of 100 around the noted position.
    for (int i = 0; i < 10; ++i)
        world.Frame();
    module.SetSoundOn(true);
    // The test must stop here if no stream came back, since the sound behind the handle is used
    // two steps later.
    ASSERT_TRUE(module.IsSoundValid(module.GetPlaylistStream()));
    EXPECT_EQ(module.GetPlaylistIndex(), index);
    EXPECT_NEAR(world.World().Engine().GetSound(module.GetPlaylistStream())->GetStreamPosition(), position, 100);
    genModuleSound::SetMusicFolder(qkString("..\\Music\\"));
}

TEST(genModuleSoundMusic, TheNextTrackStartsTwoSecondsBeforeTheEnd)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundNext"));
    for (const char* name : {"one.mp3", "two.mp3"})
        std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "music" / "track02.mp3", temp.Path() / name);
    genModuleSound::SetMusicFolder(qkString((temp.Path().string() + "/").c_str()));
    module.LoadPlaylist(qkUniString());
    // The first frame starts a track. Its handle is noted so that the loop below can tell when the
    // next one takes over.
    world.Frame();
    const int32_t first = module.GetPlaylistStream();
    ASSERT_TRUE(module.IsSoundPlaying(first));
    int ms = 0;
    // The limit of 10000 ms lies beyond the end of the track, so the loop ends even if no next
    // track ever starts.
    while (module.GetPlaylistStream() == first && ms < 10000)
    {
        world.Frame();
        ms += 20;
    }
    // The 8-second track: the mark at 5 s left, the next track at 2 s left, while the first still sounds.
    EXPECT_NEAR(ms, 6000, 120);
    // Both handles must be playing at the same moment, so the two tracks overlap and the change
    // brings no gap.
    EXPECT_TRUE(module.IsSoundPlaying(first));
    EXPECT_TRUE(module.IsSoundPlaying(module.GetPlaylistStream()));
    genModuleSound::SetMusicFolder(qkString("..\\Music\\"));
}

TEST(genModuleSoundBlock, TheBlockRestartsItsMusicAndRefusesWhatItCannotHold)
{
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    module.SelectMusicTitle(qkString("MENU_B"));
    qkStreamBin written;
    // One method both writes and reads the block, and the mode set on the stream decides which.
    written.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(module.Serialize(written));
    const std::vector<uint8_t> bytes(written.GetBuffer(), written.GetBuffer() + written.GetLength());
    // version 1, category 1000, the title with its terminator, two words and a byte.
    ASSERT_EQ(bytes.size(), 4u + 4u + 4u + 7u + 4u + 4u + 1u);
    {
        genSoundTestWorld other;
        qkStreamBin read;
        ASSERT_TRUE(read.CreateCopy(bytes.data(), uint32_t(bytes.size())));
        read.SetMode(qkSTREAM_MODE_READ);
        // The second module has played nothing so far, so its title, its category and the sounding
        // music can only come from the block.
        ASSERT_TRUE(other.Module().Serialize(read));
        EXPECT_EQ(other.Module().GetCurrentTitle(), qkString("MENU_B"));
        EXPECT_EQ(other.Module().GetCurrentCategory(), genModuleSound::CATEGORY_TITLE);
        EXPECT_TRUE(other.Module().IsSoundPlaying(other.Module().GetCurrentMusic()));
    }
    // Builds a block by hand, so that versions and titles the module would not write itself can be
    // tried.
    auto block = [](int32_t version, int32_t category, const std::string& title) {
        std::vector<uint8_t> out;
        // Words are stored with the lowest byte first: category 1000, which is 0x3E8, becomes E8
        // 03 00 00.
        auto word = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(v >> (8 * i)));
        };
        word(uint32_t(version));
        // Only version 1 carries a category and a title. A block of version 0 or 2 is 13 bytes
        // here: the version, two words and a byte.
        if (version == 1)
        {
            word(uint32_t(category));
            word(uint32_t(title.size() + 1));
            out.insert(out.end(), title.begin(), title.end());
            out.push_back(0);
        }
        word(0);
        word(0);
        out.push_back(0);
        return out;
    };
    // The longest title accepted has 255 characters, 256 bytes with the terminator; one character
    // more is refused. A refused block leaves the fresh module as it was, with no title. The last
    // row's ten bytes hold the version, the category and half of the title's length word.
    const struct
    {
        std::vector<uint8_t> m_Bytes;
        bool m_Read;
        const char* m_Title;
        int32_t m_Category;
        const char* m_Why;
    } cases[] = {
        {block(0, 0, ""), true, "", genModuleSound::CATEGORY_TITLE, "version 0 holds no music"},
        {block(1, 1001, "MENU_A"), true, nullptr, 1001, "a category with its title: one of its entries plays"},
        {block(1, 1000, std::string(255, 'A')), true, "", genModuleSound::CATEGORY_TITLE,
         "255 characters, not in the database: dropped"},
        {block(1, 1000, std::string(256, 'A')), false, "", genModuleSound::CATEGORY_TITLE, "256 characters"},
        {block(2, 1000, "MENU_A"), false, "", genModuleSound::CATEGORY_TITLE, "version 2"},
        {std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), false, "", genModuleSound::CATEGORY_TITLE,
         "cut in the title"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Why);
        genSoundTestWorld other;
        CaughtReports reports;
        qkStreamBin read;
        ASSERT_TRUE(read.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size())));
        read.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(other.Module().Serialize(read), c.m_Read);
        // A null title marks the row where a random entry of category 1001 plays. The title cannot
        // be foretold there, so only the category is compared.
        if (c.m_Title != nullptr)
        {
            EXPECT_EQ(other.Module().GetCurrentTitle(), qkString(c.m_Title));
        }
        EXPECT_EQ(other.Module().GetCurrentCategory(), c.m_Category);
    }
}

TEST(genModuleSoundConfig, TheVolumesListenerAndDebugFlagsAreSavedAndReadBack)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundConfig"));
    const std::string path = (temp.Path() / "SoundConfig.xml").string();
    {
        // Saving and loading use separate worlds. The second starts with its own values, so the
        // changed ones can reach it only through the file.
        genSoundTestWorld world;
        world.Module().SetMusicVolume(40);
        world.Module().m_ShowRangeMax = 1;
        world.Module().GetListener().GetParams(10).m_Coeff = 0.25f;
        ASSERT_TRUE(world.Module().SaveConfig(path.c_str()));
    }
    {
        genSoundTestWorld world;
        ASSERT_TRUE(world.Module().LoadConfig(path.c_str()));
        EXPECT_EQ(world.Module().GetMusicVolume(), 40);
        // Loading has to do more than fill the variable: the new volume must also arrive in the
        // database, without a call of SetMusicVolume here.
        EXPECT_EQ(world.World().Database().m_MusicVolume, 40) << "the volume applies itself";
        EXPECT_EQ(world.Module().m_ShowRangeMax, 1);
        EXPECT_FLOAT_EQ(world.Module().GetListener().GetParams(10).m_Coeff, 0.25f);
        // A variable is found by the path of its groups, joined with slashes. Renaming a group or
        // a variable would break this lookup.
        EXPECT_NE(world.Module().FindVariable("Listener/Up/Coeff"), nullptr);
        EXPECT_NE(world.Module().FindVariable("Debug/Sound_Range_Min"), nullptr);
    }
    // The manager is stopped only after both worlds are gone, since their modules use it to save
    // and load.
    qpPropertyManager::Stop();
}

TEST(genModuleSoundHooks, TheWorldsLoadAndResetReachTheModuleThroughItsHooks)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundHooks"));
    const std::string ini = (temp.Path() / "DefaultGlobal.INI").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(ini) << "[SOUND]\nuse_sound = 1\nVolumeRatioMusic = 60\nMaxSimultaneousSameSounds = 3\n";
    qkINI settings;
    ASSERT_TRUE(settings.Load(qkString(ini.c_str()), true, false));
    qkINI* before = fwkGetGlobalSettings();
    // The settings must be in place before Ignite, which takes the music volume of 60 and the
    // limit of 3 from them.
    fwkSetGlobalSettings(&settings);
    {
        genSoundTestWorld world;
        genModuleSound& module = world.Module();
        ASSERT_TRUE(module.Ignite(""));
        ASSERT_EQ(qsSoundEngine::Get(), &world.World().Engine()) << "use_sound 1 keeps the engine";
        module.ReadCategories(qkString(world.World().Folder().c_str()));
        EXPECT_EQ(module.GetMusicVolume(), 60);
        EXPECT_EQ(module.GetMaxSimultaneousSameSounds(), 3);
        world.AddEntity(P3f(100.0f, 0.0f, 0.0f), "AMB_LOOP");
        world.Frame();
        ASSERT_EQ(world.Sounding(), 1);
        // A load: every emitter goes, sound off, then the category after a load (ignored) and sound on.
        wdSoundHooks& hooks = wdGetSoundHooks();
        // From here on the module is driven only through the hooks, in the order of a world's
        // load. The functions called are those the module has put there during Ignite.
        hooks.m_StopAllSounds();
        hooks.m_SetSoundPlay(false);
        EXPECT_EQ(module.GetEmitterCount(), 0u);
        EXPECT_FALSE(module.IsSoundOn());
        // 1002 is the category that changes nothing, so the module is still at CATEGORY_TITLE when
        // the sound comes back on.
        hooks.m_SelectSoundTrack(1002);
        hooks.m_SetSoundPlay(true);
        EXPECT_TRUE(module.IsSoundOn());
        EXPECT_EQ(module.GetCurrentCategory(), genModuleSound::CATEGORY_TITLE);
        // A restart: the menu music.
        hooks.m_SelectSoundTrack(1001);
        EXPECT_EQ(module.GetCurrentCategory(), genModuleSound::CATEGORY_MENU);
        EXPECT_TRUE(module.IsSoundPlaying(module.GetCurrentMusic()));
        // An entity placed in the world hands itself over.
        entBase& entity = world.AddEntity(P3f(100.0f, 0.0f, 0.0f), nullptr);
        entity.GetPrototype()->m_EmitSoundKeyName = "AMB_LOOP";
        entGetSoundHooks().m_AddEntityEmitters(&entity);
        EXPECT_EQ(module.GetEmitterCount(), 1u);
        module.Shutdown();
        // Shutdown empties the hooks again, so the world cannot call into a module that has gone.
        EXPECT_FALSE(hooks.m_SetSoundPlay.IsFilled());
    }
    {
        // Without an engine (use_sound 0 destroys it at Ignite) every operation is silent.
        std::ofstream(ini) << "[SOUND]\nuse_sound = 0\n";
        ASSERT_TRUE(settings.Load(qkString(ini.c_str()), true, false));
        genSoundTestWorld world;
        genModuleSound& module = world.Module();
        // The engine is taken away by hand here, without a call of Ignite. The calls below must
        // then return their values for failure: 0 for a sound, -1 for a stream.
        module.SetEngine(nullptr);
        EXPECT_EQ(module.PlaySound(qkString("AMB_LOOP")), 0);
        EXPECT_EQ(module.PlayStream(qkString("MENU_A")), -1);
        EXPECT_FALSE(module.SelectMusicTitle(qkString("MENU_A")));
        world.AddEntity(P3f(100.0f, 0.0f, 0.0f), "AMB_LOOP");
        EXPECT_EQ(module.GetEmitterCount(), 0u);
    }
    // The settings object is local, so the global pointer must go back to the former one before
    // the test returns.
    fwkSetGlobalSettings(before);
}

// Leaving a game frees every 3-D sound: the emitters' and one the game played itself. The menu's music and an
// interface sound stay in the engine's slots.
TEST(genModuleSoundHooks, LeavingAGameFreesEveryThreeDSoundAndTheMenuMusicPlaysOn)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSound3D"));
    const std::string ini = (temp.Path() / "DefaultGlobal.INI").string();
    std::ofstream(ini) << "[SOUND]\nuse_sound = 1\n";
    qkINI settings;
    ASSERT_TRUE(settings.Load(qkString(ini.c_str()), true, false));
    qkINI* before = fwkGetGlobalSettings();
    fwkSetGlobalSettings(&settings);
    genSoundTestWorld world;
    genModuleSound& module = world.Module();
    ASSERT_TRUE(module.Ignite(""));
    module.ReadCategories(qkString(world.World().Folder().c_str()));
    world.AddEntity(P3f(100.0f, 0.0f, 0.0f), "AMB_LOOP");
    world.AddEntity(P3f(0.0f, 100.0f, 0.0f), "AMB_A");
    world.Frame();
    ASSERT_EQ(world.Sounding(), 2);
    // This sound is started directly and belongs to no emitter, so removing the emitters cannot
    // account for it.
    const int32_t direct = module.PlaySound(qkString("AMB_NODIST"));
    ASSERT_TRUE(module.IsSoundValid(direct));
    ASSERT_TRUE(module.SelectMusicCategory(1001));
    const int32_t music = module.GetCurrentMusic();
    ASSERT_TRUE(module.IsSoundPlaying(music));
    // Counts the 3-D sounds by walking through all the slots of the engine's database; an empty
    // slot gives null and is passed over. The two emitters and the direct sound make three, and
    // the music does not count.
    const auto count3D = [&world] {
        int32_t count = 0;
        for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
            if (const qsSoundWave* sound = world.World().Engine().GetDatabase()->GetSlot(i))
                count += sound->Is3D() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(count3D(), 3);
    wdSoundHooks& hooks = wdGetSoundHooks();
    hooks.m_StopAllSounds();
    hooks.m_Release3DSounds();
    EXPECT_EQ(module.GetEmitterCount(), 0u);
    EXPECT_EQ(count3D(), 0);
    // The handle must be invalid and not just silent, which shows that the slot itself was given
    // back.
    EXPECT_FALSE(module.IsSoundValid(direct));
    EXPECT_TRUE(module.IsSoundPlaying(music)) << "the menu's music";
    // The call returns how many sounds it freed. A second call finds none, so it can be repeated
    // without harm.
    EXPECT_EQ(module.Release3DSounds(), 0) << "nothing left";
    module.Shutdown();
    EXPECT_FALSE(hooks.m_Release3DSounds.IsFilled());
    // With the engine taken away the call must still return 0 and not reach for a database.
    module.SetEngine(nullptr);
    EXPECT_EQ(module.Release3DSounds(), 0) << "no engine";
    fwkSetGlobalSettings(before);
}

TEST(genModuleSoundHooks, AWidgetsButtonSoundIsHeardOnceTheModuleStartsAndSilentWithoutAnEngine)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundWidget"));
    const std::string ini = (temp.Path() / "DefaultGlobal.INI").string();
    std::ofstream(ini) << "[SOUND]\nuse_sound = 1\n";
    qkINI settings;
    ASSERT_TRUE(settings.Load(qkString(ini.c_str()), true, false));
    qkINI* before = fwkGetGlobalSettings();
    fwkSetGlobalSettings(&settings);
    {
        // Loopback mode lets the test listen to what the engine puts out, so the button is judged
        // by the signal and not by a handle.
        genSoundTestWorld world(pfSoundMode::Loopback);
        genModuleSound& module = world.Module();
        ASSERT_TRUE(module.Ignite(""));
        ASSERT_TRUE(qoGetWidgetHooks().m_PlaySound.IsFilled());
        qoWidget button;
        button.SetEnable(true);
        // Only the press gets a sound name. The release is left without one, which is what the
        // silent check after it relies on.
        button.SetSoundName(qoWidget::Sound_Down, qkString("SHORT"));
        const qoMouseState mouse{};
        // The silence is measured first, so that the level after the press can come only from the
        // button.
        EXPECT_EQ(vhChannelRms(world.World().Listen(100.0f), 0), 0.0) << "silence before the click";
        button.OnMouseButtonDown(0, mouse);
        EXPECT_GT(vhChannelRms(world.World().Listen(100.0f), 0), 0.01) << "the button's sound plays";
        // The button's release names no sound: nothing more is heard once the click has played out.
        world.World().Run(200.0f);
        button.OnMouseButtonUp(0, mouse);
        EXPECT_EQ(vhChannelRms(world.World().Listen(100.0f), 0), 0.0);
        // Without an engine the widget's sound goes nowhere.
        module.SetEngine(nullptr);
        button.OnMouseButtonDown(0, mouse);
        EXPECT_EQ(vhChannelRms(world.World().Listen(100.0f), 0), 0.0);
        module.Shutdown();
        EXPECT_FALSE(qoGetWidgetHooks().m_PlaySound.IsFilled());
    }
    fwkSetGlobalSettings(before);
}

// The bundled configuration is what the module saves from the bundled settings: the [SOUND] volumes and
// listener values of DefaultGlobal.INI, no debug display. VH_WRITE_SAMPLE_DATA=1 writes it into the data folder.
TEST(genModuleSoundConfig, TheBundledConfigurationIsWhatTheModuleSavesFromTheBundledSettings)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    qkINI settings;
    ASSERT_TRUE(settings.Load(qkString((std::string(VH_DATA_DIR) + "/DefaultGlobal.INI").c_str()), true, true));
    qkINI* before = fwkGetGlobalSettings();
    // The bundled settings become the global ones before the listener is loaded, because
    // LoadFromINI is given no settings object of its own.
    fwkSetGlobalSettings(&settings);
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleSoundBundled"));
    const std::string bundled = std::string(VH_DATA_DIR) + "/Config/SoundConfig.xml";
    const std::string made = (temp.Path() / "SoundConfig.xml").string();
    {
        genSoundTestWorld world;
        genModuleSound& module = world.Module();
        module.ReadSettings(&settings);
        module.GetListener().LoadFromINI();
        module.SetMasterVolume(module.GetMasterVolume());
        ASSERT_TRUE(module.SaveConfig(made.c_str()));
        // With the variable set, the bundled file is rewritten before it is compared below, so the
        // run that writes it also passes the comparison.
        if (std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr)
        {
            ASSERT_TRUE(module.SaveConfig(bundled.c_str()));
        }
    }
    // Both files are read in binary, so a difference in line ends counts as a difference too.
    std::ifstream a(made, std::ios::binary), b(bundled, std::ios::binary);
    // The extra parentheses around the first iterator are needed. Without them the line would
    // declare a function and not a string.
    const std::string madeText((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bundledText((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_EQ(madeText, bundledText) << "write it with VH_WRITE_SAMPLE_DATA=1 test_game_general_sound";
    {
        // The file is also loaded into a fresh world and compared with fixed numbers. Equal texts
        // alone would not show that the values can be read back.
        genSoundTestWorld world;
        ASSERT_TRUE(world.Module().LoadConfig(bundled.c_str()));
        EXPECT_EQ(world.Module().GetMusicVolume(), 80);
        EXPECT_EQ(world.Module().GetInterfaceVolume(), 90);
        EXPECT_FLOAT_EQ(world.Module().GetListener().GetParams(0).m_Coeff, 0.5f);
        EXPECT_FLOAT_EQ(world.Module().GetListener().GetParams(10).m_Coeff, 0.9f);
    }
    fwkSetGlobalSettings(before);
    qpPropertyManager::Stop();
}
