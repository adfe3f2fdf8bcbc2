// motKeyCurve: the key list, range and search shared by the three key curves of the motion channels.
#pragma once

#include "qkVector.h"

#include <cfloat>
#include <cstdint>

// Keys in the order added (their times must ascend; nothing sorts them), the smallest and largest key time
// in ticks, and 160 ticks a frame. The curve never extrapolates: before its first key it holds the first
// value, after its last the last.
template <class Key> class motKeyCurve
{
public:
    static constexpr float TICKS_PER_FRAME = 160.0f;

    void AddKey(const Key& key)
    {
        m_Keys.push_back(key);
        if (key.m_Time < m_Start)
            m_Start = key.m_Time;
        if (key.m_Time > m_End)
            m_End = key.m_Time;
    }

    const qkVector<Key>& GetKeys() const { return m_Keys; }
    // In ticks; FLT_MAX and -FLT_MAX while the curve is empty.
    float GetStart() const { return m_Start; }
    float GetEnd() const { return m_End; }
    float GetStartFrame() const { return m_Start / m_TicksPerFrame; }
    float GetEndFrame() const { return m_End / m_TicksPerFrame; }

protected:
    // The two keys that bracket the frame and the weight of the later one: false without keys; one key gives
    // lo = hi = 0. The time is clamped to the curve's range, then a binary search keeps time(lo) < t <= time(hi)
    // (lo = 0, hi = 1 at the first key). Two keys of one time give the later key (f = 1).
    bool Locate(float frame, uint32_t& lo, uint32_t& hi, float& f) const
    {
        const uint32_t count = static_cast<uint32_t>(m_Keys.size());
        if (count == 0)
            return false;
        if (count == 1)
        {
            lo = hi = 0;
            f = 0.0f;
            return true;
        }
        float t = frame * m_TicksPerFrame;
        if (t < m_Start)
            t = m_Start;
        if (t > m_End)
            t = m_End;
        lo = 0;
        hi = count - 1;
        while (hi - lo != 1)
        {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (t > m_Keys[mid].m_Time)
                lo = mid;
            else
                hi = mid;
        }
        const float span = m_Keys[hi].m_Time - m_Keys[lo].m_Time;
        f = span != 0.0f ? 1.0f - (m_Keys[hi].m_Time - t) / span : 1.0f;
        return true;
    }

    qkVector<Key> m_Keys;
    float m_Start = FLT_MAX;
    float m_End = -FLT_MAX;
    float m_TicksPerFrame = TICKS_PER_FRAME;
};
