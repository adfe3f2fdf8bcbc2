// qoWidgetAnimation: the video widget, which shows a movie of the video engine in its rectangle.
#pragma once

#include "qkString.h"
#include "qoWidget.h"

#include <cstdint>

class qvMovieTexture;

// A video widget (TYPE 11): it owns one texture movie of the video engine at a time, keeps the movie's
// rectangle and visibility in step with its own and plays, pauses, rewinds and closes it. The engine's update
// decodes the movie and its drawing shows it; the widget itself draws what any widget draws. The movie is asked
// of the engine before every use, so a movie the engine closed is never touched.
class qoWidgetAnimation : public qoWidget
{
public:
    qoWidgetAnimation();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetAnimation>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    ~qoWidgetAnimation() override;

    const qkString& GetVideoFile() const { return m_VideoPath; }
    bool IsLoop() const { return m_Loop; }
    // The movie when it is open, else null.
    qvMovieTexture* GetMovie();

    // Stores the path and opens it (paused) over the widget's rectangle at its z priority, closing the movie
    // before; with autoSize, a movie whose file opened resizes the widget to its frame size.
    void OpenVideo(const qkString& path, bool autoSize);
    // The "Video/File" setter: an empty name closes the movie; another opens the name in the folder and with
    // the extension of the property's file restriction, upper-cased, resizing the widget to the film.
    void SetVideoFile(const qkString& name);
    // With a movie and the widget visible: an ended movie goes back to its first frame, then plays on.
    void PlayVideo();
    void PauseVideo();
    void RewindVideo();
    // The widget's loop flag, and the open movie's.
    void SetLoop(bool loop);
    // Closes the movie in the video engine and forgets it.
    void CloseVideo();
    // The movie's rectangle from the widget's place and size, at its z priority.
    void UpdateMovieRect();

    // After the common change, a change of the visibility (state kind 1) goes to the movie.
    void SetState(int32_t kind, intptr_t a, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // Closes the movie.
    void ResetState() override;
    void Refresh() override { UpdateMovieRect(); }
    // The film shows while the widget is visible in its tree: itself and every widget above it.
    void OnShownInTreeChanged() override;
    // VIDEOLOOP and VIDEO after the common keys; written before them.
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    void SaveDefinition(qoDefinitionLineWriter& writer) override;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetAnimation>& set);
    static qoClassPropertySet<qoWidgetAnimation>& ClassSet();
    qkString GetVideoFileProperty() const { return m_VideoPath; }
    void SetVideoFileProperty(qkString file) { SetVideoFile(file); }
    qvMovieTexture* m_Movie = nullptr;
    qkString m_VideoPath;
    bool m_Loop = false;
};
