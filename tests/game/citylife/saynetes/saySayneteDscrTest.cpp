// Tests of the saynete files: type lists, .say descriptions, .cho choreographies and the culture operations.
#include "saySayneteDscr.h"
#include "sayChoregraphyDscr.h"
#include "sayCommonManager.h"
#include "saySayneteType.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A saynete folder of its own for each test, into which the cases write their files.
class saySayneteFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("saynete"));
        m_Prefix = m_Folder.Path().string() + "/";
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_Prefix + name, std::ios::binary);
        out << text;
    }

    qkString Path(const std::string& name) const { return qkString((m_Prefix + name).c_str()); }
    qkString Folder() const { return qkString(m_Prefix.c_str()); }

    // Writes the .say text as a.say with a one-element choreography a.cho and loads it.
    bool LoadSay(saySayneteDscr& description, const std::string& sayText)
    {
        Write("a.say", sayText + "\n[CHOREGRAPHY]\nChoregraphy = a\n");
        Write("a.cho", "[E]\nActor = 0\nStartTime = 0\nEndTime = 1\n");
        return description.Load(Path("a.say"), Folder());
    }

    vhTempFolder m_Folder;
    std::string m_Prefix;
};

std::string Casting(std::initializer_list<const char*> names)
{
    std::string text = "[CASTING]\n";
    int i = 0;
    for (const char* name : names)
        text += "Actor" + std::to_string(i++) + " = " + name + "\n";
    return text;
}

} // namespace

TEST(saySayneteSample, TheSampleFolderLoads)
{
    const std::string folder = std::string(VH_DATA_DIR) + "/Saynete/";
    for (const char* list : {"Carpet.ini", "Roof.ini"})
    {
        SCOPED_TRACE(list);
        sayCommonManager manager;
        manager.SetFolder(qkString(folder.c_str()));
        ASSERT_TRUE(manager.LoadTypes(qkString((folder + list).c_str())));
        ASSERT_GT(manager.GetTypeCount(), 0u);
        for (uint32_t t = 0; t < manager.GetTypeCount(); ++t)
        {
            const saySayneteType& type = manager.GetType(t);
            SCOPED_TRACE(type.m_Name.c_str());
            ASSERT_FALSE(type.m_Descriptions.empty());
            EXPECT_TRUE(type.HasPlayableDescription());
            for (const auto& description : type.m_Descriptions)
            {
                SCOPED_TRACE(description->m_Path.c_str());
                EXPECT_TRUE(description->IsPlayable());
                EXPECT_GT(description->GetActorCount(), 0u);
                EXPECT_EQ(description->GetChoregraphy(0).GetTrackCount(), description->GetActorCount());
            }
        }
    }
    // Every street scene has its choreography too, the fire scene among them.
    for (const char* name : {"street_Police", "street_Pompier"})
    {
        SCOPED_TRACE(name);
        saySayneteDscr description;
        EXPECT_TRUE(description.Load(qkString((folder + name + ".say").c_str()), qkString(folder.c_str())));
        EXPECT_TRUE(description.IsPlayable());
    }
}

TEST_F(saySayneteFiles, TypeListKeepsOrderAndStopsAtTheFirstGap)
{
    Write("types.ini", "[TYPE]\nType = Bench Square\n[Bench]\nSaynete0 = a\nSaynete1 = missing\nSaynete3 = a\n"
                       "[Square]\nSaynete0 = ..\\outside\nSaynete1 = a\n");
    Write("a.say", Casting({"man_bobo"}) + "[CHOREGRAPHY]\nChoregraphy = a\n");
    Write("a.cho", "[E]\nActor = 0\nEndTime = 1\n");
    sayCommonManager manager;
    manager.SetFolder(Folder());
    ASSERT_TRUE(manager.LoadTypes(Path("types.ini")));
    ASSERT_EQ(manager.GetTypeCount(), 2u);
    const saySayneteType& bench = manager.GetType(0);
    EXPECT_STREQ(bench.m_Name.c_str(), "Bench");
    // A description that cannot be read keeps its place, has no actors and matches no condition.
    ASSERT_EQ(bench.m_Descriptions.size(), 2u);
    EXPECT_TRUE(bench.m_Descriptions[0]->IsPlayable());
    EXPECT_FALSE(bench.m_Descriptions[1]->IsPlayable());
    EXPECT_EQ(bench.m_Descriptions[1]->GetActorCount(), 0u);
    EXPECT_EQ(bench.m_Descriptions[1]->m_ConditionKind, saySayneteDscr::CONDITION_NONE);
    // A name with a folder part is refused and takes no place; the numbering goes on after it.
    const saySayneteType& square = manager.GetType(1);
    ASSERT_EQ(square.m_Descriptions.size(), 1u);
    EXPECT_TRUE(square.HasPlayableDescription());

    // A type whose only description cannot be read is never playable.
    Write("types.ini", "[TYPE]\nType = Lost\n[Lost]\nSaynete0 = missing\n");
    ASSERT_TRUE(manager.LoadTypes(Path("types.ini")));
    ASSERT_EQ(manager.GetTypeCount(), 1u);
    EXPECT_FALSE(manager.GetType(0).HasPlayableDescription());
    // A type list that cannot be read loads no type.
    EXPECT_FALSE(manager.LoadTypes(Path("absent.ini")));
    EXPECT_EQ(manager.GetTypeCount(), 0u);
}

