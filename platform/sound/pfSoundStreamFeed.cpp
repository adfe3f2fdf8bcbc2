// pfSoundStreamFeed: the decoder thread of a stream and its queue of chunks.
#include "pfSoundStreamFeed.h"

#include <algorithm>

// The thread works on this object's members, so it is joined before any of them is destroyed.
pfSoundStreamFeed::~pfSoundStreamFeed()
{
    StopThread();
}

void pfSoundStreamFeed::StopThread()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool pfSoundStreamFeed::Open(const char* name, const pfSoundFileCallbacks& files, std::string& error)
{
    return m_Decoder.OpenFile(name, files, error);
}

void pfSoundStreamFeed::Restart(int64_t frame, uint32_t loops)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.clear();
        m_SeekFrame = frame < 0 ? 0 : frame;
        m_Loops = loops;
        m_LoopsDone = 0;
        m_Ended = false;
    }
    // The seek is stored before the thread exists, so its first pass finds work; later calls reuse
    // the running thread.
    if (!m_Thread.joinable())
        m_Thread = std::thread(&pfSoundStreamFeed::Run, this);
    m_Wake.notify_all();
}

bool pfSoundStreamFeed::Pop(Chunk& chunk)
{
    bool popped = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // A pending seek holds chunks back, also while a loop rewinds, so a false result does not
        // mean the end; IsDrained tells that.
        if (!m_Queue.empty() && m_SeekFrame < 0)
        {
            chunk = std::move(m_Queue.front());
            m_Queue.pop_front();
            popped = true;
        }
    }
    if (popped)
        m_Wake.notify_all();
    return popped;
}

void pfSoundStreamFeed::WaitFor(size_t count)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // m_Ended is true before the first Restart, so the call returns at once then.
    m_Wake.wait(lock, [&] { return m_Quit || (m_SeekFrame < 0 && (m_Queue.size() >= count || m_Ended)); });
}

bool pfSoundStreamFeed::IsDrained()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Ended && m_SeekFrame < 0 && m_Queue.empty();
}

std::string pfSoundStreamFeed::TakeError()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::string error;
    error.swap(m_Error);
    return error;
}

void pfSoundStreamFeed::Run()
{
    // The lock is held except around SeekMs and Decode, so the player can pop during slow decoder
    // work. m_SeekFrame must be checked again after each relock, since Restart may have run
    // meanwhile.
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit)
    {
        if (m_SeekFrame >= 0)
        {
            const int64_t frame = m_SeekFrame;
            lock.unlock();
            // Frame 22050 at 44100 Hz gives 500 ms; the lower bound of 1 keeps a rate of 0 from
            // dividing.
            const bool sought = m_Decoder.SeekMs(frame * 1000 / std::max<int64_t>(1, m_Decoder.GetRate()));
            lock.lock();
            if (m_SeekFrame != frame)
                continue; // restarted again meanwhile
            m_SeekFrame = -1;
            m_NextFrame = frame;
            if (!sought)
            {
                m_Error = "cannot seek the stream";
                m_Ended = true;
            }
            m_Wake.notify_all();
            continue;
        }
        if (m_Ended || m_Queue.size() >= QUEUE_CHUNKS)
        {
            // A wake-up of any cause is harmless, because the loop tests every condition again.
            m_Wake.wait(lock);
            continue;
        }
        lock.unlock();
        Chunk chunk;
        chunk.m_Frames.reserve(CHUNK_FRAMES * 2);
        const size_t got = m_Decoder.Decode(chunk.m_Frames, CHUNK_FRAMES);
        lock.lock();
        if (m_SeekFrame >= 0)
            continue; // what was decoded belongs to the old position
        if (got > 0)
        {
            chunk.m_FirstFrame = m_NextFrame;
            m_NextFrame += int64_t(got);
            m_Queue.push_back(std::move(chunk));
            m_Wake.notify_all();
            continue;
        }
        // Nothing decoded means an error or the end of a pass. With m_Loops 2 the first end counts
        // 1 and rewinds, the second counts 2 and ends; with 0 it rewinds each time.
        if (!m_Decoder.GetError().empty())
        {
            m_Error = m_Decoder.GetError();
            m_Ended = true;
        }
        else if (m_Loops == 0 || ++m_LoopsDone < m_Loops)
            m_SeekFrame = 0;
        else
            m_Ended = true;
        m_Wake.notify_all();
    }
}
