// gmoSelectionHotel: the hotel selection panel: a hotel's guests, accepted cultures, budget and energy.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>

// The hotel selection panel; one instance, made and owned by the selection manager. It shows the hotel's
// guests (one case a guest, cultures in order, ten at most; the template's clones in two rows of five) and the
// cultures it has rooms for, from the right. The attractivity gauges and detail, the budget and the energy come
// with the panel's remaining contents.
class gmoSelectionHotel : public gmoSelectionPanel
{
public:
    static constexpr int32_t CASE_COUNT = 10;
    static constexpr int32_t CULTURE_COUNT = 6;
    static constexpr int32_t ACCEPTED_POSITIONS = 3;

    gmoSelectionHotel();
    ~gmoSelectionHotel() override;
    static gmoSelectionHotel* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    void Refresh() override;
    void Release() override;

private:
    qoWidget* m_Cases[CASE_COUNT] = {};
    qoWidget* m_Tourists[CASE_COUNT][CULTURE_COUNT] = {};
    // Positions right, centre, left: the order the accepted cultures fill them.
    qoWidget* m_Accepted[ACCEPTED_POSITIONS][CULTURE_COUNT] = {};

    static inline gmoSelectionHotel* s_Instance = nullptr;
};