TEST_F(saySayneteFiles, ActorsShadowsAndSide)
{
    struct Case
    {
        const char* m_Text;
        const char* m_Names;   // the actor names joined by commas
        const char* m_Shadows; // one digit per actor
        uint8_t m_InStreet;
    };
    const Case cases[] = {
        {"[CASTING]\nActor0 = a\nActor2 = c\n", "a", "1", 1},
        {"[CASTING]\nNoShadow = Actor1 actor1\nActor0 = a\nActor1 = b\nActor2 = c\n", "a,b,c", "101", 1},
        {"[CASTING]\nNoShadow = ACTOR0 Actor2\nActor0 = a\nActor1 = b\nActor2 = c\n", "a,b,c", "010", 1},
        {"[SIDE]\nRoadSide = 1\n[CASTING]\nActor0 = a\n", "a", "1", 0},
        {"[SIDE]\nRoadSide = 2\n[CASTING]\nActor0 = a\n", "a", "1", 1},
        {"[SIDE]\nRoadSide = 0\n", "", "", 1},
    };
    // A description read again holds the new file only: each case is read into a fresh description and into
    // one that read the cases before it.
    saySayneteDscr reused;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        saySayneteDscr fresh;
        for (saySayneteDscr* description : {&fresh, &reused})
        {
            SCOPED_TRACE(description == &fresh ? "fresh" : "read again");
            EXPECT_TRUE(LoadSay(*description, c.m_Text));
            std::string names;
            std::string shadows;
            for (uint32_t i = 0; i < description->GetActorCount(); ++i)
            {
                names += (i ? "," : "") + std::string(description->GetActorName(i).c_str());
                shadows += description->CastsShadow(i) ? '1' : '0';
            }
            EXPECT_EQ(names, c.m_Names);
            EXPECT_EQ(shadows, c.m_Shadows);
            EXPECT_EQ(description->m_InStreet, c.m_InStreet);
            EXPECT_EQ(description->GetChoregraphyCount(), 1u);
        }
    }
}

