// Tests of the video widget over the video engine on the null device: opening by the VIDEO key and by the
// "Video/File" property, play on a shown or hidden widget, the movie's rectangle, visibility and end, the keys
// written back.
#include "qoWidgetAnimation.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkBoost.h"
#include "qkClock.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoInterpolationManager.h"
#include "qoWidgetManager.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionManager.h"
#include "qpStringPool.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"
#include "vhTestFilm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Time stands still until a test adds to m_Now, so how far a film has run depends on the steps a
// test takes and not on the speed of the machine.
class StepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// Puts one 200 x 100 video widget on a null-device engine with a short film on disk. The tests
// drive the widget directly and read the result from the movie it holds.
class qoWidgetAnimationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables have to be set before the engine is created below. The last argument
        // replaces a value already in the environment.
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        // Begin3D runs only when InitDirect3D succeeded. A failed ASSERT here leaves SetUp, and
        // the test body is then skipped while TearDown still runs.
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The program's folder layout: the films under DATA/VIDEO beside the working folder.
        ASSERT_TRUE(m_Temp.Make("qoWidgetAnimation"));
        std::filesystem::create_directories(m_Temp.Path() / "DATA" / "VIDEO");
        // 48 x 32 differs from the widget's 200 x 100, so a resize to the film's size shows in the
        // width and height. Four frames bring the end of the film within a few clock steps.
        vhTestFilmOptions options;
        options.m_Width = 48;
        options.m_Height = 32;
        options.m_Frames = 4;
        ASSERT_TRUE(vhWriteTestFilm((m_Temp.Path() / "DATA" / "VIDEO" / "CARD.BIK").string(), options));
        // The tests name the film by relative paths, so the working folder has to be the temporary
        // one. The old folder is kept for TearDown, which goes back before m_Temp is destroyed.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        // The films run on the test's clock from their opening on.
        m_Video.SetClock(&m_Clock);
        m_Restrictions = std::make_unique<qpRestrictionManager>(&m_Pool);
        // Published before the widget is used, because a bare name given to SetVideoFile is
        // completed from the "Video/File" restriction: "card" becomes DATA/VIDEO/CARD.BIK.
        qpRestrictionManager::Publish(m_Restrictions.get());
        qkVString extensions;
        extensions.push_back(qkString("bik"));
        m_Restrictions->AddRestriction("Video/File", m_Restrictions->CreateFileRestriction("Data/Video", extensions));
        // The widget goes to the manager and the fixture keeps a plain pointer that it does not
        // delete. The name matches the [Video] section that Load writes.
        m_Widget = qkNEW(qoInterpolationManager::s_MemCategory, qoWidgetAnimation);
        m_Widget->SetName("Video");
        m_Manager.AddWidget(m_Widget, nullptr);
        // With the size below, the widget covers x 100 to 300 and y 50 to 150; the tests compare
        // the movie's corners with these numbers.
        m_Widget->SetPositionAndUpdate(100, 50);
        m_Widget->SetSizeAndUpdate(200, 100);
        m_Widget->SetZPriority(0.25f);
    }
    void TearDown() override
    {
        // The movies are closed while the engine they were opened under still exists.
        m_Video.CloseAll();
        // m_Restrictions dies with the fixture, so the published pointer is taken back first;
        // otherwise it would outlast its object into the next test.
        qpRestrictionManager::Publish(nullptr);
        std::filesystem::current_path(m_Previous);
        qgEngineDx::Destroy();
        pfWindowShutdown();
        unsetenv("VH_RENDER");
    }

    // The widget's definition read from the INI text of its section.
    void Load(const char* keys)
    {
        // The keys go straight to LoadDefinition without the manager's file loader, so one widget
        // can be loaded repeatedly with different keys.
        qkINI ini;
        ini.Parse(qkString((std::string("[Video]\n") + keys).c_str()), false);
        m_Widget->LoadDefinition(ini, qkString("Video"));
    }

    std::string Saved()
    {
        qoDefinitionLineWriter writer;
        m_Widget->SaveDefinition(writer);
        // The text is copied into the std::string before the writer and its buffer go out of
        // scope.
        return writer.GetText().c_str();
    }

    // Members are destroyed from the last to the first: the manager before the video engine, that
    // engine before the clock it was given, and the restrictions before their string pool. Keep
    // this order when adding a field.
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    std::filesystem::path m_Previous;
    qpStringPool m_Pool;
    std::unique_ptr<qpRestrictionManager> m_Restrictions;
    StepClock m_Clock;
    qvVideoEngine m_Video;
    qoWidgetManager m_Manager;
    qoWidgetAnimation* m_Widget = nullptr;
};

