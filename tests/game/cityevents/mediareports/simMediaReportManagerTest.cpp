// Tests of the media report manager: the kinds of MediaReports.ini, the queue with urgency and expiry, the recent
// and saved lists, the culture and video words, and the module block with the request manager's record.
#include "simScoringTestSupport.h"

#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMediaReportHooks.h"
#include "wdNetworkSession.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture with five kinds, six cultures and a clock set by hand. m_Reports is the media report
// manager under test here and not the catch of error reports, so a test that counts error texts
// makes its own fwkReportCatch.
class simMediaReportManagerTest : public simScoringTest
{
protected:
    void SetUp() override
    {
        simScoringTest::SetUp();
        // The kinds leave out different keys on purpose: FIVE shows the defaults, HASTE may not
        // wait at all, and LONG has its own duration, colour and a video name with culture words.
        // MR_404 is the kind that stands in for unknown ones.
        WriteKinds("[MR_404]\nVideoName=MR_404\n"
                   "[FIVE]\nPriority=5\nKeyTitle=T_FIVE\n"
                   "[URGENT]\nPriority=10\n"
                   "[HASTE]\nMaxWaitIfOtherMessages=0\n"
                   "[LONG]\nDurationMessage=2.5\nTitleColor=1 2 3 4\nVideoName=MR_HARR_@on@\n");
        // The row is the culture's number in the tests below: 0 is Suit, 3 is LowLife and 5 is
        // Bobo.
        static const char* const names[6][3] = {{"Suit", "Suits", "SUITS"},      {"Preppy", "Preppies", "PREPPY"},
                                                {"AllAm", "AllAms", "ALLAM"},    {"LowLife", "LowLifes", "LOWLIFE"},
                                                {"Fringe", "Fringes", "FRINGE"}, {"Bobo", "Bobos", "BOBOS"}};
        for (const auto& name : names)
        {
            simCultureInfo* info = new simCultureInfo();
            info->singularName = qkToWideString(qkString(name[0]));
            info->pluralName = qkToWideString(qkString(name[1]));
            // Only the first character of the third name is taken, so "SUITS" gives the letter S.
            info->letter.Assign(std::string(name[2], 1).c_str());
            m_Cultures.infos.push_back(info);
        }
        // Starting at 10000 and not at 0 lets a stored time be told from a field that was never
        // set.
        m_Clock.SetGameTime(10000);
    }

    // Requests a report at a fixed place. The offset is added to the kind's priority to give the
    // urgency, so URGENT with -9 has 10 - 9 = 1, and a smaller number is more urgent.
    bool Request(const char* key, int32_t offset = 0, int32_t slot = 0)
    {
        const float at[3] = {100.0f, 200.0f, 0.0f};
        return m_Reports.GetRequests()->Request(key, at, -1, -1, offset, 0, slot);
    }
    // Gives an empty string both when nothing is on show and when the report on show has no kind.
    std::string Shown() const
    {
        const simMediaReport* current = m_Reports.GetCurrent();
        return current != nullptr && current->m_Kind != nullptr ? current->m_Kind->m_Name.c_str() : "";
    }
    static std::string Narrow(const qkUniString& text) { return qkToNarrow(text).c_str(); }

    simCultureManager m_Cultures;
};

