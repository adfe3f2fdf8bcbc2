// pfVideo: opening and closing films, their clocks, frames and sound streams.
#include "pfVideo.h"

#include "pfDiskPath.h"
#include "pfSoundDriver.h"
#include "pfVideoFilm.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// What the runtime keeps of a film beside the fields the callers read.
struct pfVideoPlay : pfVideo
{
    pfVideoFilm m_Decoder;
    uint64_t m_Start = 0;       // the clock's time at which frame 1 was due
    uint64_t m_PausedAt = 0;    // the clock's time at which the pause began
    uint64_t m_PausedTotal = 0; // the milliseconds spent paused since m_Start
    bool m_Paused = false;
    bool m_Done = false; // the current frame was decoded
    bool m_KeepAlpha = false;
    bool m_SoundOn = true;
    bool m_SoundStarted = false;
    pfSoundDriver* m_Driver = nullptr;
    pfSoundStream* m_Stream = nullptr;
};

pfVideoPlay* Play(pfVideo* video)
{
    return static_cast<pfVideoPlay*>(video);
}

// The film time at which a frame is due: (frame - 1) / rate seconds.
uint64_t DueMs(const pfVideo& video, uint32_t frame)
{
    return uint64_t(double(frame - 1) * 1000.0 * double(video.FrameRateDiv) / double(video.FrameRate));
}

// Whether the film's clock has reached the time at which the frame is due (the start of a loop's first frame
// may lie ahead of the clock).
bool IsDue(const pfVideoPlay& play, uint32_t frame)
{
    const uint64_t now = play.m_Paused ? play.m_PausedAt : pfVideoNow();
    return now >= play.m_Start + play.m_PausedTotal + DueMs(play, frame);
}

pfVideoPlay* NewPlay()
{
    void* memory = pfVideoAlloc(sizeof(pfVideoPlay));
    return memory != nullptr ? new (memory) pfVideoPlay() : nullptr;
}

void DeletePlay(pfVideoPlay* play)
{
    if (play == nullptr)
        return;
    play->~pfVideoPlay();
    pfVideoFree(play);
}

pfVideo* Finish(pfVideoPlay* play, bool opened, const std::string& error, const char* what, uint32_t flags)
{
    if (!opened)
    {
        pfVideoMessage(std::string("cannot open film \"") + what + "\": " + error);
        DeletePlay(play);
        return nullptr;
    }
    pfVideoFilm& film = play->m_Decoder;
    play->Film = &film;
    play->Width = film.GetWidth();
    play->Height = film.GetHeight();
    play->Frames = film.GetFrameCount();
    play->FrameRate = film.GetRate();
    play->FrameRateDiv = film.GetRateDiv();
    play->FrameNum = 1;
    play->m_KeepAlpha = (flags & pfVIDEO_ALPHA) != 0 && film.HasAlpha();
    play->HasAlpha = play->m_KeepAlpha;
    play->m_Start = pfVideoNow();
    return play;
}

void StartSound(pfVideoPlay& play)
{
    if (play.m_Stream == nullptr || play.m_SoundStarted)
        return;
    play.m_SoundStarted = true;
    play.m_Driver->StartStream(play.m_Stream);
    if (play.m_Paused || !play.m_SoundOn)
        play.m_Driver->PauseStream(play.m_Stream, true);
}

void ApplySoundPause(pfVideoPlay& play)
{
    if (play.m_Stream != nullptr && play.m_SoundStarted)
        play.m_Driver->PauseStream(play.m_Stream, play.m_Paused || !play.m_SoundOn);
}

} // namespace

pfVideo* pfVideoOpen(const char* name, uint32_t flags)
{
    if (name == nullptr)
        return nullptr;
    const std::string path = pfDiskPath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        pfVideoMessage(std::string("cannot open film \"") + name + "\": no such file");
        return nullptr;
    }
    pfVideoPlay* play = NewPlay();
    if (play == nullptr)
    {
        std::fclose(file);
        return nullptr;
    }
    std::string error;
    bool opened = false;
    int64_t size = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        size = int64_t(ftello(file));
    fseeko(file, 0, SEEK_SET);
    if ((flags & pfVIDEO_PRELOAD) != 0 && size >= 0 && size <= pfVIDEO_MAX_PRELOAD)
    {
        // The whole file in memory; a larger one streams from the disk as without the flag.
        auto* data = static_cast<uint8_t*>(pfVideoAlloc(size_t(size) + 1));
        const bool read = data != nullptr && std::fread(data, 1, size_t(size), file) == size_t(size);
        std::fclose(file);
        if (!read)
        {
            pfVideoFree(data);
            error = "cannot read the file";
        }
        else
            opened = play->m_Decoder.OpenMemory(data, size_t(size), true, error);
    }
    else
        opened = play->m_Decoder.OpenFile(file, error); // the decoder closes the file
    pfVideo* video = Finish(play, opened, error, name, flags);
    if (video == nullptr)
        return nullptr;
    pfSoundDriver* driver = pfVideoGetSoundSystem();
    if (driver != nullptr && play->m_Decoder.HasAudio())
    {
        play->m_Driver = driver;
        play->m_Stream = driver->OpenStream(name);
        if (play->m_Stream != nullptr)
            driver->SetStreamLoopCount(play->m_Stream, 1);
        play->HasSound = play->m_Stream != nullptr;
    }
    return video;
}

