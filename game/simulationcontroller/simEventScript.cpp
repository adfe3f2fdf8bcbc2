// simEventScript: the city's scripted events: timer and date events that run script functions on the city's clock.
#include "simEventScript.h"

#include "cSimParameters.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"
#include "simBlockReader.h"
#include "simCity.h"
#include "simScriptCall.h"

#include <cstdio>
#include <memory>

namespace {

// Runs script functions when a period has elapsed or a day number is reached. Scripts reach the
// published instance through the natives, which turn stack entries into simScriptEvent objects;
// Add resolves the function and files the event. Process walks the active list, calls what is due,
// then frees finished events and takes in the pending ones. While it runs, m_Processing makes Add
// use the pending list and makes ClearEvents mark events instead of deleting them, so the walked
// list keeps its length and its objects. Serialize saves the unfinished active events and looks
// their functions up again after reading.
simEventScript* g_simEventScript = nullptr;

// The smallest event block: its version word alone (a newer version holds nothing this reader takes).
constexpr uint32_t MIN_EVENT_BLOCK = 4;

// The order of the fields must match ReadEvent. The function id is left out, because Serialize
// resolves the name again after reading.
void WriteEvent(simBlockWriter& out, const simScriptEvent& event)
{
    out.U32(simScriptEvent::BLOCK_VERSION);
    out.I32(event.m_DayNumber);
    out.U8(event.m_Date);
    out.String(event.m_FunctionName);
    out.F32(event.m_Elapsed);
    out.F32(event.m_Period);
    out.U32(uint32_t(event.m_Arguments.size()));
    for (float argument : event.m_Arguments)
        out.F32(argument);
}

bool ReadEvent(simBlockReader& in, simScriptEvent& event)
{
    const uint32_t version = in.U32();
    // A failed read gives false, while an event of a newer version gives true and keeps its
    // default fields.
    if (!in.Ok() || version > simScriptEvent::BLOCK_VERSION)
        return in.Ok();
    // A version 0 event has neither day number nor date flag, so it keeps m_Date at 0 and loads as
    // a timer event.
    if (version >= 1)
    {
        event.m_DayNumber = in.I32();
        event.m_Date = in.U8() != 0 ? 1 : 0;
    }
    in.String(event.m_FunctionName);
    event.m_Elapsed = in.F32();
    event.m_Period = in.F32();
    const uint32_t count = in.Count(4);
    // The count is tested before the list is sized, so a bad block cannot ask for a large
    // allocation.
    if (!in.Ok() || count > simScriptEvent::MAX_ARGUMENTS)
        return false;
    event.m_Arguments.assign(count, 0.0f);
    for (float& argument : event.m_Arguments)
        argument = in.F32();
    return in.Ok();
}

// The natives find their result below the stack pointer and their arguments below it, first to last.
template <typename T> T& Arg(qscStackEntry* P, int index)
{
    // P[-1] is the result, so argument 0 is P[-2] and argument 3 is P[-5]. The type asked for must
    // be the one declared for that position, as the cast checks nothing.
    return *static_cast<T*>(P[-2 - index]);
}

// Copies the trailing floats; first is the number of fixed arguments before them, such as 2 after
// a name and a period.
qkVector<float> FloatArguments(qscStackEntry* P, int first, int count)
{
    qkVector<float> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Arg<float>(P, first + i));
    return arguments;
}

template <int Count> void AddEventNative(qscStackEntry* P)
{
    if (simEventScript* events = simEventScript::Get())
        events->AddTimerEvent(Arg<qkString>(P, 0), Arg<float>(P, 1), FloatArguments(P, 2, Count));
    *static_cast<int32_t*>(P[-1]) = 0;
}

// The three s32 after the name are day, month and year in that order, so the floats start at
// argument 4.
template <int Count> void AddEventByDateNative(qscStackEntry* P)
{
    if (simEventScript* events = simEventScript::Get())
        events->AddDateEvent(Arg<qkString>(P, 0), Arg<int32_t>(P, 1), Arg<int32_t>(P, 2), Arg<int32_t>(P, 3),
                             FloatArguments(P, 4, Count));
    *static_cast<int32_t*>(P[-1]) = 0;
}

template <int Count> void AddEventByDayNative(qscStackEntry* P)
{
    if (simEventScript* events = simEventScript::Get())
        events->AddDayEvent(Arg<qkString>(P, 0), Arg<int32_t>(P, 1), FloatArguments(P, 2, Count));
    *static_cast<int32_t*>(P[-1]) = 0;
}