TEST_F(simMediaReportManagerTest, TheKindsComeInFileOrderWithTheirDefaults)
{
    ASSERT_EQ(m_Reports.GetKinds().size(), 5u);
    const simMediaReportKind* five = m_Reports.FindKind("FIVE");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->m_Priority, 5);
    // The section has no text key, so the key is made from the name of the kind with "_TEXT" after
    // it.
    EXPECT_STREQ(five->m_TextKey.c_str(), "FIVE_TEXT");
    // The defaults are a wait of 120 s and a stay of 20 s, held in milliseconds.
    EXPECT_EQ(five->m_LongestWait, 120000);
    EXPECT_EQ(five->m_Duration, 20000);
    EXPECT_EQ(five->m_TitleColour, 0xFF000000u) << "bytes 0, 0, 0, 255";
    const simMediaReportKind* longer = m_Reports.FindKind("LONG");
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->m_Duration, 2500);
    // The fourth number goes to the top byte and the first three follow in order, so 1 2 3 4
    // becomes 0x04010203.
    EXPECT_EQ(longer->m_TitleColour, 0x04010203u);
    EXPECT_EQ(m_Reports.FindKind("NONE"), nullptr);
    EXPECT_EQ(m_Reports.FindKind(""), nullptr);
    EXPECT_FALSE(Request("NONE")) << "a kind that is missing gives no request";
    EXPECT_FALSE(m_Reports.LoadKinds((m_Temp.Path() / "absent.ini").string().c_str()));
    EXPECT_TRUE(m_Reports.GetKinds().empty()) << "a missing file leaves no kinds";
}

// A stay or a wait far outside a clock's range (1e30 seconds once overflowed the conversion to milliseconds)
// is held inside it, one below 0 counts as 0 and one that is not a number keeps the default.
TEST_F(simMediaReportManagerTest, KindTimesOutsideTheClocksRangeAreHeldInIt)
{
    // The cast comes before the multiplication, so the product is made in 64 bits.
    const int64_t longest = int64_t(simMediaReportKind::LONGEST_SECONDS) * 1000;
    const struct
    {
        const char* m_Value;
        int64_t m_Duration;
        int64_t m_Wait;
    } cases[] = {{"2.5", 2500, 2500},
                 {"1e30", longest, longest},
                 {"-5", 0, 0},
                 {"nan", 20000, 120000},
                 {"inf", longest, longest},
                 {"-inf", 0, 0},
                 {"3.4e38", longest, longest},
                 {"0", 0, 0}};
    for (const auto& c : cases)
    {
        // The same text goes to both keys. Only for "nan" do the two results differ, because there
        // each key keeps its own default.
        WriteKinds(std::string("[K]\nDurationMessage=") + c.m_Value + "\nMaxWaitIfOtherMessages=" + c.m_Value + "\n");
        const simMediaReportKind* kind = m_Reports.FindKind("K");
        ASSERT_NE(kind, nullptr) << c.m_Value;
        EXPECT_EQ(kind->m_Duration, c.m_Duration) << c.m_Value;
        EXPECT_EQ(kind->m_LongestWait, c.m_Wait) << c.m_Value;
    }
    // Two reports of the longest stay and wait: one shows, the other waits and is not dropped.
    WriteKinds("[K]\nDurationMessage=1e30\nMaxWaitIfOtherMessages=1e30\n");
    ASSERT_TRUE(Request("K"));
    ASSERT_TRUE(Request("K"));
    // One pass moves one of the two reports from the queue to the show, so the queue falls from
    // two to one. If start time plus longest wait overflowed, the other would look expired and the
    // queue would be empty.
    m_Reports.Process();
    EXPECT_EQ(m_Reports.GetQueue().size(), 1u);
}

TEST_F(simMediaReportManagerTest, AnUrgentReportInterruptsAGreaterUrgencyAndNotItsOwn)
{
    ASSERT_TRUE(Request("FIVE"));
    m_Reports.Process();
    ASSERT_EQ(Shown(), "FIVE");
    EXPECT_EQ(m_Reports.GetCurrent()->m_ShownAt, 10000);
    EXPECT_TRUE(m_Reports.m_NewReport);
    float point[3];
    ASSERT_TRUE(m_Reports.GetCameraPoint(point));
    // The request was made at x = 100 and z = 0: the camera point lies 1000 further along x and
    // 10000 higher.
    EXPECT_FLOAT_EQ(point[0], 1100.0f);
    EXPECT_FLOAT_EQ(point[2], 10000.0f);

    ASSERT_TRUE(Request("URGENT", -9));
    EXPECT_EQ(m_Reports.GetQueue().back().m_Urgency, 1);
    // The interruption happens inside the request, before any call of Process; the new report
    // itself is shown only by the next pass.
    EXPECT_EQ(Shown(), "") << "urgency 1 ends a report of urgency 5 at once";
    // The interrupted report is not lost but goes to the recent list.
    ASSERT_EQ(m_Reports.GetRecent().size(), 1u);
    m_Reports.Process();
    EXPECT_EQ(Shown(), "URGENT");
    ASSERT_TRUE(Request("URGENT", -9));
    EXPECT_EQ(Shown(), "URGENT") << "another urgency 1 does not interrupt";
    // 5 - 10 gives -5, which as an unsigned 32-bit number is 4294967291 and so far less urgent
    // than 1.
    ASSERT_TRUE(Request("FIVE", -10));
    EXPECT_EQ(Shown(), "URGENT") << "a negative urgency compares unsigned and never interrupts";
}

