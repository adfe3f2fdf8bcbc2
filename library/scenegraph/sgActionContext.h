// sgActionContext: a walk of a subtree with per-kind callbacks, a stop flag and an event; the time action.
#pragma once

#include "sgActionCallback.h"

#include <cstdint>

class sgNode;

// Walks a subtree depth first, sons in order. A node whose kind has a callback is handed to it, and its sons
// are visited when the callback answers true (the default behaviour); a node without one has its sons
// visited. A callback may set the stop flag, which ends the walk; it may also walk another subtree within the
// same run (Visit), as the buildings do with their variant graphs. The action carries the code of the event
// it forwards (0: none).
class sgActionContext
{
public:
    using Callback = bool (*)(sgNode* node, sgActionContext& action);

    explicit sgActionContext(uint32_t kindCount) : m_Callbacks(kindCount) {}
    virtual ~sgActionContext() = default;
    sgActionContext(const sgActionContext&) = delete;
    sgActionContext& operator=(const sgActionContext&) = delete;

    bool SetTypeCallback(int32_t kind, Callback callback) { return m_Callbacks.SetTypeCallback(kind, callback); }
    bool SetKindParent(int32_t kind, int32_t parent) { return m_Callbacks.SetKindParent(kind, parent); }
    Callback GetTypeCallback(int32_t kind) const { return m_Callbacks.GetTypeCallback(kind); }

    // Clears the stop flag and walks from the start node.
    void Traverse(sgNode* start);
    // Walks a subtree within the current run; false once the walk is stopped.
    bool Visit(sgNode* node);

    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    void SetEvent(int32_t code) { m_Event = code; }
    int32_t GetEvent() const { return m_Event; }
    // The nodes handed to a callback in the last run.
    uint32_t GetCalledCount() const { return m_Called; }

private:
    sgActionCallback<Callback> m_Callbacks;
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
