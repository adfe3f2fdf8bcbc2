// qoInterpolation: the abstract base of every widget animation that the interpolation manager drives.
#pragma once

#include <cmath>
#include <cstdint>

class qoWidget;

// One animation of one widget (a fade, a zoom, an animated texture, a move, a rotation): the manager starts
// it, advances it with the elapsed times of each frame until it has ended, and then stops it.
class qoInterpolation
{
public:
    // The kinds that the derived animations set; the base's is 0.
    enum Kind : int32_t
    {
        Kind_None = 0,
        Kind_Fade = 3,
        Kind_Zoom = 4,
        Kind_AnimatedTexture = 6,
        Kind_Move = 7,
        Kind_Rotation = 9,
    };

    // Keeps the widget (not owned), the duration in seconds and the time base (0 advances by the first of
    // the two elapsed times of an update, 1 by the second).
    qoInterpolation(qoWidget* widget, float duration, int32_t timeBase);
    virtual ~qoInterpolation();
    qoInterpolation(const qoInterpolation&) = delete;
    qoInterpolation& operator=(const qoInterpolation&) = delete;

    // Called by the manager when it adds the animation, after elapsed is set to 0 and running to true.
    virtual void Start() = 0;
    // Called by the manager when the animation has ended or is removed, before running is cleared.
    virtual void Stop();
    // Advances by the elapsed time that the time base chooses; false once the animation has ended.
    virtual bool Update(float firstElapsed, float secondElapsed) = 0;
    virtual bool IsFinished() = 0;

    qoWidget* GetWidget() const { return m_Widget; }
    float GetDuration() const { return m_Duration; }
    float GetElapsed() const { return m_Elapsed; }
    void SetElapsed(float elapsed) { m_Elapsed = elapsed; }
    int32_t GetTimeBase() const { return m_TimeBase; }
    bool IsRunning() const { return m_Running; }
    void SetRunning(bool running) { m_Running = running; }
    int32_t GetKind() const { return m_Kind; }
    bool IsDeleteWhenDone() const { return m_DeleteWhenDone; }
    void SetDeleteWhenDone(bool on) { m_DeleteWhenDone = on; }

    // Whether the duration is a finite number above 0; an effect without one reaches its target at its first
    // update (its speed would otherwise be infinite or not a number).
    bool HasDuration() const { return std::isfinite(m_Duration) && m_Duration > 0.0f; }
    // The change per second of a quantity that moves by delta over the duration; 0 without a duration.
    float SpeedOf(float delta) const { return HasDuration() ? delta / m_Duration : 0.0f; }
    // Whether the effect is still before its end: elapsed below a duration it has.
    bool IsBeforeEnd() const { return HasDuration() && m_Elapsed < m_Duration; }
    // Called by the manager when it adds the animation: elapsed 0, the end not reached.
    void Restart()
    {
        m_Elapsed = 0.0f;
        m_Reached = false;
    }

    // The one of the two elapsed times that the time base chooses.
    float ChooseElapsed(float firstElapsed, float secondElapsed) const
    {
        return m_TimeBase == 0 ? firstElapsed : secondElapsed;
    }

protected:
    void SetKind(int32_t kind) { m_Kind = kind; }

    qoWidget* m_Widget;
    float m_Duration;
    float m_Elapsed = 0.0f;
    int32_t m_TimeBase;
    bool m_Running = false;
    int32_t m_Kind = Kind_None;
    bool m_DeleteWhenDone = false;
    // Set once an effect without a duration has been put on its target.
    bool m_Reached = false;
};