TEST_F(simMediaReportManagerTest, TheNewestRequestIsShownFirstAndAnExpiredOneIsDropped)
{
    ASSERT_TRUE(Request("FIVE"));
    ASSERT_TRUE(Request("URGENT"));
    m_Reports.Process();
    // Of two waiting reports the later request is taken, even though FIVE has the smaller urgency
    // number, 5 against 10. Urgency decides about interrupting, not about the order in the queue.
    EXPECT_EQ(Shown(), "URGENT");

    // Slot 7 is stamped first, so that the 0 read at the end shows a slot that was cleared.
    m_Reports.GetRequests()->StampTimer(7);
    ASSERT_TRUE(Request("HASTE", 0, 7));
    m_Reports.Process();
    EXPECT_EQ(m_Reports.GetQueue().size(), 2u) << "at its own request time it has not waited yet";
    // HASTE was requested at 10000 and may wait 0 ms: at 10000 the wait of 0 is not more than 0,
    // at 10001 the wait of 1 is. URGENT is still on show, so HASTE can't leave the queue by being
    // shown. FIVE may wait 120000 ms and stays.
    m_Clock.SetGameTime(10001);
    m_Reports.Process();
    ASSERT_EQ(m_Reports.GetQueue().size(), 1u) << "MaxWait 0 expires at the next tick";
    EXPECT_EQ(m_Reports.GetQueue()[0].m_Kind->m_Name, qkString("FIVE"));
    EXPECT_EQ(m_Reports.GetRequests()->GetTimer(7), 0) << "the dropped report's slot is cleared";
}

TEST_F(simMediaReportManagerTest, AShownReportEndsAfterItsDurationAndTheRecentListKeepsTen)
{
    // The film is much longer than the 2.5 s of the kind, so it can't be the film that ends the
    // report.
    simGetMediaReportHooks().m_GetMediaLength = [] { return int64_t(100000); };
    ASSERT_TRUE(Request("LONG"));
    m_Reports.Process();
    ASSERT_EQ(Shown(), "LONG");
    // Shown at 10000 for 2500 ms, the report is still there at 12500 and gone at 12501: the
    // duration has to be exceeded, not just reached.
    m_Clock.SetGameTime(12500);
    m_Reports.Process();
    EXPECT_EQ(Shown(), "LONG") << "2.5 s is not over yet";
    m_Clock.SetGameTime(12501);
    m_Reports.Process();
    EXPECT_EQ(Shown(), "");
    ASSERT_EQ(m_Reports.GetRecent().size(), 1u);

    // Eleven reports of eleven kinds.
    std::string kinds = "[MR_404]\n";
    for (int32_t i = 0; i < 11; ++i)
        kinds += "[K" + std::to_string(i) + "]\nDurationMessage=0\n";
    WriteKinds(kinds);
    for (int32_t i = 0; i < 11; ++i)
    {
        ASSERT_TRUE(Request(("K" + std::to_string(i)).c_str()));
        // The first pass shows the report. One millisecond later its duration of 0 is exceeded,
        // and the second pass moves it to the recent list.
        m_Reports.Process();
        m_Clock.SetGameTime(m_Clock.GetGameTime() + 1);
        m_Reports.Process();
    }
    EXPECT_EQ(m_Reports.GetRecent().size(), 10u) << "the eleventh shown leaves ten after the next tick";
    // The oldest entry stands at the front and is the first to go, so K1 to K10 remain.
    EXPECT_EQ(m_Reports.GetRecent().front().m_Kind->m_Name, qkString("K1"));

    // The same kind again replaces its older entry.
    m_Reports.m_Changed = false;
    ASSERT_TRUE(Request("K5"));
    m_Reports.Process();
    m_Clock.SetGameTime(m_Clock.GetGameTime() + 1);
    m_Reports.Process();
    EXPECT_EQ(m_Reports.GetRecent().size(), 10u);
    // K5 has moved from the middle to the back. Without the replacement there would be two K5 and
    // K1 would have been pushed out.
    EXPECT_EQ(m_Reports.GetRecent().back().m_Kind->m_Name, qkString("K5"));
    EXPECT_TRUE(m_Reports.m_Changed);
}

