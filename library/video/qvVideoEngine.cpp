// qvVideoEngine: the list of open movies, the runtime's memory, clock and sound, and the frame's update and draw.
#include "qvVideoEngine.h"

#include "pfDiskPath.h"
#include "pfVideo.h"
#include "qkClock.h"
#include "qkFileSystem.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qvMovie.h"
#include "qvMovieBackbuffer.h"
#include "qvMovieTexture.h"

#include <algorithm>
#include <chrono>

namespace {

// Creates the movies, keeps them in one list and passes each frame's update and draw to them in
// that order. The video runtime calls back into this code for memory and for the time, so the
// engine installs those callbacks and withdraws them only after its movies are closed. Init
// belongs before the first opening, because each movie reads the sound flag in its constructor.
// Messages that the runtime has gathered are reported after openings, after each update and at
// destruction.
qvVideoEngine* s_Engine = nullptr;
bool s_MovieSound = false;

void* AllocVideo(size_t bytes)
{
    return qkMem::Get() != nullptr ? qkMALLOC(qvVideoEngine::s_MemCategory, uint32_t(bytes)) : nullptr;
}

void FreeVideo(void* block)
{
    // Without the memory manager there is no heap to give the block back to, so the call does
    // nothing.
    if (qkMem::Get() != nullptr)
        qkFREE(block);
}

// The disk path of a film's name: the name itself, else in the library's search folders, else seen from the
// program folder's parent, where a name that begins at the data folder ("DATA/VIDEO/menu.BIK") lies.
qkString FilmPath(const qkString& name)
{
    if (pfDiskPathExists(name.c_str()))
        return name;
    qkString found;
    if (qkResolveDiskPath(found, name))
        return found;
    const char* text = name.c_str();
    // A name that starts at a root is not tried under the parent folder. "DATA/VIDEO/menu.BIK"
    // becomes "../DATA/VIDEO/menu.BIK".
    if (text[0] != '/' && text[0] != '\\')
    {
        qkString parent("../");
        parent.Append(text);
        if (pfDiskPathExists(parent.c_str()))
            return parent;
    }
    // Nothing was found, so the opening goes ahead with the name as it was given.
    return name;
}

} // namespace

qvVideoEngine::qvVideoEngine()
{
    // A later engine takes this place from an earlier one that is still alive.
    s_Engine = this;
    if (qkMem* mem = qkMem::Get())
        mem->SetCategory(s_MemCategory, "Video", 0, 64, 32);
    // The runtime keeps this engine as the callback's context, which is why the destructor has to
    // withdraw it.
    pfVideoSetClock(&qvVideoEngine::ClockTime, this);
}

qvVideoEngine::~qvVideoEngine()
{
    // Movies go first, while the clock, sound and memory callbacks they were opened with are still
    // installed; the messages of their closing are reported next.
    CloseAll();
    ReportMessages();
    // An engine that has been replaced leaves the shared callbacks alone, since they now serve the
    // newer one.
    if (s_Engine == this)
    {
        s_Engine = nullptr;
        pfVideoSetClock(nullptr, nullptr);
        pfVideoSetSoundSystem(nullptr);
        // Every block of the runtime went with the movies.
        pfVideoSetMemory(nullptr, nullptr);
    }
}

qvVideoEngine* qvVideoEngine::Get()
{
    return s_Engine;
}

bool qvVideoEngine::IsMovieSoundOn()
{
    return s_MovieSound;
}

void qvVideoEngine::Init(bool sound, pfSoundDriver* driver)
{
    s_MovieSound = sound;
    // The callbacks are set only when a memory manager exists, because AllocVideo returns null
    // without one.
    if (qkMem* mem = qkMem::Get())
    {
        mem->SetCategory(s_MemCategory, "Video", 0, 64, 32);
        pfVideoSetMemory(AllocVideo, FreeVideo);
    }
    pfVideoSetSoundSystem(sound ? driver : nullptr);
}

void qvVideoEngine::SetClock(qkClock* clock)
{
    m_Clock = clock;
}

uint64_t qvVideoEngine::ClockTime(void* context)
{
    auto* engine = static_cast<qvVideoEngine*>(context);
    // The engine's own clock goes first, then the application's. With neither, the steady clock's
    // milliseconds serve, which do not run backwards.
    qkClock* clock = engine != nullptr && engine->m_Clock != nullptr ? engine->m_Clock : qkGlobals::GetClock();
    if (clock != nullptr)
        return clock->GetTime();
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t qvVideoEngine::GetTime() const
{
    return ClockTime(const_cast<qvVideoEngine*>(this));
}

qvMovieBackbuffer* qvVideoEngine::OpenMovie(const qkString& path)
{
    if (path.IsEmpty())
        return nullptr;
    qvMovieBackbuffer* movie = qkNEW(s_MemCategory, qvMovieBackbuffer, FilmPath(path), 0u);
    // A movie whose file could not be opened is listed too, so the caller checks m_Open and still
    // closes it.
    if (movie != nullptr)
        m_Movies.push_back(movie);
    ReportMessages();
    return movie;
}

qvMovieTexture* qvVideoEngine::OpenMovieTexture(const qkString& path, const P2f& topLeft, const P2f& bottomRight,
                                                float depth, bool preload, bool alpha)
{
    if (path.IsEmpty())
        return nullptr;
    const uint32_t flags = (preload ? pfVIDEO_PRELOAD : 0u) | (alpha ? pfVIDEO_ALPHA : 0u);
    qvMovieTexture* movie = qkNEW(s_MemCategory, qvMovieTexture, FilmPath(path), topLeft, bottomRight, depth, flags);
    if (movie != nullptr)
        m_Movies.push_back(movie);
    ReportMessages();
    return movie;
}

void qvVideoEngine::UpdateAll()
{
    for (qvMovie* movie : m_Movies)
        movie->Update();
    ReportMessages();
}

void qvVideoEngine::RenderAll()
{
    for (qvMovie* movie : m_Movies)
        movie->Draw();
}

void qvVideoEngine::Close(qvMovie* movie)
{
    // The pointer is compared before it is used, so null or a movie that was already closed
    // changes nothing.
    auto it = std::find(m_Movies.begin(), m_Movies.end(), movie);
    if (it == m_Movies.end())
        return;
    m_Movies.erase(it);
    qkDELETE(movie);
}

void qvVideoEngine::CloseAll()
{
    // The list is emptied before the first deletion, so GetMovieCount and IsOpen no longer see
    // movies that are being destroyed.
    std::vector<qvMovie*> movies;
    movies.swap(m_Movies);
    for (qvMovie* movie : movies)
        qkDELETE(movie);
}

bool qvVideoEngine::IsOpen(const qvMovie* movie) const
{
    return std::find(m_Movies.begin(), m_Movies.end(), movie) != m_Movies.end();
}

void qvVideoEngine::ReportMessages()
{
    // The message is passed as an argument, so a percent sign in it is not read as a format.
    for (const std::string& message : pfVideoTakeMessages())
        qkREPORT(qkERR_WARNING, "video: %s", message.c_str());
}
