// qoWidgetAnimation: the video widget, which plays a movie of the video engine while it is shown.
#pragma once

#include "qkString.h"
#include "qoWidget.h"

#include <cstdint>

class qvMovie;

// A video widget (TYPE 11): showing it opens its movie in the video engine; its reset closes the movie.
// The movie is asked of the engine before every use, so a movie the engine closed is never touched.
class qoWidgetAnimation : public qoWidget
{
public:
    qoWidgetAnimation();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetAnimation>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    ~qoWidgetAnimation() override;

    const qkString& GetVideoFile() const { return m_VideoFile; }
    void SetVideoFile(const qkString& file) { m_VideoFile = file; }
    bool IsLoop() const { return m_Loop; }
    // The movie when it is open, else null.
    qvMovie* GetMovie();

    // Showing (state kind 1) opens the movie (when none is open).
    void SetState(int32_t kind, intptr_t a, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // Closes the movie.
    void ResetState() override;

    // The widget's loop flag, and the open movie's.
    void SetLoop(bool loop);
    // With a movie and the widget visible: an ended movie goes back to its first frame, then plays on.
    void ResumeVideo();
    void PauseVideo();
    void RewindVideo();
    // Closes the movie in the video engine and forgets it.
    void CloseVideo();

private:
    static void DeclareProperties(qpPropertySet<qoWidgetAnimation>& set);
    static qoClassPropertySet<qoWidgetAnimation>& ClassSet();
    qkString GetVideoFileProperty() const { return m_VideoFile; }
    void SetVideoFileProperty(qkString file) { SetVideoFile(file); }
    qkString m_VideoFile;
    bool m_Loop = false;
    qvMovie* m_Movie = nullptr;
};
