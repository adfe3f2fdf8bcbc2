// sgGraphHelper: what a graph's owner makes beside its graph engine; it provides the scene's time source.
#pragma once

class sgGraphEngine;
class sgTimeSource;

// Keeps the engine (not owned) and owns a time source. The first helper made while none is published
// publishes its source; it takes it back when it goes, and the slot stays empty until another helper is made
// (helpers made meanwhile keep theirs unpublished).
class sgGraphHelper
{
public:
    // With a time source of the engine's timer.
    explicit sgGraphHelper(sgGraphEngine* engine);
    // With the owner's own time source (made through the memory manager in the scene graph's category), which the
    // helper owns from now on: the owner whose graph advances on another clock hands the time of that clock.
    sgGraphHelper(sgGraphEngine* engine, sgTimeSource* source);
    virtual ~sgGraphHelper();
    sgGraphHelper(const sgGraphHelper&) = delete;
    sgGraphHelper& operator=(const sgGraphHelper&) = delete;

    sgGraphEngine* GetEngine() const { return m_Engine; }
    sgTimeSource* GetTimeSource() const { return m_TimeSource; }

private:
    sgGraphEngine* m_Engine;
    sgTimeSource* m_TimeSource;
};