TEST_F(saySayneteFiles, Conditions)
{
    struct Case
    {
        const char* m_Text;
        int32_t m_Kind;
        int32_t m_A;
        int32_t m_B;
        int32_t m_C;
        uint8_t m_GangLord;
        const char* m_Script;
    };
    const std::string bobos = Casting({"man_Bobo", "woman_suit", "kid_bobo"});
    const Case cases[] = {
        {"[CONDITION]\nBesoin = Health\n", 0, 1, 1, 5, 0, "SayneteDefaultTest"},
        {"[CONDITION]\nBesoin = Park\nBesoinOk = 0\nBesoinNeedGangLord = 1\n", 0, -1, 0, 5, 1, "SayneteDefaultTest"},
        {"[CONDITION]\nBesoin = entertainment\nScriptFunc = MyTest\n", 0, 6, 1, 5, 0, "MyTest"},
        {"[CONDITION]\n", 2, 5, 0, -1, 0, "SayneteDefaultTest"},
        {"[CONDITION]\nConflictLevel = -1\n", 2, 5, 0, -1, 0, "SayneteDefaultTest"},
        {"[CONDITION]\nConflictLevel = 3\n", 1, 3, 5, 0, 0, "SayneteDefaultTest"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        saySayneteDscr description;
        EXPECT_TRUE(LoadSay(description, bobos + c.m_Text));
        EXPECT_EQ(description.m_ConditionKind, c.m_Kind);
        EXPECT_EQ(description.m_ConditionA, c.m_A);
        EXPECT_EQ(description.m_ConditionB, c.m_B);
        EXPECT_EQ(description.m_ConditionC, c.m_C);
        EXPECT_EQ(description.m_NeedGangLord, c.m_GangLord);
        EXPECT_STREQ(description.m_ConditionScript.c_str(), c.m_Script);
    }
}

TEST_F(saySayneteFiles, Cultures)
{
    struct Case
    {
        std::initializer_list<const char*> m_Names;
        const char* m_Cultures; // per actor, '-' for none
        int32_t m_Main;
        int32_t m_Second;
    };
    const Case cases[] = {
        {{"man_bobo", "woman_SUIT", "bobo_kid"}, "505", 5, 0},
        {{"suit_a", "bobo_a", "bobo_b", "suit_b"}, "0550", 5, 0},
        {{"suit_a", "bobo_a"}, "05", 0, 5},
        {{"model.sgm", "cop"}, "--", 6, 6},
        {{}, "", 6, 6},
        // The words are looked for in a fixed order, so a name holding two takes the earlier word's culture.
        {{"suit_allam", "preppy_lowlife", "fringe_bobo"}, "235", 2, 3},
    };
    for (const Case& c : cases)
    {
        saySayneteDscr description;
        EXPECT_TRUE(LoadSay(description, Casting(c.m_Names)));
        SCOPED_TRACE(c.m_Cultures);
        std::string cultures;
        for (uint32_t i = 0; i < description.GetActorCount(); ++i)
        {
            const int32_t culture = description.GetActorCulture(i);
            cultures += culture < 0 ? '-' : static_cast<char>('0' + culture);
        }
        EXPECT_EQ(cultures, c.m_Cultures);
        const int32_t main = description.GetMainCulture(saySayneteDscr::NO_CULTURE);
        EXPECT_EQ(main, c.m_Main);
        EXPECT_EQ(description.GetMainCulture(main), c.m_Second);
    }
}

TEST_F(saySayneteFiles, UnreadableFiles)
{
    saySayneteDscr missing;
    EXPECT_FALSE(missing.Load(Path("absent.say"), Folder()));
    EXPECT_EQ(missing.GetActorCount(), 0u);
    EXPECT_EQ(missing.GetChoregraphyCount(), 0u);
    EXPECT_EQ(missing.m_ConditionKind, saySayneteDscr::CONDITION_NONE);
    EXPECT_FALSE(missing.IsPlayable());

    // The .say is read, its choreography is not: the description stands, reports false and cannot play.
    for (const char* choregraphy : {"absent", "../a", "sub/a", "c:a"})
    {
        SCOPED_TRACE(choregraphy);
        Write("a.cho", "[E]\nActor = 0\nEndTime = 1\n");
        Write("b.say", Casting({"man_bobo"}) + "[CHOREGRAPHY]\nChoregraphy = " + choregraphy + "\n");
        saySayneteDscr description;
        EXPECT_FALSE(description.Load(Path("b.say"), Folder()));
        EXPECT_EQ(description.GetActorCount(), 1u);
        ASSERT_EQ(description.GetChoregraphyCount(), 1u);
        EXPECT_EQ(description.GetChoregraphy(0).GetTrackCount(), 0u);
        EXPECT_EQ(description.m_ConditionKind, saySayneteDscr::CONDITION_CULTURE_PAIR);
        EXPECT_FALSE(description.IsPlayable());
    }
}

TEST_F(saySayneteFiles, ChoreographyTracks)
{
    struct Case
    {
        const char* m_Text;
        std::string m_Tracks; // per track its element kinds, tracks separated by '|'
    };
    const Case cases[] = {
        // Actor 3 in a file of track 0 makes empty tracks 1 and 2.
        {"[A]\nActor = 0\nFadeOut = 0\n[B]\nActor = 3\nFadeOut = 0\n", "0|||0"},
        // An actor below 0 or beyond the cap is skipped: no negative index, no huge track vector.
        {"[A]\nActor = -1\n[B]\nActor = 2000000000\n[C]\nActor = 64\n[D]\nFadeOut = 0\n", "0"},
        {"[A]\nActor = 63\nFadeOut = 0\n", std::string(63, '|') + "0"},
        // FadeOut is on by default: the track ends with a fade-out element.
        {"[A]\nType = Translation\n[B]\nType = IDLE\nFadeOut = 0\n[C]\nActor = 1\nType = dance\n", "12|03"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        Write("t.cho", c.m_Text);
        sayChoregraphyDscr choregraphy;
        ASSERT_TRUE(choregraphy.Load(Path("t.cho")));
        std::string tracks;
        for (uint32_t t = 0; t < choregraphy.GetTrackCount(); ++t)
        {
            if (t)
                tracks += '|';
            for (const auto& element : choregraphy.GetTrack(t))
                tracks += static_cast<char>('0' + element->m_Kind);
        }
        EXPECT_EQ(tracks, c.m_Tracks);
    }
    sayChoregraphyDscr absent;
    EXPECT_FALSE(absent.Load(Path("absent.cho")));
    EXPECT_EQ(absent.GetTrackCount(), 0u);
}

TEST_F(saySayneteFiles, ChoreographyElementFields)
{
    Write("e.cho", "[First]\nAnimName = sit\nSoundName = chat\nStartPos = 1 2 3\nStartAngle = 90\nEndFrame = 60\n"
                   "Link0 = paper.sgm\nLinkTo0 = Bip01 R Hand\nLink1 = smoke.par\nLink3 = never.sgm\n"
                   "FadeIn = 0\nBehavior = run_panic\nBehaviorDist = 300\nBehaviorPos = 10 20\n"
                   "[Second]\nEndTime = 5\nEndPos = 4 5\nBlendWithPrevious = 2\nBehaviorPos = 1 2 3\n"
                   "[Third]\nStartFrame = 30\nStartPos = 7 8\nBehavior = walk\n");
    sayChoregraphyDscr choregraphy;
    ASSERT_TRUE(choregraphy.Load(Path("e.cho")));
    ASSERT_EQ(choregraphy.GetTrackCount(), 1u);
    const sayChoreTrackDscr& track = choregraphy.GetTrack(0);
    ASSERT_EQ(track.size(), 4u);

    const sayChoreEltDscr& first = *track[0];
    EXPECT_STREQ(first.m_AnimName.c_str(), "sit");
    EXPECT_STREQ(first.m_SoundName.c_str(), "chat");
    // The first element of a track has nothing to start after and keeps the unset start.
    EXPECT_FLOAT_EQ(first.m_StartTime, -1.0f);
    EXPECT_FLOAT_EQ(first.m_EndTime, 60 * sayChoreEltDscr::SECONDS_PER_FRAME);
    EXPECT_FLOAT_EQ(first.m_StartPos[2], 3.0f);
    EXPECT_FLOAT_EQ(first.m_EndPos[0], 1.0f); // no EndPos: the start position
    EXPECT_FLOAT_EQ(first.m_StartAngle, 90 * sayChoreEltDscr::RADIANS_PER_DEGREE);
    ASSERT_EQ(first.m_Links.size(), 4u);
    EXPECT_STREQ(first.m_Links[0].c_str(), "paper.sgm");
    EXPECT_STREQ(first.m_Links[1].c_str(), "Bip01 R Hand");
    EXPECT_STREQ(first.m_Links[2].c_str(), "smoke.par");
    EXPECT_STREQ(first.m_Links[3].c_str(), "");
    EXPECT_EQ(first.m_Flags, sayChoreEltDscr::FLAG_FADE_OUT | sayChoreEltDscr::FLAG_BLEND_WITH_PREVIOUS);
    EXPECT_EQ(first.m_Behaviour, sayChoreEltDscr::BEHAVIOUR_RUN_PANIC);
    EXPECT_FLOAT_EQ(first.m_BehaviourDist, 300.0f);
    EXPECT_FLOAT_EQ(first.m_BehaviourPos[1], 20.0f);

    // Without a start of its own an element starts where the previous one of its track ended.
    const sayChoreEltDscr& second = *track[1];
    EXPECT_FLOAT_EQ(second.m_StartTime, first.m_EndTime);
    EXPECT_FLOAT_EQ(second.m_EndTime, 5.0f);
    EXPECT_FALSE(second.HasStartPosition());
    EXPECT_FALSE(second.m_EndPos[0] != sayChoreEltDscr::UNSET_POSITION); // two numbers are no position
    EXPECT_EQ(second.m_Flags, sayChoreEltDscr::FLAG_FADE_IN | sayChoreEltDscr::FLAG_FADE_OUT);
    EXPECT_EQ(second.m_Behaviour, sayChoreEltDscr::BEHAVIOUR_NONE);
    EXPECT_FLOAT_EQ(second.m_BehaviourPos[0], -1.0f);

    // With neither EndTime nor EndFrame an element ends at -1/30 s.
    const sayChoreEltDscr& third = *track[2];
    EXPECT_FLOAT_EQ(third.m_StartTime, 30 * sayChoreEltDscr::SECONDS_PER_FRAME);
    EXPECT_FLOAT_EQ(third.m_EndTime, -sayChoreEltDscr::SECONDS_PER_FRAME);
    EXPECT_FALSE(third.HasStartPosition());

    const sayChoreEltDscr& fade = *track[3];
    EXPECT_EQ(fade.m_Kind, sayChoreEltDscr::KIND_FADE_OUT);
    EXPECT_FLOAT_EQ(fade.m_StartTime, third.m_EndTime);
    EXPECT_FLOAT_EQ(fade.m_EndTime, third.m_EndTime + 1.0f);
    EXPECT_TRUE(fade.m_AnimName.IsEmpty());
    EXPECT_TRUE(fade.m_Links.empty());
}