TEST_F(qoWidgetAnimationTest, TheVideoKeyOpensAtLoadWithoutResizingAndTheFileNameResizes)
{
    // Opening at load leaves the film paused on the widget's own rectangle: the left edge is 100,
    // the bottom 50 + 100 = 150, and the depth is the widget's z priority.
    Load("VIDEO = DATA/VIDEO/CARD.BIK\nVIDEOLOOP = 1\n");
    qvMovieTexture* movie = m_Widget->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_Open, 1);
    EXPECT_EQ(movie->m_Paused, 1);
    EXPECT_EQ(movie->m_Loop, 1);
    EXPECT_EQ(m_Widget->GetWidth(), 200.0f);
    EXPECT_EQ(movie->GetTopLeft().x, 100.0f);
    EXPECT_EQ(movie->GetBottomRight().y, 150.0f);
    EXPECT_EQ(movie->GetDepth(), 0.25f);

    // A bare name opens in the restriction's folder with its extension, upper-cased, and takes the film's size.
    m_Widget->SetVideoFile(qkString("card"));
    EXPECT_STREQ(m_Widget->GetVideoFile().c_str(), "DATA/VIDEO/CARD.BIK");
    movie = m_Widget->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(m_Video.GetMovieCount(), 1u) << "the movie before was closed";
    EXPECT_EQ(m_Widget->GetWidth(), 48.0f);
    EXPECT_EQ(m_Widget->GetHeight(), 32.0f);
    // The top left corner stays and the size becomes the film's, so the right edge is 100 + 48 =
    // 148.
    EXPECT_EQ(movie->GetBottomRight().x, 148.0f);

    // A file that does not open still gives a movie; the widget keeps its size.
    m_Widget->SetVideoFile(qkString("none"));
    ASSERT_NE(m_Widget->GetMovie(), nullptr);
    EXPECT_EQ(m_Widget->GetMovie()->m_Open, 0);
    EXPECT_EQ(m_Widget->GetWidth(), 48.0f);
    // An empty name closes the movie and clears the path, leaving the video engine with no movie.
    m_Widget->SetVideoFile(qkString());
    EXPECT_EQ(m_Widget->GetMovie(), nullptr);
    EXPECT_TRUE(m_Widget->GetVideoFile().IsEmpty());
    EXPECT_EQ(m_Video.GetMovieCount(), 0u);
}

TEST_F(qoWidgetAnimationTest, AHiddenWidgetDoesNotPlayAndHidingDoesNotPause)
{
    // Hidden before the open, so the movie has to take its visibility from the widget when it is
    // made and not from a later change.
    m_Widget->SetStateFlag(false);
    m_Widget->OpenVideo(qkString("DATA/VIDEO/CARD.BIK"), false);
    qvMovieTexture* movie = m_Widget->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_Visible, 0);
    m_Widget->PlayVideo();
    EXPECT_EQ(movie->m_Paused, 1) << "a hidden widget does not start";
    m_Widget->SetStateFlag(true);
    EXPECT_EQ(movie->m_Visible, 1);
    m_Widget->PlayVideo();
    EXPECT_EQ(movie->m_Paused, 0);
    // Hiding changes m_Visible alone; m_Paused keeps the 0 that PlayVideo gave it.
    m_Widget->SetStateFlag(false);
    EXPECT_EQ(movie->m_Visible, 0);
    EXPECT_EQ(movie->m_Paused, 0) << "hidden, it goes on decoding";
    // Moving the widget moves the quad.
    m_Widget->SetPositionAndUpdate(10, 20);
    EXPECT_EQ(movie->GetTopLeft().x, 10.0f);
    EXPECT_EQ(movie->GetTopLeft().y, 20.0f);
}

