// sgTimeSource: the scene graph's time, which particle nodes take as their start time.
#pragma once

// The time of the scene in milliseconds, as a double: the application clock's reading (0 before the clock
// exists). The one a graph helper publishes is the scene graph's program-wide time source.
class sgTimeSource
{
public:
    virtual ~sgTimeSource() = default;
    virtual double GetTime() const;

    // The published time source, or null while no graph helper publishes one.
    static sgTimeSource* GetPublished() { return s_Published; }
    // The published source's time; without one, the application clock's milliseconds.
    static double GetSceneTime();

private:
    friend class sgGraphHelper;
    static inline sgTimeSource* s_Published = nullptr;
};
