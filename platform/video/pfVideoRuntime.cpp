// pfVideoRuntime: the runtime's memory callbacks, sound driver, clock and message queue (with FFmpeg's log).
#include "pfVideo.h"

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

pfVideoAllocFn s_Alloc = nullptr;
pfVideoFreeFn s_Free = nullptr;
pfSoundDriver* s_Sound = nullptr;
pfVideoClockFn s_Clock = nullptr;
void* s_ClockContext = nullptr;

// The queue is shared with FFmpeg's threads, which log through the callback below.
std::mutex& QueueLock()
{
    static std::mutex s_Lock;
    return s_Lock;
}

std::vector<std::string>& Queue()
{
    static std::vector<std::string> s_Queue;
    return s_Queue;
}

constexpr size_t MAX_QUEUED = 256;

void LogCallback(void* object, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[512];
    int prefix = 1;
    av_log_format_line2(object, level, format, arguments, line, int(sizeof(line)), &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        pfVideoMessage("ffmpeg: " + text);
}

} // namespace

void pfVideoSetMemory(pfVideoAllocFn alloc, pfVideoFreeFn free)
{
    s_Alloc = alloc != nullptr && free != nullptr ? alloc : nullptr;
    s_Free = alloc != nullptr && free != nullptr ? free : nullptr;
}

void* pfVideoAlloc(size_t bytes)
{
    return s_Alloc != nullptr ? s_Alloc(bytes) : std::malloc(bytes);
}

void pfVideoFree(void* block)
{
    if (block == nullptr)
        return;
    if (s_Free != nullptr)
        s_Free(block);
    else
        std::free(block);
}

void pfVideoSetSoundSystem(pfSoundDriver* driver)
{
    s_Sound = driver;
}

pfSoundDriver* pfVideoGetSoundSystem()
{
    return s_Sound;
}

void pfVideoSetClock(pfVideoClockFn clock, void* context)
{
    s_Clock = clock;
    s_ClockContext = context;
}

uint64_t pfVideoNow()
{
    if (s_Clock != nullptr)
        return s_Clock(s_ClockContext);
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void pfVideoMessage(const std::string& text)
{
    std::lock_guard<std::mutex> lock(QueueLock());
    std::vector<std::string>& queue = Queue();
    // A flood (a damaged file logs at every packet) keeps its first lines and says how many went.
    if (queue.size() < MAX_QUEUED)
        queue.push_back(text);
    else if (queue.size() == MAX_QUEUED)
        queue.push_back("further messages dropped");
}

std::vector<std::string> pfVideoTakeMessages()
{
    std::lock_guard<std::mutex> lock(QueueLock());
    std::vector<std::string> taken;
    taken.swap(Queue());
    return taken;
}

// FFmpeg's log goes to the queue from the first film on, errors only; nothing reaches the error output.
void pfVideoInstallLog()
{
    static const bool s_Installed = [] {
        av_log_set_callback(LogCallback);
        return true;
    }();
    (void)s_Installed;
    av_log_set_level(AV_LOG_ERROR);
}
