// simStepState: the step-state entry of a situation, a registry of records that a reload needs to go on identically.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class simCity;

// What the city keeps beside its saved block so that a reloaded game goes on step for step as the saved one would:
// the entry "simStepState.situation.auto" holds a data version word, then records of (u32 id, u32 length, bytes).
// Each module that keeps such state registers one record with the city: an id of its own, a function that writes
// the record's bytes and one that reads them back (handed a stream holding exactly the record's bytes), and
// optionally one that runs when a situation carries no such record. Records of ids nobody registered are skipped.
class simStepState
{
public:
    static constexpr const char* ENTRY = "simStepState.situation.auto";
    static constexpr uint32_t DATA_VERSION = 1;
    // The largest record accepted; a length above it marks the entry damaged.
    static constexpr uint32_t MAX_RECORD = 1u << 24;

    // The ids of the city's own records.
    static constexpr uint32_t RECORD_STEP_CLOCK = 1;
    static constexpr uint32_t RECORD_RANDOM = 2;
    static constexpr uint32_t RECORD_SCHEDULER = 3;
    // The number of steps the city ran (the city block does not hold it).
    static constexpr uint32_t RECORD_STEP_COUNTER = 4;
    // The houses' next-entry times.
    static constexpr uint32_t RECORD_HOUSE_ENTRIES = 5;
    // The construction sites' step clock.
    static constexpr uint32_t RECORD_SITE_CLOCK = 6;
    // The scoring's medal-check timer.
    static constexpr uint32_t RECORD_MEDAL_CHECK = 7;
    // The players' amounts booked for the period in progress.
    static constexpr uint32_t RECORD_PLAYER_PENDING = 8;
    // The layers' cells as the running city last computed them (a load would compute them again from the
    // workers of the moment).
    static constexpr uint32_t RECORD_LAYER_CELLS = 90;

    using SaveFunction = bool (*)(simCity& city, qkStreamIO& out);
    using LoadFunction = bool (*)(simCity& city, qkStreamIO& in);
    using AbsentFunction = void (*)(simCity& city);

    // False, registering nothing, when the id is taken or a function is missing.
    bool Register(uint32_t id, SaveFunction save, LoadFunction load, AbsentFunction absent = nullptr);
    void Unregister(uint32_t id);
    bool IsRegistered(uint32_t id) const;

    // The entry's bytes: the version, then every registered record in registration order.
    bool Write(simCity& city, qkStreamIO& out) const;
    // Reads an entry. Every record is checked against the entry's length before any is applied; a damaged entry
    // (short, a length past the end, a newer version) applies nothing and reports. Records missing from a sound
    // entry, and all of them when the entry is damaged, get their absent function.
    bool Read(simCity& city, qkStreamIO& in) const;
    // No entry in the situation: every record's absent function.
    void Absent(simCity& city) const;

private:
    struct Record
    {
        uint32_t m_Id;
        SaveFunction m_Save;
        LoadFunction m_Load;
        AbsentFunction m_Absent;
    };
    qkVector<Record> m_Records;
};
