// qoWidgetAnimation: the movie of a video widget, its definition keys and its published properties.
#include "qoWidgetAnimation.h"

#include "P2f.h"
#include "qkINI.h"
#include "qoClassPropertySet.h"
#include "qoDefinitionLineWriter.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionManager.h"

#include "qvMovieTexture.h"
#include "qvVideoEngine.h"

#include <cctype>

// Ties one movie of the video engine to a widget's rectangle, visibility and loop flag. A path
// comes from the definition or the property and ends in OpenVideo, which closes the previous movie
// and passes the widget's flags to the new one. Later calls reach the movie through GetMovie, and
// a null answer simply means there is nothing to do. The path and the loop flag live in the
// widget, so they outlast the movie.
qoWidgetAnimation::qoWidgetAnimation()
{
    SetType(Type_Animation);
}

qoWidgetAnimation::~qoWidgetAnimation()
{
    CloseVideo();
}

// The stored pointer is only compared with the engine's open movies before anything dereferences
// it. Once the engine is gone or has closed the movie, the pointer becomes null and stays so until
// the next OpenVideo.
qvMovieTexture* qoWidgetAnimation::GetMovie()
{
    qvVideoEngine* engine = qvVideoEngine::Get();
    if (m_Movie != nullptr && (engine == nullptr || !engine->IsOpen(m_Movie)))
        m_Movie = nullptr;
    return m_Movie;
}

void qoWidgetAnimation::OpenVideo(const qkString& path, bool autoSize)
{
    // Stored before anything can fail, so the path is kept, and saved, even when no engine runs or
    // no movie opens. LoadDefinition passes m_VideoPath itself, so path may refer to this very
    // member.
    m_VideoPath = path;
    CloseVideo();
    qvVideoEngine* engine = qvVideoEngine::Get();
    if (engine == nullptr)
        return;
    m_Movie = engine->OpenMovieTexture(path, P2f(GetX(), GetY()), P2f(GetX() + GetWidth(), GetY() + GetHeight()),
                                       GetZPriority(), false, false);
    if (m_Movie == nullptr)
        return;
    if (autoSize && m_Movie->m_Open != 0)
    {
        SetSizeAndUpdate(float(m_Movie->GetWidth()), float(m_Movie->GetHeight()));
        // The movie was opened on the widget's former rectangle. At (10, 20) a 640x480 film now
        // has to cover (10, 20) to (650, 500).
        UpdateMovieRect();
    }
    // Loop and visibility changes made while no movie was open reached only the widget, so the new
    // movie takes them over here.
    m_Movie->m_Loop = m_Loop ? 1 : 0;
    m_Movie->m_Visible = IsVisibleInTree() ? 1 : 0;
}

// Builds the full path from a bare name. With folder Data/Video and extension bik, Intro\Logo
// becomes DATA/VIDEO/INTRO/LOGO.BIK.
void qoWidgetAnimation::SetVideoFile(const qkString& name)
{
    if (name.IsEmpty())
    {
        // CloseVideo leaves the path alone, so it is cleared here; otherwise SaveDefinition would
        // still write the old film.
        m_VideoPath = qkString();
        CloseVideo();
        return;
    }
    qkString folder;
    qkString extension;
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
        if (auto file = boost::dynamic_pointer_cast<qpRestrictionFile>(restrictions->FindRestriction("Video/File")))
        {
            folder = file->GetFolder();
            // The first filter ("*.bik") gives the extension.
            if (!file->GetExtensions().empty())
                extension = file->GetExtensions().front();
        }
    // Constructing a std::string from a null pointer is undefined, hence the test on c_str here
    // and for the extension.
    std::string path = folder.c_str() != nullptr ? folder.c_str() : "";
    if (path.empty())
        path = "./";
    else if (path.back() != '/' && path.back() != '\\')
        path += '/';
    path += name.c_str();
    path += '.';
    std::string filter = extension.c_str() != nullptr ? extension.c_str() : "";
    // Both forms of filter work: "*.bik" is cut after its last dot, and "bik" without a dot is
    // taken whole.
    const size_t dot = filter.rfind('.');
    path += dot != std::string::npos ? filter.substr(dot + 1) : filter;
    // Upper-cased, with the folders parted by '/' as the data speaks them.
    for (char& c : path)
        c = c == '\\' ? '/' : char(std::toupper(static_cast<unsigned char>(c)));
    OpenVideo(qkString(path.c_str()), true);
}

