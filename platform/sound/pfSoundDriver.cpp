// pfSoundDriver: the runtime's shared state and calls, the choice of runtime, the default file callbacks.
#include "pfSoundDriver.h"

#include "pfDiskPath.h"
#include "pfSoundDriverAL.h"
#include "pfSoundDriverNull.h"
#include "pfSoundImage.h"
#include "pfSoundSample.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps the state of samples, streams and the listener that does not depend on the sound runtime,
// and passes each change on to the runtime through the Voice, Stream and Listener calls. Open
// chooses the runtime and falls back to the null one when no sound device can be set up. A typical
// call checks its sample or stream, notes itself in the record, stores the limited values and then
// applies them. Samples live in m_Samples and streams in m_Streams; an open stream is tied to one
// sample, which is released through CloseStream. Files are reached through a set of callbacks that
// starts out as plain disk access.
void* OpenDiskFile(const char* name)
{
    const std::string path = pfDiskPath(name);
    return std::fopen(path.c_str(), "rb");
}

// Items of one byte make the result a byte count; it falls short at the end of the file or on an
// error.
size_t ReadDiskFile(void* handle, void* buffer, size_t bytes)
{
    return std::fread(buffer, 1, bytes, static_cast<FILE*>(handle));
}

bool SeekDiskFile(void* handle, int64_t position)
{
    return fseeko(static_cast<FILE*>(handle), off_t(position), SEEK_SET) == 0;
}

// Finds the size by going to the end and back, so it can be asked in the middle of reading; -1
// means the handle cannot seek.
int64_t SizeDiskFile(void* handle)
{
    FILE* file = static_cast<FILE*>(handle);
    const off_t at = ftello(file);
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    // The reader's position has to be put back: the sound decoder asks for the size between reads
    // and counts on the file not having moved.
    fseeko(file, at, SEEK_SET);
    return int64_t(size);
}

void CloseDiskFile(void* handle)
{
    std::fclose(static_cast<FILE*>(handle));
}

pfSoundFileCallbacks DiskCallbacks()
{
    pfSoundFileCallbacks files;
    files.m_Open = OpenDiskFile;
    files.m_Read = ReadDiskFile;
    files.m_Seek = SeekDiskFile;
    files.m_Size = SizeDiskFile;
    files.m_Close = CloseDiskFile;
    return files;
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

// Unset and empty both mean the default and count as known. Other unrecognised text also gives
// OpenAL, but with known false, so that the caller can report it.
pfSoundMode pfSoundDriver::ModeFromSetting(const char* value, bool& known)
{
    known = true;
    if (value == nullptr || *value == '\0' || std::strcmp(value, "openal") == 0)
        return pfSoundMode::OpenAL;
    if (std::strcmp(value, "loopback") == 0)
        return pfSoundMode::Loopback;
    if (std::strcmp(value, "null") == 0)
        return pfSoundMode::Null;
    known = false;
    return pfSoundMode::OpenAL;
}

std::unique_ptr<pfSoundDriver> pfSoundDriver::Open(const Settings& settings)
{
    bool known = true;
    const char* value = std::getenv("VH_SOUND");
    const pfSoundMode mode = ModeFromSetting(value, known);
    std::unique_ptr<pfSoundDriver> driver = Open(settings, mode);
    // The report waits until the driver exists, because messages are queued in the driver itself.
    // value cannot be null here, since a null setting counts as known.
    if (!known && driver != nullptr)
        driver->Message(std::string("VH_SOUND=") + value + " is not openal, loopback or null: openal is used");
    return driver;
}

// Creates the runtime for the mode. OpenAL and loopback may fail to start; the null runtime then
// takes their place with a message, so the caller gets a driver in either case.
std::unique_ptr<pfSoundDriver> pfSoundDriver::Open(const Settings& settings, pfSoundMode mode)
{
    Settings checked = settings;
    // Limited on a copy, so both runtimes see a rate within the range that sound images may have.
    checked.m_Rate = std::clamp<uint32_t>(checked.m_Rate, pfSoundImage::MIN_RATE, pfSoundImage::MAX_RATE);
    std::string why;
    if (mode != pfSoundMode::Null)
    {
        std::unique_ptr<pfSoundDriverAL> driver = pfSoundDriverAL::Create(checked, mode, why);
        if (driver != nullptr)
            return driver;
    }
    std::unique_ptr<pfSoundDriver> driver(new pfSoundDriverNull(checked));
    if (mode != pfSoundMode::Null)
        driver->Message("no sound device (" + why + "): the sound runs on the null runtime");
    return driver;
}

pfSoundDriver::pfSoundDriver(pfSoundMode mode, const Settings& settings)
    : m_Mode(mode), m_Settings(settings), m_Files(DiskCallbacks())
{
}

pfSoundDriver::~pfSoundDriver() = default;

// The lock lets one thread queue a message while another collects them.
void pfSoundDriver::Message(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_MessageLock);
    m_Messages.push_back(text);
}

