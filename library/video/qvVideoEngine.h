// qvVideoEngine: the program's video engine, which opens, advances, draws and closes the movies.
#pragma once

#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class pfSoundDriver;
class qkClock;
class qvMovie;
class qvMovieBackbuffer;
class qvMovieTexture;
struct P2f;

// Owns every open movie in opening order (memory category 34, "Video"); closing a movie removes it from the list
// and deletes it. The runtime's records and buffers are allocated in category 34 too; FFmpeg's own memory is
// FFmpeg's. Every movie is timed by the application clock (or the clock a test gives), which stops while a
// movie is paused. The runtime's messages (FFmpeg's log among them) are reported at each UpdateAll.
class qvVideoEngine
{
public:
    static constexpr uint32_t s_MemCategory = 34;

    qvVideoEngine();
    virtual ~qvVideoEngine();
    qvVideoEngine(const qvVideoEngine&) = delete;
    qvVideoEngine& operator=(const qvVideoEngine&) = delete;

    // The program's engine: the one made last and still alive, or null.
    static qvVideoEngine* Get();
    // Whether movies play their sound (set by Init, applied to each movie when it is opened).
    static bool IsMovieSoundOn();

    // Keeps the sound flag, names the memory category and gives the runtime its memory callbacks; with sound
    // on and a driver, the movies' sound plays on the driver, else movies are silent.
    void Init(bool sound, pfSoundDriver* driver);
    // The clock of the movies (null: the application clock), set before they open; the caller keeps it alive.
    void SetClock(qkClock* clock);
    // The movies' clock now, in milliseconds.
    uint64_t GetTime() const;

    // A new back-buffer movie of the file (paused; not open when the runtime cannot open it), or null for an
    // empty name.
    qvMovieBackbuffer* OpenMovie(const qkString& path);
    // A new texture movie drawn from the top-left to the bottom-right corner at the depth (paused), or null for
    // an empty name.
    qvMovieTexture* OpenMovieTexture(const qkString& path, const P2f& topLeft, const P2f& bottomRight, float depth,
                                     bool preload, bool alpha);
    // Update, then Draw, of every movie in list order.
    void UpdateAll();
    void RenderAll();
    // Nothing for a movie that is not open here.
    void Close(qvMovie* movie);
    void CloseAll();

    size_t GetMovieCount() const { return m_Movies.size(); }
    bool IsOpen(const qvMovie* movie) const;
    const std::vector<qvMovie*>& GetMovies() const { return m_Movies; }

private:
    static uint64_t ClockTime(void* context);
    void ReportMessages();

    std::vector<qvMovie*> m_Movies;
    qkClock* m_Clock = nullptr;
};
