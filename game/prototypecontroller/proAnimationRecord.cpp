// proAnimationRecord: the motion of one unit action and the sounds its frames trigger.
#include "proAnimationRecord.h"

#include "proSerializeCount.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

bool SerializeWords(qkStreamIO& stream, qkVector<int32_t>& words, const char* what)
{
    uint32_t count = static_cast<uint32_t>(words.size());
    if (!proSerializeCount(stream, count, 4, proAnimationRecord::MAX_SOUNDS, what))
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        words.assign(count, 0);
    return count == 0 || stream.Serialize(words.data(), 4, count) == count;
}

} // namespace

bool proAnimationRecord::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    bool ok = m_MotionFile.Serialize(stream) && stream.Serialize(&m_Enabled, 1, 1) == 1;
    ok = ok && SerializeWords(stream, m_SoundFrames, "sound frames");
    ok = ok && SerializeWords(stream, m_SoundCategories, "sound categories");
    if (ok)
    {
        // A stored string takes at least its five bytes of count and zero.
        uint32_t count = static_cast<uint32_t>(m_SoundNames.size());
        ok = proSerializeCount(stream, count, 5, MAX_SOUNDS, "sound names");
        if (ok && reading)
            m_SoundNames.assign(count, qkString());
        for (uint32_t i = 0; ok && i < count; ++i)
            ok = m_SoundNames[i].Serialize(stream);
    }
    // The three lists describe the same events; lists of different lengths are damaged data.
    if (ok && reading &&
        (m_SoundFrames.size() != m_SoundCategories.size() || m_SoundFrames.size() != m_SoundNames.size()))
    {
        qkREPORT(qkERR_FAILED, "Prototype cache: an animation has %u sound frames, %u categories and %u names",
                 static_cast<uint32_t>(m_SoundFrames.size()), static_cast<uint32_t>(m_SoundCategories.size()),
                 static_cast<uint32_t>(m_SoundNames.size()));
        ok = false;
    }
    return tag.CheckSectionTag() && ok;
}