// A film under a hidden screen stays hidden, however the widget's own flag stands, and shows with the screen.
TEST_F(qoWidgetAnimationTest, TheFilmShowsOnlyWhileEveryWidgetAboveIsVisible)
{
    qoWidget* screen = qkNEW(qoInterpolationManager::s_MemCategory, qoWidget);
    screen->SetName("Screen");
    m_Manager.AddWidget(screen, nullptr);
    screen->SetStateFlag(false);
    qoWidget* box = qkNEW(qoInterpolationManager::s_MemCategory, qoWidget);
    box->SetName("Box");
    m_Manager.AddWidget(box, screen);
    box->SetStateFlag(true);
    // Opened while its own flag is on under the hidden screen.
    m_Widget->SetStateFlag(true);
    // Takes the widget from where SetUp added it and puts it below the box, giving the chain
    // screen, box, widget.
    box->AddChild(m_Widget);
    m_Widget->OpenVideo(qkString("DATA/VIDEO/CARD.BIK"), false);
    qvMovieTexture* movie = m_Widget->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_Visible, 0) << "opened under a hidden screen";
    m_Widget->PlayVideo();
    EXPECT_EQ(movie->m_Paused, 1) << "under a hidden screen it does not start";
    // The steps build on each other, each changing one flag and leaving the rest. The film shows
    // when the three flags are on together: the fifth step hides the screen, the sixth turns on
    // the widget's own flag and still gives 0, and the seventh shows the screen and gives 1.
    const struct
    {
        const char* m_What;
        qoWidget* m_Widget;
        bool m_Visible;
        int32_t m_Shown;
    } steps[] = {
        {"the screen shown", screen, true, 1},      {"the box between hidden", box, false, 0},
        {"the box shown again", box, true, 1},      {"the widget itself hidden", m_Widget, false, 0},
        {"the screen hidden", screen, false, 0},    {"the widget shown under the hidden screen", m_Widget, true, 0},
        {"the screen shown last", screen, true, 1},
    };
    for (const auto& step : steps)
    {
        step.m_Widget->SetStateFlag(step.m_Visible);
        EXPECT_EQ(movie->m_Visible, step.m_Shown) << step.m_What;
    }
    // Moved under the hidden screen's box, then out to the visible root.
    screen->SetStateFlag(false);
    box->AddChild(m_Widget);
    EXPECT_EQ(movie->m_Visible, 0) << "moved under the hidden screen";
    // The widget's own flag is still on from the steps, so leaving the hidden screen is enough to
    // show the film; no flag is set here.
    m_Manager.GetRoot()->AddChild(m_Widget);
    EXPECT_EQ(movie->m_Visible, 1) << "moved to the root";
}

TEST_F(qoWidgetAnimationTest, PlayAfterTheEndStartsAgainFromTheFirstFrame)
{
    m_Widget->OpenVideo(qkString("DATA/VIDEO/CARD.BIK"), false);
    qvMovieTexture* movie = m_Widget->GetMovie();
    ASSERT_NE(movie, nullptr);
    m_Widget->SetStateFlag(true);
    m_Widget->PlayVideo();
    // Each round moves the clock by 40 ms and then updates. The limit of 200 rounds makes a film
    // that does not end fail at the assertion below instead of hanging the test.
    for (int frame = 0; frame < 200 && movie->m_Finished == 0; ++frame)
    {
        m_Clock.m_Now += 40;
        m_Video.UpdateAll();
    }
    ASSERT_EQ(movie->m_Finished, 1);
    // At its end the film stays on its last frame, 4 of 4, until PlayVideo clears m_Finished and
    // goes back to frame 1.
    EXPECT_EQ(movie->GetFrame(), 4u);
    m_Widget->PlayVideo();
    EXPECT_EQ(movie->m_Finished, 0);
    EXPECT_EQ(movie->GetFrame(), 1u);
    // ResetState drops the movie, so the local pointer is not used after this call.
    m_Widget->ResetState();
    EXPECT_EQ(m_Widget->GetMovie(), nullptr);
}

TEST_F(qoWidgetAnimationTest, TheKeysAreWrittenOnlyWithAPath)
{
    struct Case
    {
        const char* m_Keys;
        bool m_NotSaved;
        const char* m_Expected; // the start of the text written
    };
    static const Case s_Cases[] = {
        {"", false, ""},
        {"VIDEOLOOP = 1\n", false, ""},
        {"VIDEO = DATA/VIDEO/CARD.BIK\nVIDEOLOOP = 1\n", false, "VIDEOLOOP = 1\nVIDEO = DATA/VIDEO/CARD.BIK\n"},
        {"VIDEO = DATA/VIDEO/CARD.BIK\n", false, "VIDEOLOOP = 0\nVIDEO = DATA/VIDEO/CARD.BIK\n"},
        {"VIDEO = DATA/VIDEO/CARD.BIK\n", true, ""},
    };
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(c.m_Keys);
        // One widget serves all the cases, so the film of the case before is taken away first; its
        // path could otherwise turn up in the text saved for a case without one.
        m_Widget->SetVideoFile(qkString());
        m_Widget->SetNotSaved(c.m_NotSaved);
        Load(c.m_Keys);
        const std::string text = Saved();
        // A widget marked as not saved writes nothing at all. Without a path the other keys may be
        // written, so the search is for VIDEO, which also finds VIDEOLOOP. With a path the two
        // keys have to open the text, and rfind from position 0 tests just that.
        if (c.m_NotSaved)
            EXPECT_TRUE(text.empty()) << text;
        else if (*c.m_Expected == '\0')
            EXPECT_EQ(text.find("VIDEO"), std::string::npos) << text;
        else
            EXPECT_EQ(text.rfind(c.m_Expected, 0), 0u) << text;
    }
}

} // namespace