// With a city running, the report on show ends by the step clock, which every machine of a network game reads
// alike: the game clock running ahead changes nothing.
TEST_F(simMediaReportManagerTest, WithACityTheReportOnShowEndsByTheStepClock)
{
    // The manager is not told of the city: that one exists is enough for it to read the step
    // clock.
    simCity city;
    city.m_StepClock = 1000;
    simGetMediaReportHooks().m_GetMediaLength = [] { return int64_t(100000); };
    ASSERT_TRUE(Request("LONG"));
    m_Reports.Process();
    ASSERT_EQ(Shown(), "LONG");
    // The shown time is a step time as well, 1000 and not the game clock's 10000. Start and end
    // must come from the same clock, or their difference means nothing.
    EXPECT_EQ(m_Reports.GetCurrent()->m_ShownAt, 1000);
    m_Clock.SetGameTime(m_Clock.GetGameTime() + 60000);
    m_Reports.Process();
    EXPECT_EQ(Shown(), "LONG") << "the game clock does not end it";
    // 1000 + 2500 = 3500 is the last step time at which the report stays.
    city.m_StepClock = 3500;
    m_Reports.Process();
    EXPECT_EQ(Shown(), "LONG") << "2.5 s of steps is not over yet";
    city.m_StepClock = 3501;
    m_Reports.Process();
    EXPECT_EQ(Shown(), "");
}

// In a network game the film's length, which differs from machine to machine, plays no part: a film shorter than
// the kind's duration, or none at all, leaves the report on show until the duration is over, on every machine.
TEST_F(simMediaReportManagerTest, InANetworkGameTheReportOnShowEndsByItsKindsDurationAlone)
{
    const struct
    {
        const char* m_Case;
        int64_t m_Length;
    } films[] = {{"a short film", 500}, {"no film", 0}, {"a long film", 100000}};
    for (const auto& film : films)
    {
        SCOPED_TRACE(film.m_Case);
        simCity city;
        city.m_StepClock = 1000;
        // The hook's lambda captures nothing, so the length has to lie in static storage, and it
        // is set anew for each film.
        static int64_t s_Length = 0;
        s_Length = film.m_Length;
        simGetMediaReportHooks().m_GetMediaLength = [] { return s_Length; };
        // The session flag is not part of the city or the manager, so each round sets it back at
        // its end; otherwise it would hold for the tests that follow.
        wdSetNetworkSession(true);
        ASSERT_TRUE(Request("LONG"));
        m_Reports.Process();
        ASSERT_EQ(Shown(), "LONG");
        city.m_StepClock = 3500;
        m_Reports.Process();
        EXPECT_EQ(Shown(), "LONG");
        city.m_StepClock = 3501;
        m_Reports.Process();
        EXPECT_EQ(Shown(), "");
        wdSetNetworkSession(false);
    }
}

