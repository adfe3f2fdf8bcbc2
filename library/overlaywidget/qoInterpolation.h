// qoInterpolation: the abstract base of every widget animation that the interpolation manager drives.
#pragma once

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
};
