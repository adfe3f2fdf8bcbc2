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
    explicit sgGraphHelper(sgGraphEngine* engine);
    virtual ~sgGraphHelper();
    sgGraphHelper(const sgGraphHelper&) = delete;
    sgGraphHelper& operator=(const sgGraphHelper&) = delete;

    sgGraphEngine* GetEngine() const { return m_Engine; }
    sgTimeSource* GetTimeSource() const { return m_TimeSource; }

private:
    sgGraphEngine* m_Engine;
    sgTimeSource* m_TimeSource;
};