// A call while the widget is hidden is dropped, not remembered: OnShownInTreeChanged later sets
// m_Visible but does not touch m_Paused.
void qoWidgetAnimation::PlayVideo()
{
    qvMovieTexture* movie = GetMovie();
    if (movie == nullptr || !IsVisibleInTree())
        return;
    if (movie->m_Finished != 0)
        movie->Rewind();
    movie->m_Paused = 0;
}

void qoWidgetAnimation::PauseVideo()
{
    if (qvMovieTexture* movie = GetMovie())
        movie->m_Paused = 1;
}

void qoWidgetAnimation::RewindVideo()
{
    if (qvMovieTexture* movie = GetMovie())
        movie->Rewind();
}

void qoWidgetAnimation::SetLoop(bool loop)
{
    m_Loop = loop;
    if (qvMovieTexture* movie = GetMovie())
        movie->m_Loop = loop ? 1 : 0;
}

void qoWidgetAnimation::CloseVideo()
{
    // A movie from GetMovie implies a live engine, so Get() needs no test here, and a movie the
    // engine has already closed is not closed twice.
    if (qvMovieTexture* movie = GetMovie())
        qvVideoEngine::Get()->Close(movie);
    m_Movie = nullptr;
}

void qoWidgetAnimation::UpdateMovieRect()
{
    if (qvMovieTexture* movie = GetMovie())
        movie->SetRect(GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight(), GetZPriority());
}

void qoWidgetAnimation::SetState(int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    // The base goes first so that IsVisibleInTree is asked after the change has been applied.
    qoWidget::SetState(kind, a, b, c, d);
    if (kind == State_Visible)
        OnShownInTreeChanged();
}

void qoWidgetAnimation::OnShownInTreeChanged()
{
    if (qvMovieTexture* movie = GetMovie())
        movie->m_Visible = IsVisibleInTree() ? 1 : 0;
}

// The path and loop flag stay, so the widget still saves its keys, but playing again takes a new
// OpenVideo.
void qoWidgetAnimation::ResetState()
{
    CloseVideo();
}

bool qoWidgetAnimation::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    // Read before OpenVideo, which copies the flag to the movie. The common keys come earlier
    // still, because the movie opens on the widget's rectangle.
    m_Loop = ini.GetBool(section, "VIDEOLOOP", false);
    if (ini.GetValue(section, "VIDEO", "") && qvVideoEngine::Get() != nullptr)
    {
        m_VideoPath = ini.GetCurrentValue();
        if (!m_VideoPath.IsEmpty())
            OpenVideo(m_VideoPath, false);
    }
    return true;
}

void qoWidgetAnimation::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    // A loop flag without a film is not written, and a missing VIDEOLOOP loads as false.
    if (!m_VideoPath.IsEmpty())
    {
        writer.Append("VIDEOLOOP", m_Loop);
        writer.Append("VIDEO", m_VideoPath);
    }
    qoWidget::SaveDefinition(writer);
}

void qoWidgetAnimation::DeclareProperties(qpPropertySet<qoWidgetAnimation>& set)
{
    qoCopyWidgetProperties(set);
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
    {
        // SetVideoFile looks this restriction up under the same "Video/File" path, so the folder
        // and extension given here decide which file a name opens.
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
    // Built on the first call, so the set does not depend on the order in which static objects of
    // different source files are constructed.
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
