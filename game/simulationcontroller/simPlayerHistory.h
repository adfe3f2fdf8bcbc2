// simPlayerHistory: a player's daily history: 60 days of its money, inhabitants, workers and two city figures.
#pragma once

#include <cstdint>

class qkStreamIO;
class simPlayer;

// Owned by its player, with a reference back to it. Once a day the player manager takes a sample: entry i of
// each series (i = the ring position modulo 60) takes the day's values and the position moves on.
class simPlayerHistory
{
public:
    static constexpr uint32_t DAYS = 60;
    static constexpr uint32_t SERIES = 6;
    static constexpr uint32_t COUNTERS = 17;
    static constexpr uint32_t BLOCK_VERSION = 4;

    explicit simPlayerHistory(simPlayer* player) : m_Player(player) {}
    simPlayerHistory(const simPlayerHistory&) = delete;
    simPlayerHistory& operator=(const simPlayerHistory&) = delete;

    // Takes the sample of the day unless that day was sampled already.
    void SampleDay(int32_t day);
    void Reset();
    // Reads or writes the block (version 4); false when a read found it newer, cut short or damaged.
    bool Serialize(qkStreamIO& stream);

    simPlayer* GetPlayer() const { return m_Player; }
    float GetValue(uint32_t series, uint32_t entry) const { return m_Series[series][entry]; }
    uint32_t GetPosition() const { return m_Position; }
    int32_t GetLastDay() const { return m_LastDay; }

private:
    simPlayer* m_Player;
    // Money, inhabitants, workers, the city's citizens, the city's workers, and a series the sample sets to 0.
    float m_Series[SERIES][DAYS] = {};
    uint32_t m_Position = 0;
    int32_t m_LastDay = -1;
    uint32_t m_Counters[COUNTERS] = {};
    uint32_t m_Word = 0;
    uint32_t m_Pair[2] = {};
};