// Hands over the queued messages and leaves the queue empty, so each message is given once. The
// swap keeps the lock short, as no text is copied.
std::vector<std::string> pfSoundDriver::TakeMessages()
{
    std::lock_guard<std::mutex> lock(m_MessageLock);
    std::vector<std::string> messages;
    messages.swap(m_Messages);
    return messages;
}

// A sample's number is its place in m_Samples, or -1 when it is not listed. Places are reused
// after a release, so a number names a sample only while that sample lives.
int32_t pfSoundDriver::NumberOf(const pfSoundSample* sample) const
{
    for (size_t i = 0; i < m_Samples.size(); ++i)
        if (m_Samples[i].get() == sample)
            return int32_t(i);
    return -1;
}

// Adds one line to the record: the call, the sample's number if there is one, then the arguments.
// SetSampleLoopCount with 0 on the sample at place 3 gives "SetSampleLoopCount 3 0".
void pfSoundDriver::Record(const char* call, const pfSoundSample* sample, const std::string& more)
{
    if (!m_Recording)
        return;
    // A program that runs for hours on the null runtime keeps only the recent record.
    if (m_Calls.size() >= MAX_CALLS)
        m_Calls.erase(m_Calls.begin(), m_Calls.begin() + MAX_CALLS / 2);
    std::string line = call;
    if (sample != nullptr)
        line += " " + std::to_string(NumberOf(sample));
    if (!more.empty())
        line += " " + more;
    m_Calls.push_back(line);
}

// A set without m_Open brings the disk callbacks back, so m_Files can be used without a check for
// an opener.
void pfSoundDriver::SetFileCallbacks(const pfSoundFileCallbacks& callbacks)
{
    m_Files = callbacks.m_Open != nullptr ? callbacks : DiskCallbacks();
}

// Opens the file only to measure it. -1 stands for a null name, a file that does not open, or a
// size the callbacks cannot tell.
int64_t pfSoundDriver::FileSize(const char* name)
{
    void* file = name != nullptr ? m_Files.m_Open(name) : nullptr;
    if (file == nullptr)
        return -1;
    const int64_t size = m_Files.m_Size(file);
    m_Files.m_Close(file);
    return size;
}

// Succeeds only when the full size was read; after a short read the buffer may hold part of the
// data. With a size of 0 or less the answer only tells whether the file opens.
bool pfSoundDriver::FileRead(const char* name, void* buffer, int64_t size)
{
    void* file = name != nullptr ? m_Files.m_Open(name) : nullptr;
    if (file == nullptr)
        return false;
    const bool read = size <= 0 || m_Files.m_Read(file, buffer, size_t(size)) == size_t(size);
    m_Files.m_Close(file);
    return read;
}

void pfSoundDriver::SetMasterVolume(float level)
{
    m_Master = Clamp01(level);
    // The record shows the limited level here, while most sample calls record their arguments as
    // given.
    Record("SetMasterVolume", nullptr, std::to_string(m_Master));
    ListenerApply();
}

// The voice is created before the sample is listed, so a failure leaves m_Samples unchanged. The
// driver owns the sample, and the returned pointer is valid until it is released.
pfSoundSample* pfSoundDriver::AllocateSample()
{
    auto sample = std::make_unique<pfSoundSample>();
    if (!VoiceCreate(*sample))
        return nullptr;
    pfSoundSample* result = sample.get();
    // A released sample's place is taken again, so that the record's numbers stay small.
    auto free = std::find(m_Samples.begin(), m_Samples.end(), nullptr);
    if (free != m_Samples.end())
        *free = std::move(sample);
    else
        m_Samples.push_back(std::move(sample));
    // Recorded after the sample has its place, since NumberOf would give -1 before that.
    Record("AllocateSample", result);
    VoiceApply(*result);
    return result;
}

