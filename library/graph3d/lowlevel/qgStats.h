// qgStats: the engine's statistics switches (which parts the statistics overlay shows).
#pragma once

#include <cstdint>

// The 14 flags of the statistics overlay (bit 0 frame rate, 3 memory, 5 allocator, 6 node allocator, 9
// textures, ...), all set at construction. The overlay itself and its device queries come with the
// statistics display; the flags are what the engine's instructions and the frame switch today.
class qgStats
{
public:
    qgStats() = default;
    virtual ~qgStats() = default;
    qgStats(const qgStats&) = delete;
    qgStats& operator=(const qgStats&) = delete;

    static constexpr uint32_t AllFlags = 0x3FFF;
    void SetFlag(uint32_t bits, bool on) { m_Flags = on ? (m_Flags | bits) : (m_Flags & ~bits); }
    bool IsFlag(uint32_t bits) const { return (m_Flags & bits) == bits; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags & AllFlags; }
    // The device queries are released at a loss and made again at a reset; counted until they exist.
    void OnLostDevice() { ++m_Losses; }
    void OnResetDevice() { ++m_Resets; }
    uint32_t GetLossCount() const { return m_Losses; }
    uint32_t GetResetCount() const { return m_Resets; }

private:
    uint32_t m_Flags = AllFlags;
    uint32_t m_Losses = 0;
    uint32_t m_Resets = 0;
};
