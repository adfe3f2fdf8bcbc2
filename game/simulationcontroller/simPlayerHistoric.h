// simPlayerHistoric: a player's statistics history: monthly series of 60 samples, month-start money, counters, lists.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <list>
#include <vector>

class qkStreamIO;
class simBlockReader;
class simBlockWriter;
class simPlayer;

// A record of the history's first two lists: a text, a value and three words.
class simPlayerHistoricEntry
{
public:
    virtual ~simPlayerHistoricEntry() = default;

    qkString m_Text;
    int32_t m_Value = 0;
    uint32_t m_Words[3] = {};
};

// A record of the history's third list: two words around a text.
class simPlayerHistoricTaggedEntry
{
public:
    virtual ~simPlayerHistoricTaggedEntry() = default;

    int32_t m_First = 0;
    qkString m_Text;
    int32_t m_Second = 0;
};

// Owned by its player, which sets the reference back to itself right after making it. Once per calendar month
// the player manager's sample writes entry i (the write position modulo 60) of each series, so that the 60 samples
// make the five-year curve of the status panel; at the start of a month the calendar rolls the month-start money
// and the three counters over and clears the lists.
class simPlayerHistoric
{
public:
    static constexpr uint32_t SAMPLES = 60;
    static constexpr uint32_t SERIES = 6;
    static constexpr uint32_t BLOCK_VERSION = 4;
    enum : uint32_t
    {
        SERIES_MONEY = 0,
        SERIES_POPULATION = 1,
        SERIES_EMPLOYED = 2,
        SERIES_CITY_VALUE = 3,
        SERIES_CITY_COUNT = 4,
        SERIES_SIXTH = 5,
    };

    simPlayerHistoric();
    virtual ~simPlayerHistoric() = default;
    simPlayerHistoric(const simPlayerHistoric&) = delete;
    simPlayerHistoric& operator=(const simPlayerHistoric&) = delete;

    // Empties the series and the lists, then ResetSamples.
    virtual void Reset();
    // Takes the month's sample unless that calendar month (0 to 11) was the last one sampled.
    virtual void Sample(int32_t month);
    // Reads or writes the block (version 4; versions 0 to 4 are read); false when a read found it newer, cut
    // short or damaged, and then the history is left as a reset leaves it.
    virtual bool Serialize(qkStreamIO& stream);

    // Write position and month 0, six series of 60 zero samples, the counters and the six words 0.
    void ResetSamples();
    // Whether the population of the last four samples strictly falls.
    bool IsPopulationFalling() const;

    // The roll-over at the start of a month.
    void RollMoney(int32_t money);
    void RollCounterA();
    void RollCounterB();
    void RollCounterC();
    void ClearEntryLists();
    void ClearTaggedList();

    void SetPlayer(simPlayer* player) { m_Player = player; }
    simPlayer* GetPlayer() const { return m_Player; }
    const std::vector<float>& GetSeries(uint32_t series) const { return m_Series[series]; }
    float GetValue(uint32_t series, uint32_t sample) const { return m_Series[series][sample]; }
    // Tests and loaders set samples with it.
    void SetValue(uint32_t series, uint32_t sample, float value) { m_Series[series][sample] = value; }
    uint32_t GetWritePosition() const { return m_WritePosition; }
    void SetWritePosition(uint32_t position) { m_WritePosition = position; }
    int32_t GetLastMonth() const { return m_LastMonth; }
    int32_t GetMoneyAtMonthStart() const { return m_MoneyAtMonthStart; }
    int32_t GetMoneyAtLastMonthStart() const { return m_MoneyAtLastMonthStart; }

    // The counters, their last month's values and the status panel's second copies.
    uint32_t m_CounterA = 0;
    uint32_t m_CounterALast = 0;
    uint32_t m_CounterB = 0;
    uint32_t m_CounterBLast = 0;
    uint32_t m_CounterBLastCopy = 0;
    uint32_t m_Word18 = 0;
    uint32_t m_CounterC = 0;
    uint32_t m_CounterCLast = 0;
    uint32_t m_CounterCLastCopy = 0;
    uint32_t m_Reserved[3] = {};
    uint32_t m_Words[6] = {};
    std::list<simPlayerHistoricEntry> m_Entries1;
    std::list<simPlayerHistoricEntry> m_Entries2;
    std::list<simPlayerHistoricTaggedEntry> m_TaggedEntries;

private:
    bool Read(simBlockReader& in, uint32_t version);
    void Write(simBlockWriter& out) const;

    std::vector<float> m_Series[SERIES];
    uint32_t m_WritePosition = 0;
    int32_t m_LastMonth = 0;
    int32_t m_MoneyAtMonthStart = 0;
    int32_t m_MoneyAtLastMonthStart = 0;
    simPlayer* m_Player = nullptr;
};