// Ignores null, samples that are not listed and samples that still belong to a stream. The list is
// searched by address before the sample is read, so an already released pointer is not followed.
void pfSoundDriver::ReleaseSample(pfSoundSample* sample)
{
    auto it = std::find_if(m_Samples.begin(), m_Samples.end(), [&](const auto& s) { return s.get() == sample; });
    if (sample == nullptr || it == m_Samples.end() || sample->m_Stream != nullptr)
        return;
    // Has to come before the reset, while the sample still has its number.
    Record("ReleaseSample", sample);
    VoiceDestroy(*sample);
    // The place is emptied and not erased, because erasing would shift the numbers of the samples
    // behind it. Loops over m_Samples therefore have to skip null entries.
    it->reset();
}

// Reads the image into the sample's own m_Pcm and gives it to the voice. A refused image leaves
// the sample without data: its status is then pfSOUND_FREE and StartSample ignores it. A stream's
// sample cannot take an image.
bool pfSoundDriver::SetSampleFile(pfSoundSample* sample, const void* image, size_t size)
{
    if (sample == nullptr || sample->m_Stream != nullptr)
        return false;
    Record("SetSampleFile", sample, std::to_string(size));
    // The voice is ended before m_Pcm is replaced, so that it is not playing the data being
    // overwritten.
    VoiceEnd(*sample);
    std::string error;
    sample->m_HasData = pfSoundImage::Read(image, size, sample->m_Pcm, error);
    if (!sample->m_HasData)
        Message("sample image refused: " + error);
    // A new image sets the playback rate back to its own, so a rate set earlier does not carry
    // over.
    sample->m_PlaybackRate = sample->m_Pcm.m_Rate;
    sample->m_NullStatus = sample->m_HasData ? pfSOUND_DONE : pfSOUND_FREE;
    VoiceLoad(*sample);
    VoiceApply(*sample);
    return sample->m_HasData;
}

void pfSoundDriver::SetSampleLoopCount(pfSoundSample* sample, uint32_t count)
{
    if (sample == nullptr)
        return;
    Record("SetSampleLoopCount", sample, std::to_string(count));
    sample->m_LoopCount = count;
}

void pfSoundDriver::StartSample(pfSoundSample* sample)
{
    if (sample == nullptr || !sample->m_HasData)
        return;
    Record("StartSample", sample);
    VoiceStart(*sample);
}

// Stopping is a pause of the voice, which ResumeSample can take up again; EndSample ends the voice
// instead.
void pfSoundDriver::StopSample(pfSoundSample* sample)
{
    if (sample == nullptr)
        return;
    Record("StopSample", sample);
    VoicePause(*sample);
}

void pfSoundDriver::ResumeSample(pfSoundSample* sample)
{
    if (sample == nullptr || !sample->m_HasData)
        return;
    Record("ResumeSample", sample);
    VoiceResume(*sample);
}

void pfSoundDriver::EndSample(pfSoundSample* sample)
{
    if (sample == nullptr)
        return;
    Record("EndSample", sample);
    VoiceEnd(*sample);
}

// A stream's sample answers with the stream's status. A sample without data is pfSOUND_FREE
// whatever its voice would say.
int32_t pfSoundDriver::SampleStatus(pfSoundSample* sample)
{
    if (sample == nullptr)
        return pfSOUND_FREE;
    if (sample->m_Stream != nullptr)
        return StreamStatus(sample->m_Stream);
    return sample->m_HasData ? VoiceStatus(*sample) : int32_t(pfSOUND_FREE);
}

// Turns a byte offset into whole frames, rounding down: for 16-bit stereo, 4096 and 4099 bytes
// both give frame 1024. A stream's sample has no image to measure by, so its frame size comes from
// the stream's channels at 2 bytes each.
int64_t pfSoundDriver::FramePositionOf(const pfSoundSample& sample, uint32_t bytes) const
{
    const uint32_t frameBytes = sample.m_Pcm.GetFrameBytes();
    if (sample.m_Stream != nullptr)
        return int64_t(bytes / std::max<uint32_t>(1, sample.m_Stream->m_Channels * 2));
    return frameBytes == 0 ? 0 : int64_t(bytes / frameBytes);
}

