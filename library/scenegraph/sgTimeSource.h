// sgTimeSource: the scene graph's time, which particle nodes take as their start time.
#pragma once

// The time of the scene in milliseconds, as a double. A particle node compares it with the times its updates
// carry, so the published source must run on the clock the time action is given: the game clock, whose time the
// world's graph owner publishes through a source of its own. This base reads the engine's timer, the application
// clock's milliseconds (0 before the clock exists), the time taken while no graph helper publishes a source.
class sgTimeSource
{
public:
    virtual ~sgTimeSource() = default;
    virtual double GetTime() const;

    // The published time source, or null while no graph helper publishes one.
    static sgTimeSource* GetPublished() { return s_Published; }
    // The published source's time; without one, the engine's timer (the application clock's milliseconds).
    static double GetSceneTime();

private:
    friend class sgGraphHelper;
    static inline sgTimeSource* s_Published = nullptr;
};
