// fxMotionBlur: the effect engine's motion-blur placeholder.
#pragma once

class fxEngine;

// Holds the effect engine that made it and nothing else: the motion blur has no operation of its own yet.
class fxMotionBlur
{
public:
    explicit fxMotionBlur(fxEngine* engine) : m_Engine(engine) {}
    virtual ~fxMotionBlur();
    fxMotionBlur(const fxMotionBlur&) = delete;
    fxMotionBlur& operator=(const fxMotionBlur&) = delete;

    fxEngine* GetEngine() const { return m_Engine; }

private:
    fxEngine* m_Engine;
};