void pfSoundDriver::SetSamplePosition(pfSoundSample* sample, uint32_t bytes)
{
    if (sample == nullptr)
        return;
    Record("SetSamplePosition", sample, std::to_string(bytes));
    if (sample->m_Stream != nullptr)
    {
        // The stream call records itself as well, so a position set through a stream's sample
        // leaves two lines in the record.
        SetStreamPosition(sample->m_Stream, bytes);
        return;
    }
    // An offset past the data is held at the frame count, which is the end of the sound.
    const int64_t frame = std::min<int64_t>(FramePositionOf(*sample, bytes), int64_t(sample->m_Pcm.GetFrameCount()));
    VoiceSetFrame(*sample, frame);
}

// The reverse of SetSamplePosition for samples with an image; a stream's sample answers 0.
uint32_t pfSoundDriver::GetSamplePosition(pfSoundSample* sample)
{
    if (sample == nullptr || sample->m_Stream != nullptr)
        return 0;
    return uint32_t(VoiceGetFrame(*sample) * sample->m_Pcm.GetFrameBytes());
}

void pfSoundDriver::SetSamplePlaybackRate(pfSoundSample* sample, uint32_t hertz)
{
    if (sample == nullptr)
        return;
    Record("SetSamplePlaybackRate", sample, std::to_string(hertz));
    // The upper limit is twice the highest image rate, which leaves room to play even the fastest
    // image at double speed.
    sample->m_PlaybackRate = std::clamp<uint32_t>(hertz, pfSoundImage::MIN_RATE, pfSoundImage::MAX_RATE * 2);
    VoiceApply(*sample);
}

uint32_t pfSoundDriver::GetSamplePlaybackRate(pfSoundSample* sample)
{
    return sample != nullptr ? sample->m_PlaybackRate : 0;
}

void pfSoundDriver::SetSampleVolumePan(pfSoundSample* sample, float volume, float pan)
{
    if (sample == nullptr)
        return;
    Record("SetSampleVolumePan", sample, std::to_string(volume) + " " + std::to_string(pan));
    sample->m_Volume = Clamp01(volume);
    sample->m_Pan = Clamp01(pan);
    VoiceApply(*sample);
}

// A null sample reads as silent and centred: a pan of 0.5 is the middle between 0 and 1.
void pfSoundDriver::GetSampleVolumePan(pfSoundSample* sample, float& volume, float& pan)
{
    volume = sample != nullptr ? sample->m_Volume : 0.0f;
    pan = sample != nullptr ? sample->m_Pan : 0.5f;
}

void pfSoundDriver::SetSampleVolumeLevels(pfSoundSample* sample, float left, float right)
{
    if (sample == nullptr)
        return;
    Record("SetSampleVolumeLevels", sample, std::to_string(left) + " " + std::to_string(right));
    // Limited before the comparison below, so that a repeated 1.5 equals the stored 1.0 and costs
    // no further work.
    left = Clamp01(left);
    right = Clamp01(right);
    // The engine sets the 3-D sounds' levels every frame; most of the time nothing changes.
    if (left == sample->m_Levels[0] && right == sample->m_Levels[1])
        return;
    sample->m_Levels[0] = left;
    sample->m_Levels[1] = right;
    // A running ramp decides the gain, so new levels are only stored meanwhile.
    if (!sample->m_RampRunning)
        VoiceApplyGain(*sample);
}

void pfSoundDriver::GetSampleVolumeLevels(pfSoundSample* sample, float& left, float& right)
{
    left = sample != nullptr ? sample->GetLevel(0) : 0.0f;
    right = sample != nullptr ? sample->GetLevel(1) : 0.0f;
}