pfVideo* pfVideoOpenMemory(const void* data, size_t size, uint32_t flags)
{
    if (data == nullptr && size != 0)
        return nullptr;
    pfVideoPlay* play = NewPlay();
    if (play == nullptr)
        return nullptr;
    std::string error;
    const bool opened = play->m_Decoder.OpenMemory(static_cast<const uint8_t*>(data), size, false, error);
    return Finish(play, opened, error, "(memory)", flags);
}

void pfVideoClose(pfVideo* video)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr)
        return;
    if (play->m_Stream != nullptr)
        play->m_Driver->CloseStream(play->m_Stream);
    DeletePlay(play);
}

int32_t pfVideoWait(pfVideo* video)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr || play->m_Done || play->m_Paused)
        return 1;
    return IsDue(*play, play->FrameNum) ? 0 : 1;
}

int32_t pfVideoDoFrame(pfVideo* video)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr)
        return -1;
    pfVideoFilm& film = play->m_Decoder;
    while (film.GetDecoded() < play->FrameNum)
    {
        if (!film.DecodeNext())
        {
            // The pictures end before the count (or a count the container did not tell): the frame of the last
            // picture becomes the current frame and the count.
            const uint32_t last = film.GetDecoded() > 0 ? film.GetDecoded() : 1;
            play->FrameNum = std::min(play->FrameNum, last);
            play->Frames = play->FrameNum;
            break;
        }
    }
    play->m_Done = true;
    StartSound(*play);
    return 0;
}

void pfVideoNextFrame(pfVideo* video)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr || (play->Frames != 0 && play->FrameNum >= play->Frames))
        return;
    ++play->FrameNum;
    play->m_Done = false;
}

void pfVideoGoto(pfVideo* video, uint32_t frame, uint32_t)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr)
        return;
    if (frame < 1)
        frame = 1;
    if (play->Frames != 0 && frame > play->Frames)
        frame = play->Frames;
    if (frame <= play->m_Decoder.GetDecoded())
        play->m_Decoder.Restart();
    const uint64_t now = pfVideoNow();
    const uint64_t due = DueMs(*play, frame);
    // A playing film that goes back from a decoded frame (a loop) shows the frame when the next one would have
    // been due, so that a loop keeps the film's pace; otherwise the frame is due at once.
    uint64_t at = now;
    if (play->m_Done && !play->m_Paused)
        at = std::max(now, play->m_Start + play->m_PausedTotal + DueMs(*play, play->FrameNum + 1));
    play->FrameNum = frame;
    play->m_Done = false;
    play->m_Start = at > due ? at - due : 0;
    play->m_PausedTotal = 0;
    play->m_PausedAt = now;
    if (play->m_Stream != nullptr && play->m_SoundStarted)
    {
        play->m_Driver->SetStreamMsPosition(play->m_Stream, int64_t(due));
        if (play->m_Driver->StreamStatus(play->m_Stream) != pfSOUND_PLAYING)
            play->m_Driver->StartStream(play->m_Stream);
        ApplySoundPause(*play);
    }
}

void pfVideoPause(pfVideo* video, bool on)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr || play->m_Paused == on)
        return;
    const uint64_t now = pfVideoNow();
    if (on)
        play->m_PausedAt = now;
    else if (now > play->m_PausedAt)
        play->m_PausedTotal += now - play->m_PausedAt;
    play->m_Paused = on;
    ApplySoundPause(*play);
}

void pfVideoSetSoundOnOff(pfVideo* video, bool on)
{
    pfVideoPlay* play = Play(video);
    if (play == nullptr)
        return;
    play->m_SoundOn = on;
    ApplySoundPause(*play);
}