// In a network game the machines run different numbers of frames between two steps: the manager makes one pass a
// step whatever their number, so that a report ends, and the next one shows, at the same step on every machine.
TEST_F(simMediaReportManagerTest, InANetworkGameTheManagerMakesOnePassAStepWhateverTheFramesBetweenSteps)
{
    std::vector<std::string> first;
    // Each round plays the same 30 steps with another number of frames, and the first round's list
    // is the measure for the other two.
    for (const int frames : {1, 2, 7})
    {
        SCOPED_TRACE(std::to_string(frames) + " frames a step");
        simCity city;
        city.m_StepClock = 1000;
        simGetMediaReportHooks().m_GetMediaLength = [] { return int64_t(0); };
        wdSetNetworkSession(true);
        // The manager is kept from round to round while the step clock goes back from 7000 to
        // 1000, so it has to be started over.
        m_Reports.Reset();
        ASSERT_TRUE(Request("LONG"));
        ASSERT_TRUE(Request("LONG"));
        std::vector<std::string> shown;
        // Steps of 200 ms: the first report ends once its 2.5 s are over, the second shows at the next step.
        for (int step = 0; step < 30; ++step)
        {
            // The step clock stands still in this loop, so the calls after the first must change
            // nothing.
            for (int frame = 0; frame < frames; ++frame)
                m_Reports.Process();
            // An entry holds the step time, the name on show and its shown time. With nothing on
            // show the name is empty, which leaves two spaces before the -1.
            shown.push_back(std::to_string(city.m_StepClock) + " " + Shown() + " " +
                            std::to_string(m_Reports.GetCurrent() != nullptr ? m_Reports.GetCurrent()->m_ShownAt : -1));
            city.m_StepClock += 200;
        }
        wdSetNetworkSession(false);
        EXPECT_EQ(shown[0], "1000 LONG 1000");
        // Entry 13 is the step at 1000 + 13 * 200 = 3600, the first one past 3500; at 3400 the
        // report has been on show for only 2400 ms.
        EXPECT_EQ(shown[13], "3600  -1") << "the first ends in the pass after its duration";
        // Ending one report and showing the next take two passes. If each frame made a pass, the
        // second report would already show at 3600 in the rounds with several frames.
        EXPECT_EQ(shown[14], "3800 LONG 3800") << "the second shows at the next step, not the next frame";
        if (first.empty())
            first = shown;
        EXPECT_EQ(shown, first);
    }
}

TEST_F(simMediaReportManagerTest, AReportWhoseVideoPlaysStaysAndReplayKeepsItsShownTime)
{
    bool playing = true;
    static bool* s_Playing = nullptr;
    // The pointer is static so that both lambdas, which capture nothing, can reach the local flag;
    // stopping the video through one hook is then seen by the other.
    s_Playing = &playing;
    simGetMediaReportHooks().m_IsVideoPlaying = [] { return *s_Playing; };
    simGetMediaReportHooks().m_StopVideo = [] { *s_Playing = false; };
    ASSERT_TRUE(Request("FIVE"));
    m_Reports.Process();
    m_Clock.SetGameTime(15000);
    // The first call meets a playing video: it stops the video and sets the shown time to now. The
    // second finds no video and ends the report.
    m_Reports.EndCurrent();
    EXPECT_EQ(Shown(), "FIVE") << "the video is stopped and the report stays";
    EXPECT_EQ(m_Reports.GetCurrent()->m_ShownAt, 15000);
    m_Reports.EndCurrent();
    EXPECT_EQ(Shown(), "");
    const int32_t key = m_Reports.GetRecent()[0].m_Key;

    m_Reports.SaveRecent(key);
    ASSERT_EQ(m_Reports.GetSaved().size(), 1u);
    // The replay shows the saved report with its old shown time of 15000.
    m_Reports.ReplaySaved(key);
    EXPECT_EQ(Shown(), "FIVE");
    EXPECT_EQ(m_Reports.GetCurrent()->m_ShownAt, 15000);
    // Only the entry in the saved list goes. The report on show is not tied to it, as the last
    // check of this test confirms.
    m_Reports.RemoveSaved(key);
    EXPECT_TRUE(m_Reports.GetSaved().empty());
    m_Reports.ReplayRecent(key + 100);
    EXPECT_EQ(Shown(), "FIVE") << "an unknown key changes nothing";
}