void ClearEventsNative(qscStackEntry* P)
{
    if (simEventScript* events = simEventScript::Get())
        events->ClearEvents();
    *static_cast<int32_t*>(P[-1]) = 0;
}

// Takes the fixed argument types by value and appends one "f32" per float, so the declared
// signature agrees with what the native reads from the stack.
void Declare(qscFunctionCtrl& functions, const char* name, qkVString arguments, uint32_t floats,
             qscNativeFunction native)
{
    for (uint32_t i = 0; i < floats; ++i)
        arguments.emplace_back("f32");
    const int32_t index = functions.DeclareFunction(name, "s32", arguments, 0, -1);
    // A negative index means that the declaration gave no function, and then no native is
    // attached.
    if (index >= 0)
        functions.SetNativeFunction(index, native);
}

template <int Count> void DeclareFamily(qscFunctionCtrl& functions)
{
    char name[32];
    std::snprintf(name, sizeof name, "AddEvent%d", Count);
    Declare(functions, name, qkVString{qkString("qkString"), qkString("f32")}, Count, AddEventNative<Count>);
    std::snprintf(name, sizeof name, "AddEventByDay%d", Count);
    Declare(functions, name, qkVString{qkString("qkString"), qkString("s32")}, Count, AddEventByDayNative<Count>);
    // The date family ends at three floats. This is an ordinary run-time test, so the date natives
    // for 4 and 5 are still instantiated but not declared.
    if (Count <= 3)
    {
        std::snprintf(name, sizeof name, "AddEventByDate%d", Count);
        Declare(functions, name, qkVString{qkString("qkString"), qkString("s32"), qkString("s32"), qkString("s32")},
                Count, AddEventByDateNative<Count>);
    }
}

} // namespace

void simScriptEvent::Resolve()
{
    // The argument count is part of the lookup, so m_Arguments must be filled before this call.
    m_FunctionId = simFindScriptFunction(m_FunctionName, uint32_t(m_Arguments.size()));
}

simEventScript::simEventScript()
{
    // The first instance stays the published one; a later one works but is not returned by Get.
    if (g_simEventScript == nullptr)
        g_simEventScript = this;
}

simEventScript::~simEventScript()
{
    DeleteAll(m_Pending);
    DeleteAll(m_Active);
    if (g_simEventScript == this)
        g_simEventScript = nullptr;
}

simEventScript* simEventScript::Get()
{
    return g_simEventScript;
}

void simEventScript::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    DeclareFamily<0>(functions);
    DeclareFamily<1>(functions);
    DeclareFamily<2>(functions);
    DeclareFamily<3>(functions);
    DeclareFamily<4>(functions);
    DeclareFamily<5>(functions);
    Declare(functions, "ClearEvents", qkVString(), 0, ClearEventsNative);
}

void simEventScript::DeleteAll(qkVector<simScriptEvent*>& events)
{
    for (simScriptEvent* event : events)
        delete event;
    events.clear();
}

// Takes ownership of the event. During a pass it goes to the pending list, since growing m_Active
// would make the running loop reach it in the same step.
void simEventScript::Add(simScriptEvent* event)
{
    event->Resolve();
    (m_Processing ? m_Pending : m_Active).push_back(event);
}

bool simEventScript::AddTimerEvent(const qkString& name, float period, const qkVector<float>& arguments)
{
    if (arguments.size() > simScriptEvent::MAX_ARGUMENTS)
        return false;
    simScriptEvent* event = new simScriptEvent();
    event->m_FunctionName = name;
    event->m_Period = period;
    event->m_Arguments = arguments;
    Add(event);
    return true;
}

// Months have 30 days and years 360, and the first day of month 1 in year 0 is day number 0. Day
// 15 of month 3 in year 2 gives 720 + 90 + 15 - 31 = 794. The month is not range-checked: month 13
// of year 1 is the same day as month 1 of year 2.
bool simEventScript::AddDateEvent(const qkString& name, int32_t day, int32_t month, int32_t year,
                                  const qkVector<float>& arguments)
{
    if (arguments.size() > simScriptEvent::MAX_ARGUMENTS)
        return false;
    simScriptEvent* event = new simScriptEvent();
    event->m_FunctionName = name;
    event->m_Date = 1;
    // In 64 bits, so that no date a script passes overflows; beyond s32 it is kept at the bound.
    const int64_t number = int64_t(year) * 360 + int64_t(month) * 30 + int64_t(day) - 31;
    event->m_DayNumber = number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : int32_t(number);
    event->m_Arguments = arguments;
    Add(event);
    return true;
}

