// gmoTutorial: the tutorial screen: ten topics, each a background and its films playing side by side.
#pragma once

#include "gmoScreenModule.h"

#include <cstdint>
#include <vector>

class qoWidget;
class qoWidgetAnimation;

// The tutorial screen (game state 22, "TUTORIALSCREEN"). A topic button shows its background and plays its films
// in a loop; the return button goes back to the screen that opened the tutorial (the main, region or sandbox
// screen, or the game with its menu open). Films run only while the screen is shown.
class gmoTutorial : public gmoScreenModule
{
public:
    static constexpr int32_t TOPIC_COUNT = 10;
    enum ReturnTarget : int32_t
    {
        RETURN_NONE = -1,
        RETURN_MAIN_SCREEN = 0,
        RETURN_REGION_SCREEN = 1,
        RETURN_SANDBOX_SCREEN = 2,
        RETURN_GAME = 3,
    };

    explicit gmoTutorial(wdControllerBase* controller);
    ~gmoTutorial() override;

    // The one screen, or null.
    static gmoTutorial* Get() { return s_Instance; }

    const char* GetName() override { return "gmoTutorial"; }
    // Finds the root, the return, topic and launch buttons, the backgrounds and the films, and binds the buttons.
    bool InitScreen() override;
    // The root shown, every film stopped and hidden, the first topic chosen.
    void Show() override;
    // The root hidden, the backgrounds hidden, every film stopped and hidden.
    void Hide() override;

    // Set by the screen that opens the tutorial, just before game state 22.
    void SetReturnTarget(ReturnTarget target) { m_Return = target; }
    ReturnTarget GetReturnTarget() const { return m_Return; }
    // Back to the screen that opened the tutorial; nothing without one.
    void OnReturn();
    // Topic t (0 to 9): its button alone pushed, its background shown and its films played.
    void SelectTopic(int32_t topic);
    // Every film but the excepted one rewound and paused, and hidden when asked.
    void StopVideos(bool hide, const qoWidgetAnimation* except);

    // The films of a topic, and how many of them are playing now.
    const std::vector<qoWidgetAnimation*>& GetTopicFilms(int32_t topic) const { return m_TopicFilms[topic]; }
    int32_t CountPlayingFilms() const;
    int32_t GetTopic() const { return m_Topic; }

private:
    void PlayTopicVideo(qoWidgetAnimation* film);

    qoWidget* m_TopicButtons[TOPIC_COUNT] = {};
    qoWidget* m_Backgrounds[TOPIC_COUNT] = {};
    std::vector<qoWidgetAnimation*> m_TopicFilms[TOPIC_COUNT];
    std::vector<qoWidgetAnimation*> m_Films;
    std::vector<qoWidget*> m_LaunchButtons;
    ReturnTarget m_Return = RETURN_NONE;
    int32_t m_Topic = -1;
    static inline gmoTutorial* s_Instance = nullptr;
};
