// simEventScript: the city's scripted events: timer and date events that run script functions on the city's clock.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class qscFunctionCtrl;

// One scripted event: a script function with up to five f32 arguments, run every period of simulated seconds
// until it returns a positive value (a timer event), or once on or after a day number (a date event).
struct simScriptEvent
{
    static constexpr uint32_t BLOCK_VERSION = 1;
    static constexpr uint32_t MAX_ARGUMENTS = 5;

    qkString m_FunctionName;
    float m_Elapsed = 0.0f;
    float m_Period = 0.0f;
    int32_t m_FunctionId = -1;
    qkVector<float> m_Arguments;
    uint8_t m_Date = 0;
    int32_t m_DayNumber = 0;
    // Set when the event has run its course (or the events were cleared during a pass); not saved.
    bool m_Finished = false;

    // The function looked up by name and, with arguments, by as many "f32" parameters.
    void Resolve();
};

// The events of the city, run once per simulation step. Events made while the events run wait in a pending list
// and join the active ones after the pass. The city makes the one instance, published through a global pointer.
class simEventScript
{
public:
    static constexpr uint32_t BLOCK_VERSION = 0;

    simEventScript();
    virtual ~simEventScript();
    simEventScript(const simEventScript&) = delete;
    simEventScript& operator=(const simEventScript&) = delete;

    // The published instance, or null when no event script exists.
    static simEventScript* Get();
    // Declares "AddEvent0" to "AddEvent5", "AddEventByDate0" to "AddEventByDate3", "AddEventByDay0" to
    // "AddEventByDay5" and "ClearEvents" in a script function table.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);

    // A timer event run every period seconds (a period of -1 or less: every step); more than five arguments are
    // refused (false).
    bool AddTimerEvent(const qkString& name, float period, const qkVector<float>& arguments);
    // A date event run once on or after that day (1 to 30), month (1 to 12) and year.
    bool AddDateEvent(const qkString& name, int32_t day, int32_t month, int32_t year, const qkVector<float>& arguments);
    // A timer event every that many game days.
    bool AddDayEvent(const qkString& name, int32_t days, const qkVector<float>& arguments);
    // Runs the events once: elapsed is the step's simulated seconds, today the city's day number.
    void Process(float elapsed, int32_t today);
    // Every active event destroyed; during a pass they are marked finished and freed after it. Pending events stay.
    void ClearEvents();
    // Every active event's function looked up again.
    void ResolveFunctions();
    // The block: u32 version (0), u32 count, the active events. Reading replaces the active events; a block cut
    // short, a count beyond the bytes left or an event of more than five arguments changes nothing and gives false.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetActiveCount() const { return uint32_t(m_Active.size()); }
    uint32_t GetPendingCount() const { return uint32_t(m_Pending.size()); }
    const simScriptEvent* GetActive(uint32_t index) const
    {
        return index < m_Active.size() ? m_Active[index] : nullptr;
    }
    bool IsProcessing() const { return m_Processing; }

private:
    void Add(simScriptEvent* event);
    static void DeleteAll(qkVector<simScriptEvent*>& events);

    bool m_Processing = false;
    qkVector<simScriptEvent*> m_Pending;
    qkVector<simScriptEvent*> m_Active;
};