bool simEventScript::AddDayEvent(const qkString& name, int32_t days, const qkVector<float>& arguments)
{
    const simCity* city = simCity::Get();
    const cSimParameters* parameters = city != nullptr ? city->GetParameters() : nullptr;
    const float year = parameters != nullptr ? parameters->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
    // Converts days to simulated seconds: with a year of 720 seconds, 30 days give a period of 60.
    // The period is fixed here and does not follow a later change of the year's length.
    return AddTimerEvent(name, float(days) * (1.0f / 360.0f) * year, arguments);
}

void simEventScript::Process(float elapsed, int32_t today)
{
    m_Processing = true;
    // Each event is taken by index: a function that clears the events only marks them, so the list stays whole.
    for (uint32_t i = 0; i < m_Active.size(); ++i)
    {
        simScriptEvent* event = m_Active[i];
        // An event may have been marked by a ClearEvents call from a function that ran earlier in
        // this pass.
        if (event->m_Finished)
            continue;
        if (event->m_Date != 0)
        {
            // The test is "on or after", so a date already past when the event is added runs at
            // the next pass that reaches it.
            if (today < event->m_DayNumber)
                continue;
            simCallScriptFunction(event->m_FunctionId, event->m_Arguments.data(), uint32_t(event->m_Arguments.size()));
            event->m_Finished = true;
            continue;
        }
        event->m_Elapsed += elapsed;
        // A period of 0 is also met at every step, as the elapsed time is then never below it
        // unless time runs backwards.
        if (event->m_Period <= -1.0f || event->m_Elapsed >= event->m_Period)
        {
            const float result = event->m_FunctionId >= 0
                                     ? simCallScriptFunction(event->m_FunctionId, event->m_Arguments.data(),
                                                             uint32_t(event->m_Arguments.size()))
                                     : 0.0f;
            // The time starts again from zero and the overshoot is dropped: with a period of 10
            // and steps of 4, the function runs at 12 and then at 24.
            event->m_Elapsed = 0.0f;
            if (result > 0.0f)
                event->m_Finished = true;
        }
    }
    qkVector<simScriptEvent*> running;
    // Room for both lists is reserved up front, so the pushes below do not reallocate.
    running.reserve(m_Active.size() + m_Pending.size());
    for (simScriptEvent* event : m_Active)
    {
        if (event->m_Finished)
            delete event;
        else
            running.push_back(event);
    }
    m_Processing = false;
    // Pending events come after the survivors, so events keep the order in which they were added.
    for (simScriptEvent* event : m_Pending)
        running.push_back(event);
    m_Pending.clear();
    m_Active.swap(running);
}

void simEventScript::ClearEvents()
{
    if (m_Processing)
    {
        // The event whose function made this call is in the list too. Process still writes to it
        // after the call returns, so it must not be deleted here.
        for (simScriptEvent* event : m_Active)
            event->m_Finished = true;
        return;
    }
    DeleteAll(m_Active);
}

void simEventScript::ResolveFunctions()
{
    for (simScriptEvent* event : m_Active)
        event->Resolve();
}

bool simEventScript::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_WRITE)
    {
        simBlockWriter out(stream);
        out.U32(BLOCK_VERSION);
        // Events cleared during a pass are gone already for the save.
        uint32_t count = 0;
        // The count goes out before the events, so it has to leave out the same finished ones that
        // the loop below skips.
        for (const simScriptEvent* event : m_Active)
            count += event->m_Finished ? 0 : 1;
        out.U32(count);
        for (const simScriptEvent* event : m_Active)
            if (!event->m_Finished)
                WriteEvent(out, *event);
        return out.Ok();
    }
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    if (!in.Ok())
        return false;
    // A block of another version is accepted without reading further, and the present events stay.
    if (version != BLOCK_VERSION)
        return true;
    const uint32_t count = in.Count(MIN_EVENT_BLOCK);
    if (!in.Ok())
        return false;
    // Events are gathered here first; a failed read returns early, frees them and leaves m_Active
    // as it was.
    qkVector<std::unique_ptr<simScriptEvent>> events;
    for (uint32_t i = 0; i < count; ++i)
    {
        events.push_back(std::make_unique<simScriptEvent>());
        if (!ReadEvent(in, *events.back()))
            return false;
    }
    DeleteAll(m_Active);
    m_Processing = false;
    for (std::unique_ptr<simScriptEvent>& event : events)
    {
        event->Resolve();
        // Ownership passes from the unique_ptr to the raw list, which DeleteAll frees.
        m_Active.push_back(event.release());
    }
    return true;
}
