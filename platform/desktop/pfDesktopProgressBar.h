// pfDesktopProgressBar: a bar that shows how far a long piece of work has gone.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>

// The range and the position are the model (the position kept within the range); the wx view is a gauge.
class pfDesktopProgressBar final : public pfDesktopWindow
{
public:
    pfDesktopProgressBar(pfDesktopWindow* parent, int32_t id);

    // A range whose end is not above its start is refused (false, the range kept).
    bool SetRange(int32_t minimum, int32_t maximum);
    // Sets the position, clamped to the range; the previous position.
    int32_t SetPos(int32_t position);
    int32_t GetPos() const { return m_Position; }
    int32_t GetMinimum() const { return m_Minimum; }
    int32_t GetMaximum() const { return m_Maximum; }
    // How many times the position changed (each change is one repaint of the bar).
    uint32_t GetChanges() const { return m_Changes; }

    // Layer use: the change number of the range and the position.
    enum : uint32_t
    {
        ChangeProgress = 100,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    int32_t m_Minimum = 0;
    int32_t m_Maximum = 100;
    int32_t m_Position = 0;
    uint32_t m_Changes = 0;
};
