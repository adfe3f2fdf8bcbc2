// gmoSelectionCarpet: the carpet selection panel: the current ground carpet's surface and costs.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>

// The carpet selection panel, one instance, made and owned by the selection manager. It reads the carpet
// manager's current carpet when it opens, whatever Show is given: the carpet is highlighted, its surface shown
// (a ten-thousandth of its outline's area) with no running cost, and the destruction costs nothing. Hide hides
// its box.
class gmoSelectionCarpet : public gmoSelectionPanel
{
public:
    gmoSelectionCarpet();
    ~gmoSelectionCarpet() override;
    static gmoSelectionCarpet* Get() { return s_Instance; }

    bool Init() override;
    void Show(entBase* ignored) override;
    void Hide() override;

private:
    qoWidget* m_Surface = nullptr;
    qoWidget* m_Costs = nullptr;

    static inline gmoSelectionCarpet* s_Instance = nullptr;
};
