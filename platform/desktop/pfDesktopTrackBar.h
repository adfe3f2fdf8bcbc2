// pfDesktopTrackBar: a horizontal slider with its range and position, reporting where a person lets it go.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>

// The bar keeps its range (0 to 100 unless set) and its position inside it. A person's drag reaches the release
// handler once the thumb is let go (or a key moved it), with the position it stopped at; the program's own
// setting of the position does not.
class pfDesktopTrackBar final : public pfDesktopWindow
{
public:
    using ReleaseHandler = std::function<void(pfDesktopTrackBar& bar, int32_t position)>;

    pfDesktopTrackBar(pfDesktopWindow* parent, int32_t id);

    void SetReleaseHandler(ReleaseHandler handler) { m_ReleaseHandler = std::move(handler); }
    // A range whose maximum lies below its minimum is refused; the position is brought into the new range.
    bool SetRange(int32_t minimum, int32_t maximum);
    int32_t GetMinimum() const { return m_Minimum; }
    int32_t GetMaximum() const { return m_Maximum; }
    // Brought into the range.
    void SetPosition(int32_t position);
    int32_t GetPosition() const { return m_Position; }
    // A person drags the thumb to the position (brought into the range) and lets it go; nothing while disabled.
    void Release(int32_t position);

    enum : uint32_t
    {
        ChangeRange = 100,
        ChangePosition,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    int32_t Clamp(int32_t position) const;

    int32_t m_Minimum = 0;
    int32_t m_Maximum = 100;
    int32_t m_Position = 0;
    ReleaseHandler m_ReleaseHandler;
};