// Setting any of the 3-D properties, this one included, marks the sample as 3-D; there is no
// separate switch to set first.
void pfSoundDriver::SetSample3DPosition(pfSoundSample* sample, float x, float y, float z)
{
    if (sample == nullptr)
        return;
    Record("SetSample3DPosition", sample, std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    sample->m_Is3D = true;
    sample->m_Position[0] = x;
    sample->m_Position[1] = y;
    sample->m_Position[2] = z;
    VoiceApply(*sample);
}

void pfSoundDriver::GetSample3DPosition(pfSoundSample* sample, float& x, float& y, float& z)
{
    x = sample != nullptr ? sample->m_Position[0] : 0.0f;
    y = sample != nullptr ? sample->m_Position[1] : 0.0f;
    z = sample != nullptr ? sample->m_Position[2] : 0.0f;
}

void pfSoundDriver::SetSample3DVelocity(pfSoundSample* sample, float dx, float dy, float dz)
{
    if (sample == nullptr)
        return;
    Record("SetSample3DVelocity", sample);
    sample->m_Is3D = true;
    sample->m_Velocity[0] = dx;
    sample->m_Velocity[1] = dy;
    sample->m_Velocity[2] = dz;
    VoiceApply(*sample);
}

void pfSoundDriver::GetSample3DVelocity(pfSoundSample* sample, float& dx, float& dy, float& dz)
{
    dx = sample != nullptr ? sample->m_Velocity[0] : 0.0f;
    dy = sample != nullptr ? sample->m_Velocity[1] : 0.0f;
    dz = sample != nullptr ? sample->m_Velocity[2] : 0.0f;
}

void pfSoundDriver::SetSample3DCone(pfSoundSample* sample, float inner, float outer, float outerVolume)
{
    if (sample == nullptr)
        return;
    Record("SetSample3DCone", sample);
    sample->m_Is3D = true;
    sample->m_ConeInner = std::clamp(inner, 0.0f, 360.0f);
    // The outer angle cannot be smaller than the inner one, which is why the inner is stored
    // first: an inner of 90 with an outer of 45 gives 90 for both.
    sample->m_ConeOuter = std::clamp(outer, sample->m_ConeInner, 360.0f);
    sample->m_ConeOuterVolume = Clamp01(outerVolume);
    VoiceApply(*sample);
}

// A null sample reads as a cone open all round at full volume.
void pfSoundDriver::GetSample3DCone(pfSoundSample* sample, float& inner, float& outer, float& outerVolume)
{
    inner = sample != nullptr ? sample->m_ConeInner : 360.0f;
    outer = sample != nullptr ? sample->m_ConeOuter : 360.0f;
    outerVolume = sample != nullptr ? sample->m_ConeOuterVolume : 1.0f;
}

void pfSoundDriver::SetSample3DOrientation(pfSoundSample* sample, const float face[3], const float up[3])
{
    if (sample == nullptr)
        return;
    Record("SetSample3DOrientation", sample);
    sample->m_Is3D = true;
    std::copy(face, face + 3, sample->m_Face);
    std::copy(up, up + 3, sample->m_Up);
    VoiceApply(*sample);
}

void pfSoundDriver::GetSample3DOrientation(pfSoundSample* sample, float face[3], float up[3])
{
    // For a null sample the answer comes from an untouched sample, so the defaults are kept in one
    // place, the type itself.
    static const pfSoundSample s_Default;
    const pfSoundSample& from = sample != nullptr ? *sample : s_Default;
    std::copy(from.m_Face, from.m_Face + 3, face);
    std::copy(from.m_Up, from.m_Up + 3, up);
}

// The maximum comes before the minimum in the arguments. The minimum is settled first and the
// maximum raised to it if need be: a maximum of 5 with a minimum of 10 gives 10 for both.
void pfSoundDriver::SetSample3DDistances(pfSoundSample* sample, float maximum, float minimum, bool autoWetDry)
{
    if (sample == nullptr)
        return;
    Record("SetSample3DDistances", sample, std::to_string(maximum) + " " + std::to_string(minimum));
    sample->m_Is3D = true;
    sample->m_MinDistance = std::max(0.0f, minimum);
    sample->m_MaxDistance = std::max(sample->m_MinDistance, maximum);
    sample->m_Auto3DWetDry = autoWetDry;
    VoiceApply(*sample);
}

void pfSoundDriver::GetSample3DDistances(pfSoundSample* sample, float& maximum, float& minimum)
{
    maximum = sample != nullptr ? sample->m_MaxDistance : 0.0f;
    minimum = sample != nullptr ? sample->m_MinDistance : 0.0f;
}

// The ramp filter is number 1; 0 stands for no filter and is also the answer to a null or unknown
// name. SetSampleProcessor takes these numbers.
int32_t pfSoundDriver::FindFilter(const char* name) const
{
    return name != nullptr && std::strcmp(name, pfSOUND_RAMP_FILTER) == 0 ? 1 : 0;
}

// Only stage 1 exists here. Filter 1 attaches the ramp, 0 detaches it, and both succeed; another
// number detaches it too but returns false.
bool pfSoundDriver::SetSampleProcessor(pfSoundSample* sample, int32_t stage, int32_t filter)
{
    if (sample == nullptr || stage != 1)
        return false;
    Record("SetSampleProcessor", sample, std::to_string(stage) + " " + std::to_string(filter));
    sample->m_RampAttached = filter == 1;
    // Without the filter a ramp under way ends where it is, and m_Levels still holds the levels
    // set last.
    if (!sample->m_RampAttached)
        sample->m_RampRunning = false;
    // Attaching clears the ramp time, so "Ramp Time" has to be set after this call.
    sample->m_RampTimeMs = 0.0f;
    VoiceApply(*sample);
    return sample->m_RampAttached || filter == 0;
}

// Works only while the ramp filter is attached. "Ramp Time" just stores the length, and "Ramp To"
// starts the ramp with the length stored by then, so the time has to be set first.
bool pfSoundDriver::SetSampleStagePreference(pfSoundSample* sample, int32_t stage, const char* name, float value)
{
    if (sample == nullptr || stage != 1 || !sample->m_RampAttached || name == nullptr)
        return false;
    Record("SetSampleStagePreference", sample, std::string(name) + " " + std::to_string(value));
    if (std::strcmp(name, "Ramp Time") == 0)
    {
        sample->m_RampTimeMs = std::max(0.0f, value);
        return true;
    }
    if (std::strcmp(name, "Ramp To") != 0)
        return false;
    // The ramp starts from the level the sample sounds at now.
    sample->m_RampFrom = sample->GetLevel(0);
    sample->m_RampTo = Clamp01(value);
    sample->m_RampElapsedMs = 0.0f;
    sample->m_RampRunning = true;
    // Until the first ApplyRamp the ramp stands at its starting level, so VoiceApply below causes
    // no jump.
    sample->m_RampValue = sample->m_RampFrom;
    // Without a length the ramp is finished at once: 0 ms elapsed already reaches a time of 0, and
    // ApplyRamp takes the branch that does not divide by it.
    if (sample->m_RampTimeMs <= 0.0f)
        ApplyRamp(*sample, 0.0f);
    VoiceApply(*sample);
    return true;
}

// Moves a running ramp on by ms and works out its value in a straight line. It only changes the
// sample's fields; the caller has to apply them to the voice.
void pfSoundDriver::ApplyRamp(pfSoundSample& sample, float ms)
{
    if (!sample.m_RampRunning)
        return;
    sample.m_RampElapsedMs += ms;
    if (sample.m_RampElapsedMs >= sample.m_RampTimeMs)
    {
        // The ramp holds its end level until the levels are set again.
        sample.m_RampValue = sample.m_RampTo;
        // The ramp carries a single value, so both channels end on the same level, even if they
        // differed at the start.
        sample.m_Levels[0] = sample.m_Levels[1] = sample.m_RampTo;
        sample.m_RampRunning = false;
    }
    else
    {
        // The time is above the elapsed part here, so it is not 0. From 1.0 to 0.2 over 200 ms, 50
        // ms give t = 0.25 and a value of 0.8.
        const float t = sample.m_RampElapsedMs / sample.m_RampTimeMs;
        sample.m_RampValue = sample.m_RampFrom + (sample.m_RampTo - sample.m_RampFrom) * t;
    }
}

void pfSoundDriver::SetListenerPosition(float x, float y, float z)
{
    Record("SetListenerPosition", nullptr, std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    m_ListenerPosition[0] = x;
    m_ListenerPosition[1] = y;
    m_ListenerPosition[2] = z;
    ListenerApply();
}

void pfSoundDriver::GetListenerPosition(float& x, float& y, float& z) const
{
    x = m_ListenerPosition[0];
    y = m_ListenerPosition[1];
    z = m_ListenerPosition[2];
}

void pfSoundDriver::SetListenerVelocity(float dx, float dy, float dz)
{
    Record("SetListenerVelocity", nullptr);
    m_ListenerVelocity[0] = dx;
    m_ListenerVelocity[1] = dy;
    m_ListenerVelocity[2] = dz;
    ListenerApply();
}

void pfSoundDriver::GetListenerVelocity(float& dx, float& dy, float& dz) const
{
    dx = m_ListenerVelocity[0];
    dy = m_ListenerVelocity[1];
    dz = m_ListenerVelocity[2];
}

void pfSoundDriver::SetListenerOrientation(const float face[3], const float up[3])
{
    Record("SetListenerOrientation", nullptr);
    std::copy(face, face + 3, m_ListenerFace);
    std::copy(up, up + 3, m_ListenerUp);
    ListenerApply();
}

void pfSoundDriver::GetListenerOrientation(float face[3], float up[3]) const
{
    std::copy(m_ListenerFace, m_ListenerFace + 3, face);
    std::copy(m_ListenerUp, m_ListenerUp + 3, up);
}

// Moves the listener along its velocity, which is thus in units per millisecond: 0.01 over 16 ms
// adds 0.16. Unlike the setters it leaves no line in the record.
void pfSoundDriver::UpdateListenerPosition(float ms)
{
    for (int i = 0; i < 3; ++i)
        m_ListenerPosition[i] += m_ListenerVelocity[i] * ms;
    ListenerApply();
}

void pfSoundDriver::SetDistanceFactor(float factor)
{
    Record("SetDistanceFactor", nullptr, std::to_string(factor));
    // A factor of 0 or less is recorded but not taken; the old one stays.
    m_DistanceFactor = factor > 0.0f ? factor : m_DistanceFactor;
    ListenerApply();
}

// The new factor is applied to the listener and to every live sample, so sounds already playing
// follow it too.
void pfSoundDriver::SetRolloffFactor(float factor)
{
    Record("SetRolloffFactor", nullptr, std::to_string(factor));
    m_RolloffFactor = std::max(0.0f, factor);
    ListenerApply();
    for (auto& sample : m_Samples)
        if (sample != nullptr)
            VoiceApply(*sample);
}

void pfSoundDriver::SetDopplerFactor(float factor)
{
    Record("SetDopplerFactor", nullptr, std::to_string(factor));
    m_DopplerFactor = std::max(0.0f, factor);
    ListenerApply();
}

// Opens the source first and then takes a voice for it, so a bad name costs no sample. Both
// failures queue a message and return null. The driver owns the stream until CloseStream.
pfSoundStream* pfSoundDriver::OpenStream(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto stream = std::make_unique<pfSoundStream>();
    stream->m_Name = name;
    std::string error;
    if (!StreamOpen(*stream, error))
    {
        Message(std::string("stream \"") + name + "\" not opened: " + error);
        return nullptr;
    }
    pfSoundSample* sample = AllocateSample();
    if (sample == nullptr)
    {
        // The stream is not in m_Streams yet, so what StreamOpen took has to be given back here.
        StreamClose(*stream);
        Message(std::string("stream \"") + name + "\" not opened: no voice");
        return nullptr;
    }
    // The two now point at each other without owning each other. This link is what makes
    // ReleaseSample and SetSampleFile refuse the sample.
    sample->m_Stream = stream.get();
    sample->m_HasData = true;
    sample->m_PlaybackRate = stream->m_Rate;
    stream->m_Sample = sample;
    pfSoundStream* result = stream.get();
    m_Streams.push_back(std::move(stream));
    Record("OpenStream", sample, name);
    return result;
}

// The stream is looked up by address, so null or an already closed stream is ignored without being
// read.
void pfSoundDriver::CloseStream(pfSoundStream* stream)
{
    auto it = std::find_if(m_Streams.begin(), m_Streams.end(), [&](const auto& s) { return s.get() == stream; });
    if (it == m_Streams.end())
        return;
    Record("CloseStream", stream->m_Sample);
    // Closed while its sample is still linked and alive, so the runtime can still reach the voice.
    StreamClose(*stream);
    pfSoundSample* sample = stream->m_Sample;
    // The link has to be cut first, or ReleaseSample would refuse the sample and leave it in the
    // list.
    sample->m_Stream = nullptr;
    ReleaseSample(sample);
    // Destroys the stream, so it comes last; the iterator is still good because ReleaseSample
    // changes only m_Samples.
    m_Streams.erase(it);
}

// The sample belongs to the stream and goes away with it in CloseStream.
pfSoundSample* pfSoundDriver::StreamSample(pfSoundStream* stream) const
{
    return stream != nullptr ? stream->m_Sample : nullptr;
}

void pfSoundDriver::SetStreamLoopCount(pfSoundStream* stream, uint32_t count)
{
    if (stream == nullptr)
        return;
    Record("SetStreamLoopCount", stream->m_Sample, std::to_string(count));
    stream->m_LoopCount = count;
}

// Plays from the beginning whatever was set before: the start frame and the paused and finished
// flags are reset before the runtime is called.
void pfSoundDriver::StartStream(pfSoundStream* stream)
{
    if (stream == nullptr)
        return;
    Record("StartStream", stream->m_Sample);
    stream->m_Started = true;
    stream->m_Paused = false;
    stream->m_Finished = false;
    stream->m_StartFrame = 0;
    StreamStart(*stream);
}

// On pauses and off resumes. Pausing a stream that was never started changes nothing, while
// resuming it starts it.
void pfSoundDriver::PauseStream(pfSoundStream* stream, bool on)
{
    if (stream == nullptr)
        return;
    Record("PauseStream", stream->m_Sample, on ? "1" : "0");
    if (!stream->m_Started)
    {
        // A stream that never started begins where a resume asks it to.
        if (!on)
        {
            // m_StartFrame is left alone here, unlike in StartStream, so a start position chosen
            // beforehand is kept.
            stream->m_Started = true;
            stream->m_Paused = false;
            StreamStart(*stream);
        }
        return;
    }
    stream->m_Paused = on;
    StreamPause(*stream, on);
}

// A stream that was opened but not started counts as done; only a started one asks the runtime.
int32_t pfSoundDriver::StreamStatus(pfSoundStream* stream)
{
    if (stream == nullptr)
        return pfSOUND_FREE;
    if (!stream->m_Started)
        return pfSOUND_DONE;
    return StreamStatusOf(*stream);
}

void pfSoundDriver::SetStreamPosition(pfSoundStream* stream, uint32_t bytes)
{
    if (stream == nullptr)
        return;
    Record("SetStreamPosition", stream->m_Sample, std::to_string(bytes));
    // Samples are 16-bit, so a stereo frame has 4 bytes and 4096 bytes lead to frame 1024. The
    // lower limit of 1 keeps a stream without channels from dividing by 0.
    StreamSetFrame(*stream, int64_t(bytes / std::max<uint32_t>(1, stream->m_Channels * 2)));
}

void pfSoundDriver::SetStreamMsPosition(pfSoundStream* stream, int64_t ms)
{
    if (stream == nullptr)
        return;
    Record("SetStreamMsPosition", stream->m_Sample, std::to_string(ms));
    // 2500 ms at 44100 Hz lead to frame 110250; a negative time means the start.
    StreamSetFrame(*stream, std::max<int64_t>(0, ms) * stream->m_Rate / 1000);
}

// Both results are written in every case. A total of -1 means that the length is not known or that
// there is no stream.
void pfSoundDriver::StreamMsPosition(pfSoundStream* stream, int64_t& totalMs, int64_t& currentMs)
{
    totalMs = stream != nullptr ? stream->m_DurationMs : -1;
    currentMs = 0;
    if (stream == nullptr || stream->m_Rate == 0)
        return;
    currentMs = StreamGetFrame(*stream) * 1000 / stream->m_Rate;
    // The reported position does not pass a known length; without one it is given as it comes.
    if (totalMs >= 0)
        currentMs = std::min(currentMs, totalMs);
}

void pfSoundDriver::ServiceStream(pfSoundStream* stream)
{
    if (stream != nullptr)
        StreamService(*stream);
}

// The caller's clock for the runtime: renders ms milliseconds of sound. Negative times are
// ignored, while 0 still reaches Render.
void pfSoundDriver::Advance(float ms)
{
    if (ms < 0.0f)
        return;
    Render(ms);
}

// Switching the capture off also throws away what was not yet taken, so TakeCaptured has to come
// first.
void pfSoundDriver::SetCapture(bool on)
{
    m_Capture = on;
    if (!on)
        m_Captured.clear();
}

// Gives the samples gathered since the last call and empties the store; the capture itself stays
// on.
std::vector<float> pfSoundDriver::TakeCaptured()
{
    std::vector<float> captured;
    captured.swap(m_Captured);
    return captured;
}