TEST_F(simMediaReportManagerTest, CultureWordsAreReplacedLongestFirstAndMissingStepsStay)
{
    // m_A is the culture for "@A" and for the words that begin with a plain "@", and m_D the one
    // for "@D". With -1 there is no culture and the word stays as written. From culture 0 the INC
    // word gives number 1, Preppies, and the DEC word number 2, AllAm. From 4 they give 5, Bobo,
    // and 3, LowLifes. Words in small letters count too.
    const struct
    {
        const char* m_Text;
        int32_t m_A;
        int32_t m_D;
        const char* m_Expanded;
    } cases[] = {
        {"@D_PLUR @A", 5, 3, "LowLifes Bobo"},
        {"@D_INC", -1, 1, "@D_INC"},
        {"@D_INC_PLUR, @D_DEC and @D", -1, 0, "Preppies, AllAm and Suit"},
        {"@A_INC_SING and @_dec_plur", 4, -1, "Bobo and LowLifes"},
        {"@_PLUR like @", 2, -1, "AllAms like AllAm"},
        {"nothing @A here", -1, -1, "nothing @A here"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        const qkUniString text = qkToWideString(qkString(c.m_Text));
        // The longer words have to be tried first: if "@D" were replaced before "@D_INC", the
        // second case would come out as "Preppy_INC".
        EXPECT_EQ(Narrow(simMediaReportManager::ExpandCultureWords(text, c.m_A, c.m_D)), c.m_Expanded);
    }
    // Video names take the culture's letter and not its name. In "@on@" the first sign takes the
    // letter of culture 0, S, and the last one that of culture 5, B. The single sign in the next
    // case takes the first culture given, 4, which is F.
    EXPECT_STREQ(simMediaReportManager::ExpandVideoWords(qkString("MR_HARR_@on@"), 0, 5).c_str(), "MR_HARR_SonB");
    EXPECT_STREQ(simMediaReportManager::ExpandVideoWords(qkString("MR_MEDIA_@"), 4, -1).c_str(), "MR_MEDIA_F");
}

TEST_F(simMediaReportManagerTest, TheVideoNameTakesAPlainParameter)
{
    ASSERT_TRUE(Request("LONG"));
    m_Reports.Process();
    qkString video;
    ASSERT_TRUE(m_Reports.GetVideoName(video));
    // Request passes -1 for both cultures, so the name keeps its signs as the kind has them.
    EXPECT_STREQ(video.c_str(), "MR_HARR_@on@") << "no cultures: no video words";
}

TEST_F(simMediaReportManagerTest, TheModuleBlockReadsBackWithTheRequestManagersRecord)
{
    // FIVE is shown and ended, which puts it in the recent list; LONG and URGENT stay in the
    // queue. The block thus has something in each of its three lists once the recent one is saved.
    ASSERT_TRUE(Request("FIVE"));
    m_Reports.Process();
    m_Reports.EndCurrent();
    ASSERT_TRUE(Request("LONG", 0, 12));
    // Slot 40 is outside the slots a report may name, and the urgency is 10 + 3 = 13.
    ASSERT_TRUE(Request("URGENT", 3, 40));
    m_Reports.SaveRecent(m_Reports.GetRecent()[0].m_Key);
    m_Reports.GetRequests()->m_MigrateDone[1] = true;
    m_Reports.GetRequests()->m_Timers[29] = 77;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Reports.Serialize(out));

    simMediaReportManager read(nullptr);
    // The kinds are loaded before the block is read: a saved report names its kind, and the reader
    // looks that name up among the kinds the manager has.
    ASSERT_TRUE(read.LoadKinds((m_Temp.Path() / "MediaReports.ini").string().c_str()));
    read.GetRequests()->Init();
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(in));
    EXPECT_FALSE(in.HasDataError());
    ASSERT_EQ(read.GetQueue().size(), 2u);
    EXPECT_EQ(read.GetQueue()[0].m_Kind, read.FindKind("LONG"));
    EXPECT_EQ(read.GetQueue()[0].m_RequestSlot, 12);
    EXPECT_EQ(read.GetQueue()[1].m_RequestSlot, -1) << "a slot outside 0 to 27 is no slot";
    EXPECT_EQ(read.GetQueue()[1].m_Urgency, 13);
    EXPECT_EQ(read.GetRecent().size(), 1u);
    EXPECT_EQ(read.GetSaved().size(), 1u);
    EXPECT_TRUE(read.GetRequests()->m_MigrateDone[1]);
    // Timer 29 lies beyond the last slot a report may name, 27, and is kept all the same.
    EXPECT_EQ(read.GetRequests()->GetTimer(29), 77);
    // Three requests were made before writing, so the next number is 3 and new requests can't
    // repeat an old one.
    EXPECT_EQ(read.GetRequests()->GetNextRequestId(), 3u);
    // The loading state outlasts Serialize and is ended by the first pass of Process.
    EXPECT_TRUE(read.GetRequests()->IsLoading());
    read.Process();
    EXPECT_FALSE(read.GetRequests()->IsLoading());

    // A kind that is no longer known falls back to MR_404.
    WriteKinds("[MR_404]\n[URGENT]\n");
    // The first stream has been read to its end, so the same bytes are put in a new one.
    qkStreamBin again;
    ASSERT_TRUE(again.CreateCopy(out.GetBuffer(), out.GetLength()));
    again.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Reports.Serialize(again));
    ASSERT_EQ(m_Reports.GetQueue().size(), 2u);
    EXPECT_EQ(m_Reports.GetQueue()[0].m_Kind, m_Reports.FindKind("MR_404"));
    EXPECT_EQ(m_Reports.GetQueue()[1].m_Kind, m_Reports.FindKind("URGENT"));
}

