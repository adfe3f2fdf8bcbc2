// gmoTutorial: the tutorial screen: ten topics, each a background and its films playing side by side.
#include "gmoTutorial.h"

#include "gmoGameState.h"
#include "gmoInGameScreenModule.h"
#include "gmoInterfacePanel.h"
#include "gmoUserValue.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "qvMovieTexture.h"

#include <cstdio>

namespace {

// The films of each topic, in the order they play.
const std::vector<const char*> s_TutFilms[gmoTutorial::TOPIC_COUNT] = {
    {"MEDIAREPORT_TUTORIALSCREEN_01_A", "MEDIAREPORT_TUTORIALSCREEN_01_B", "MEDIAREPORT_TUTORIALSCREEN_01_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_02_A", "MEDIAREPORT_TUTORIALSCREEN_02_B", "MEDIAREPORT_TUTORIALSCREEN_02_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_03_CULT_PREPPY", "MEDIAREPORT_TUTORIALSCREEN_03_CULT_LOWLIFE",
     "MEDIAREPORT_TUTORIALSCREEN_03_CULT_BOBO", "MEDIAREPORT_TUTORIALSCREEN_03_CULT_SUIT",
     "MEDIAREPORT_TUTORIALSCREEN_03_CULT_FRINGE", "MEDIAREPORT_TUTORIALSCREEN_03_CULT_ALLAM"},
    {"MEDIAREPORT_TUTORIALSCREEN_04_A", "MEDIAREPORT_TUTORIALSCREEN_04_B", "MEDIAREPORT_TUTORIALSCREEN_04_A_ZOOM",
     "MEDIAREPORT_TUTORIALSCREEN_04_B_ZOOM"},
    {"MEDIAREPORT_TUTORIALSCREEN_05_A", "MEDIAREPORT_TUTORIALSCREEN_05_B", "MEDIAREPORT_TUTORIALSCREEN_05_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_06_A", "MEDIAREPORT_TUTORIALSCREEN_06_B", "MEDIAREPORT_TUTORIALSCREEN_06_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_07_A", "MEDIAREPORT_TUTORIALSCREEN_07_B", "MEDIAREPORT_TUTORIALSCREEN_07_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_08_A", "MEDIAREPORT_TUTORIALSCREEN_08_B", "MEDIAREPORT_TUTORIALSCREEN_08_C"},
    {"MEDIAREPORT_TUTORIALSCREEN_09_A", "MEDIAREPORT_TUTORIALSCREEN_09_B", "MEDIAREPORT_TUTORIALSCREEN_09_C"},
    {},
};

// The topics whose films have launch buttons (kept, bound to nothing).
const int32_t s_TutLaunchTopics[] = {1, 2, 5, 6, 7, 8, 9};

// Null both when there is no widget manager and when it finds no such widget, so callers test the
// result and a missing widget costs only its own function.
qoWidget* TutFind(const char* name)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

void TutShow(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

bool TutOnReturn(qoWidget*, int32_t, const qoMouseState*)
{
    if (gmoTutorial* tutorial = gmoTutorial::Get())
        tutorial->OnReturn();
    return true;
}

bool TutOnTopic(qoWidget* widget, int32_t, const qoMouseState*)
{
    // The topic is the number that InitScreen stored in the button. A widget without a number
    // gives -1, which SelectTopic refuses.
    if (gmoTutorial* tutorial = gmoTutorial::Get())
        tutorial->SelectTopic(gmoUserValue::GetNumberOr(widget, -1));
    return true;
}

} // namespace

gmoTutorial::gmoTutorial(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoTutorial::~gmoTutorial()
{
    // Cleared only if this object is still the registered one, so that destroying an older screen
    // does not unregister a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoTutorial::InitScreen()
{
    FindRoot("TUTORIALSCREEN");
    if (qoWidget* back = TutFind("BUT_TUTORIALSCREEN_RETURN"))
        back->CreateCallbackTable()->m_OnButtonUp = TutOnReturn;
    char name[64];
    for (int32_t topic = 0; topic < TOPIC_COUNT; ++topic)
    {
        // Widget names count from 01 while topics count from 0: topic 0 is BUT_TUTORIALSCREEN_01
        // and topic 9 is BUT_TUTORIALSCREEN_10.
        std::snprintf(name, sizeof(name), "BUT_TUTORIALSCREEN_%02d", topic + 1);
        m_TopicButtons[topic] = TutFind(name);
        if (m_TopicButtons[topic] != nullptr)
        {
            // This number is how the shared handler TutOnTopic tells the ten buttons apart.
            gmoUserValue::SetNumber(m_TopicButtons[topic], topic);
            m_TopicButtons[topic]->CreateCallbackTable()->m_OnButtonUp = TutOnTopic;
        }
        std::snprintf(name, sizeof(name), "WID_TUTORIALSCREEN_%02d_FOND", topic + 1);
        m_Backgrounds[topic] = TutFind(name);
    }
    // The film lists are emptied before being filled, here and per topic, so that a second
    // InitScreen does not enter a film twice.
    m_Films.clear();
    for (int32_t topic = 0; topic < TOPIC_COUNT; ++topic)
    {
        m_TopicFilms[topic].clear();
        for (const char* film : s_TutFilms[topic])
            if (auto* widget = dynamic_cast<qoWidgetAnimation*>(TutFind(film)))
            {
                // Each film found goes into two lists: its topic's, which SelectTopic plays, and
                // the common one, which StopVideos and CountPlayingFilms walk. A film missing from
                // the second would never be stopped. A widget that is absent or no animation fails
                // the cast and is left out.
                m_TopicFilms[topic].push_back(widget);
                m_Films.push_back(widget);
            }
    }
    m_LaunchButtons.clear();
    for (int32_t topic : s_TutLaunchTopics)
        for (const char letter : {'A', 'B', 'C'})
        {
            // Here the topic is already the number in the widget's name, so nothing is added: 1
            // with 'A' ends in 01_A.
            std::snprintf(name, sizeof(name), "BUT_LAUNCH_MEDIAREPORT_TUTORIALSCREEN_%02d_%c", topic, letter);
            if (qoWidget* button = TutFind(name))
                m_LaunchButtons.push_back(button);
        }
    return true;
}

// The film is made visible and set to loop before it is rewound and played, so each choice of a
// topic starts its films from the beginning. The pointer must not be null, which holds for the
// entries of m_TopicFilms.
void gmoTutorial::PlayTopicVideo(qoWidgetAnimation* film)
{
    film->Refresh();
    film->SetVisibleAndEnable(true);
    film->SetLoop(true);
    film->RewindVideo();
    film->PlayVideo();
}

// Walks the films of all topics, not only the current one. A null exception spares none, which is
// how the calls in this class use it.
void gmoTutorial::StopVideos(bool hide, const qoWidgetAnimation* except)
{
    for (qoWidgetAnimation* film : m_Films)
    {
        if (film == except)
            continue;
        film->RewindVideo();
        film->PauseVideo();
        if (hide)
            film->SetVisibleAndEnable(false);
    }
}

void gmoTutorial::SelectTopic(int32_t topic)
{
    // An index out of range changes nothing: the former topic stays shown and its films go on.
    if (topic < 0 || topic >= TOPIC_COUNT)
        return;
    // All the buttons are released first and then the chosen one is pushed, so the former topic
    // need not be known.
    for (qoWidget* button : m_TopicButtons)
        gmoInterfacePanel::SetButtonState(button, 1);
    gmoInterfacePanel::SetButtonState(m_TopicButtons[topic], 2);
    for (qoWidget* background : m_Backgrounds)
        TutShow(background, false);
    // The stop has to precede the play loop below, because the chosen topic's films are in m_Films
    // too and would otherwise be paused and hidden again.
    StopVideos(true, nullptr);
    TutShow(m_Backgrounds[topic], true);
    for (qoWidgetAnimation* film : m_TopicFilms[topic])
        PlayTopicVideo(film);
    m_Topic = topic;
}

void gmoTutorial::Show()
{
    gmoScreenModule::Show();
    for (qoWidget* background : m_Backgrounds)
        TutShow(background, false);
    StopVideos(true, nullptr);
    SelectTopic(0);
}

void gmoTutorial::Hide()
{
    gmoScreenModule::Hide();
    for (qoWidget* background : m_Backgrounds)
        TutShow(background, false);
    StopVideos(true, nullptr);
    // -1 stands for no topic; the next Show chooses topic 0 again, whatever was last viewed.
    m_Topic = -1;
}

void gmoTutorial::OnReturn()
{
    // The target is read but not reset, so it holds until the next SetReturnTarget. With
    // RETURN_NONE the button does nothing and the tutorial stays.
    switch (m_Return)
    {
    case RETURN_MAIN_SCREEN:
        SetGameState(4);
        break;
    case RETURN_REGION_SCREEN:
        SetGameState(16);
        break;
    case RETURN_SANDBOX_SCREEN:
        SetGameState(23);
        break;
    case RETURN_GAME:
        // The game state is entered first and the menu toggled after it.
        SetGameState(13);
        // The player finds the in-game menu open, as left for the tutorial.
        if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
            inGame->ToggleMenu();
        break;
    case RETURN_NONE:
        break;
    }
}

int32_t gmoTutorial::CountPlayingFilms() const
{
    int32_t playing = 0;
    for (qoWidgetAnimation* film : m_Films)
    {
        const qvMovieTexture* movie = film->GetMovie();
        // The conditional covers the whole chain of tests: a film adds 1 only if it is visible,
        // has a movie and that movie is not paused, and 0 otherwise.
        playing += film->IsVisible() && movie != nullptr && movie->m_Paused == 0 ? 1 : 0;
    }
    return playing;
}
