// gmoSatisfactionDetail: the satisfaction of one inhabitant of a house, factor by factor.
#pragma once

#include "gmoAttractivityDetail.h"

// The attractivity detail's shape with the satisfaction's widgets, in its own window with its hint; its work row
// shows the inhabitant's job satisfaction in light green over no dark green.
class gmoSatisfactionDetail : public gmoAttractivityDetail
{
public:
    gmoSatisfactionDetail();
    bool Init() override;
    // The bubbles for the inhabitant's culture, the house and the inhabitant.
    void Fill(entBase* house, const simCitoyen& citizen);
    // Root and hint window hidden, the hint button released.
    void Hide();
    void SetShown(bool on);

    qoWidget* GetRoot() const { return m_Root; }
    qoWidget* GetHintButton() const { return m_HintButton; }
    qoWidget* GetHintWindow() const { return m_HintWindow; }

private:
    qoWidget* m_Root = nullptr;
    qoWidget* m_HintButton = nullptr;
    qoWidget* m_HintWindow = nullptr;
};