// A report record of a given version, written field by field as an older save holds it.
void WriteReport(qkStreamBin& out, uint32_t version, const char* parameter, int32_t slot, int32_t culture,
                 const char* kind)
{
    // The tag stays open until the function returns, so all fields have to be written while it is
    // in scope.
    qkSerializeTag tag(out, version);
    // What later versions added stands before the older fields, newest first: the parameter since
    // 5, the request kind and slot since 4, the cultures since 3. An older record simply begins
    // further down.
    if (version >= 5)
        qkString(parameter).Serialize(out);
    if (version >= 4)
    {
        const int32_t fields[2] = {2, slot};
        out.Write(fields, 4, 2);
    }
    if (version >= 3)
    {
        const int32_t cultures[2] = {culture, culture};
        out.Write(cultures, 4, 2);
    }
    const int32_t key = 9;
    // The second time is the shown time, which the test expects back as 6.
    const int64_t times[2] = {5, 6};
    const float points[6] = {1, 2, 3, 4, 5, 6};
    const int32_t urgency = 4;
    out.Write(&key, 4, 1);
    out.Write(times, 8, 2);
    out.Write(points, 4, 6);
    out.Write(&urgency, 4, 1);
    qkString(kind).Serialize(out);
}

TEST_F(simMediaReportManagerTest, SavedReportsOfEveryVersionReadWithTheirChecks)
{
    // The limits are tried with the first number outside them: slot 28 after 0 to 27 and culture 6
    // after 0 to 5 both read as -1. A parameter that looks like a path is emptied, and the rest of
    // its record is kept.
    const struct
    {
        const char* m_Name;
        uint32_t m_Version;
        const char* m_Parameter;
        int32_t m_Slot;
        int32_t m_Culture;
        const char* m_KeptParameter;
        int32_t m_KeptSlot;
        int32_t m_RequestKind;
        int32_t m_KeptCulture;
    } cases[] = {
        {"version 5", 5, "Bobos_2", 3, 5, "Bobos_2", 3, 2, 5},
        {"a parameter that is a path", 5, "../x", 3, 2, "", 3, 2, 2},
        {"a slot and a culture out of range", 5, "", 28, 6, "", -1, 2, -1},
        {"version 3: no request kind and slot", 3, "", 0, 1, "", 0, 0, 1},
        {"version 2: no cultures", 2, "", 0, 0, "", 0, 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        WriteReport(out, c.m_Version, c.m_Parameter, c.m_Slot, c.m_Culture, "FIVE");
        qkStreamBin in;
        ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
        in.SetMode(qkSTREAM_MODE_READ);
        simMediaReport report;
        // The report begins with values that no case expects, so the 0 expected for versions 2 and
        // 3 must have been set by the reader.
        report.m_RequestKind = 8;
        report.m_RequestSlot = 8;
        qkString kind;
        ASSERT_TRUE(report.Serialize(in, kind));
        EXPECT_STREQ(kind.c_str(), "FIVE");
        EXPECT_STREQ(report.m_Parameter.c_str(), c.m_KeptParameter);
        EXPECT_EQ(report.m_RequestSlot, c.m_KeptSlot);
        EXPECT_EQ(report.m_RequestKind, c.m_RequestKind);
        EXPECT_EQ(report.m_CultureA, c.m_KeptCulture);
        EXPECT_EQ(report.m_Key, 9);
        EXPECT_EQ(report.m_ShownAt, 6);
    }
}

TEST_F(simMediaReportManagerTest, AListLongerThanTheDataStopsWithAnErrorAtItsEnd)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    {
        // The tag has its own block, so that it is closed before the buffer is taken below.
        qkSerializeTag tag(out, 1);
        // The list claims 4294967280 reports and holds one, so the reader must go by the data and
        // not by the count.
        const uint32_t count = 0xFFFFFFF0u;
        out.Write(&count, 4, 1);
        WriteReport(out, 5, "", 0, 0, "FIVE");
    }
    // This report is in the queue before the reading and must be gone after it; the one counted
    // below is the one from the data.
    ASSERT_TRUE(Request("FIVE"));
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
    fwkReportCatch reports;
    // The list that breaks off is reported as an error text, and Serialize still returns true.
    EXPECT_TRUE(m_Reports.Serialize(in));
    EXPECT_EQ(m_Reports.GetQueue().size(), 1u) << "the one report the data held";
    EXPECT_TRUE(reports.CountContaining("report list ends") > 0);
    // The data ends inside the queue, so there is nothing for the recent list.
    EXPECT_TRUE(m_Reports.GetRecent().empty());
}

TEST_F(simMediaReportManagerTest, NoReportIsRequestedWhileTheGameModeSuppressesThem)
{
    WriteKinds("[MR_SCORING_BRONZE]\n[FIVE]\n");
    simGetMediaReportHooks().m_IsSuppressed = [] { return true; };
    EXPECT_FALSE(Request("FIVE"));
    // The medal's request is suppressed as well, which the empty queue shows, since the call's
    // result is not looked at.
    m_Reports.GetRequests()->RequestMediaReportScoringMedal(0);
    EXPECT_TRUE(m_Reports.GetQueue().empty());
    // An empty hook means that nothing is suppressed.
    simGetMediaReportHooks().m_IsSuppressed = nullptr;
    m_Reports.GetRequests()->RequestMediaReportScoringMedal(0);
    m_Reports.GetRequests()->RequestMediaReportScoringMedal(3);
    // Medal 0 gives the bronze report, and medal 3 adds nothing to the queue.
    ASSERT_EQ(Queued(), std::vector<std::string>{"MR_SCORING_BRONZE"});
}

} // namespace
