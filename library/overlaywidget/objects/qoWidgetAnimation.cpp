// qoWidgetAnimation: the movie of a video widget.
#include "qoWidgetAnimation.h"

#include "qoClassPropertySet.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionManager.h"

#include "qvMovie.h"
#include "qvVideoEngine.h"

qoWidgetAnimation::qoWidgetAnimation()
{
    SetType(Type_Animation);
}

qoWidgetAnimation::~qoWidgetAnimation()
{
    CloseVideo();
}

qvMovie* qoWidgetAnimation::GetMovie()
{
    qvVideoEngine* engine = qvVideoEngine::Get();
    if (m_Movie != nullptr && (engine == nullptr || !engine->IsOpen(m_Movie)))
        m_Movie = nullptr;
    return m_Movie;
}

void qoWidgetAnimation::SetState(int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    qoWidget::SetState(kind, a, b, c, d);
    if (kind != State_Visible || a == 0 || GetMovie() != nullptr)
        return;
    if (qvVideoEngine* engine = qvVideoEngine::Get())
    {
        m_Movie = engine->OpenMovie(m_VideoFile);
        if (m_Movie != nullptr)
            m_Movie->m_Loop = m_Loop ? 1 : 0;
    }
}

void qoWidgetAnimation::ResetState()
{
    CloseVideo();
}

void qoWidgetAnimation::SetLoop(bool loop)
{
    m_Loop = loop;
    if (qvMovie* movie = GetMovie())
        movie->m_Loop = loop ? 1 : 0;
}

void qoWidgetAnimation::ResumeVideo()
{
    qvMovie* movie = GetMovie();
    if (movie == nullptr || !IsVisible())
        return;
    if (movie->m_End != 0)
        movie->Rewind();
    movie->m_Pause = 0;
}

void qoWidgetAnimation::PauseVideo()
{
    if (qvMovie* movie = GetMovie())
        movie->m_Pause = 1;
}

void qoWidgetAnimation::RewindVideo()
{
    if (qvMovie* movie = GetMovie())
        movie->Rewind();
}

void qoWidgetAnimation::CloseVideo()
{
    if (qvMovie* movie = GetMovie())
        qvVideoEngine::Get()->CloseMovie(movie);
    m_Movie = nullptr;
}

void qoWidgetAnimation::DeclareProperties(qpPropertySet<qoWidgetAnimation>& set)
{
    qoCopyWidgetProperties(set);
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
    {
        qkVString extensions;
        extensions.push_back(qkString("bik"));
        restrictions->AddRestriction("Video/File", restrictions->CreateFileRestriction("Data/Video", extensions));
    }
    using A = qoWidgetAnimation;
    set.AddProperty<qkString>("Video/File", &A::GetVideoFileProperty, &A::SetVideoFileProperty);
    set.AddProperty<bool>("Video/Loop", &A::IsLoop, &A::SetLoop);
}

qoClassPropertySet<qoWidgetAnimation>& qoWidgetAnimation::ClassSet()
{
    static qoClassPropertySet<qoWidgetAnimation> s_Set(&qoWidgetAnimation::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetAnimation>* qoWidgetAnimation::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetAnimation::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetAnimation::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
