// sgActionContext: a walk of a subtree with per-kind callbacks, a stop flag and an event; the time action.
#pragma once

#include "qkVector.h"
#include "sgCallbackTable.h"

#include <cstdint>

class sgIAction;
class sgNode;

// Walks a subtree depth first, pre-order, sons in order (each node's son count read once, when the walk goes
// below it). A node whose type has a callback is handed to it, and its sons are visited when the callback answers
// true; a node without one has its sons visited. A callback may set the stop flag, which ends the walk; it may
// also walk another subtree within the same run (Visit), as the buildings do with their variant graphs. The walk
// keeps its own stack, so that a deep graph cannot exhaust the program's. The action carries the code of the
// event it forwards (0: none).
//
// The trace variables are program-wide, as the passes run one at a time on the main thread: the trace switch (on
// only while a traced pass runs), the action counter of the traced pass and the indentation of trace lines, one
// tab for each level below the start, at most 50.
class sgActionContext
{
public:
    using Callback = bool (*)(sgNode* node, sgActionContext& action);

    explicit sgActionContext(uint32_t kindCount) : m_Callbacks(kindCount) {}
    virtual ~sgActionContext() = default;
    sgActionContext(const sgActionContext&) = delete;
    sgActionContext& operator=(const sgActionContext&) = delete;

    bool SetTypeCallback(int32_t kind, Callback callback) { return m_Callbacks.SetTypeCallback(kind, callback); }
    void InheritCallback(int32_t type, int32_t baseType) { m_Callbacks.InheritCallback(type, baseType); }
    Callback GetTypeCallback(int32_t kind) const { return m_Callbacks.GetTypeCallback(kind); }

    // Clears the stop flag and walks from the start node.
    void Traverse(sgNode* start);
    // Applies an action of the interface to a subtree, depth first, pre-order: the action's Action decides for
    // each node whether the walk goes below it (the son count read once); a stack of its own, the trace
    // indentation followed.
    static void Traverse(sgIAction& action, sgNode* start);
    // Walks a subtree within the current run; false once the walk is stopped.
    bool Visit(sgNode* node);

    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    void SetEvent(int32_t code) { m_Event = code; }
    int32_t GetEvent() const { return m_Event; }
    // The nodes handed to a callback in the last run.
    uint32_t GetCalledCount() const { return m_Called; }

    static bool IsTraceOn() { return s_TraceOn; }
    static void SetTraceOn(bool on) { s_TraceOn = on; }
    static uint32_t GetActionCount() { return s_ActionCount; }
    static void SetActionCount(uint32_t count) { s_ActionCount = count; }
    static void CountAction() { ++s_ActionCount; }
    // The indentation counter starts at 51 and goes down by one for each level a traced walk enters.
    static int32_t GetIndentCounter() { return s_Indent; }
    static void LowerIndent() { --s_Indent; }
    static void RaiseIndent()
    {
        if (s_Indent < 51)
            ++s_Indent;
    }
    // The tabs that begin a trace line at the current level, and at a depth below the start (at most 50).
    static const char* GetIndentText();
    static const char* GetIndentText(uint32_t depth);

private:
    struct Frame
    {
        sgNode* m_Node;
        uint32_t m_Next;
        uint32_t m_Count;
    };
    // Hands the node to its callback and, when the walk goes below it, pushes its frame.
    void Enter(sgNode* node);

    static inline bool s_TraceOn = false;
    static inline uint32_t s_ActionCount = 0;
    static inline int32_t s_Indent = 51;

    sgCallbackTable<Callback> m_Callbacks;
    qkVector<Frame> m_Stack;
    bool m_Stopped = false;
    int32_t m_Event = 0;
    uint32_t m_Called = 0;
};

// The action that advances what moves with time (the particle systems) under a node to a scene time.
class sgActionTimeCallback : public sgActionContext
{
public:
    explicit sgActionTimeCallback(uint32_t kindCount) : sgActionContext(kindCount) {}
    // Milliseconds of scene time.
    void SetTime(int64_t time) { m_Time = time; }
    int64_t GetTime() const { return m_Time; }
    // Milliseconds of the frame that brings the scene to that time.
    void SetFrameStep(int64_t step) { m_FrameStep = step; }
    int64_t GetFrameStep() const { return m_FrameStep; }

private:
    int64_t m_Time = 0;
    int64_t m_FrameStep = 0;
};
