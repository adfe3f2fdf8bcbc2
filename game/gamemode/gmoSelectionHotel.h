// gmoSelectionHotel: the hotel selection panel: a hotel's guests, accepted cultures, budget and energy.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>
#include <memory>

class gmoHotelAttractivityDetail;
class proPrototype;

// The hotel selection panel; one instance, made and owned by the selection manager. It shows the hotel's
// guests (one case a guest, cultures in order, ten at most; the template's clones in two rows of five) and the
// cultures it has rooms for, from the right, its budget and energy, and how attractive it is for each culture
// (a gauge for a culture it has rooms for, the refused icon for another). A culture button previews the
// attractivity detail on hover and keeps it on a click, as the house panel's.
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

    // The attractivity of the hotel for a culture (0..100), the tourist formula's unless a test gives its own.
    using Formula = float (*)(entBase* hotel, int32_t culture);
    static void SetAttractivityFormula(Formula formula) { s_Formula = formula; }
    void OnCultureHover(qoWidget* button, bool entering);
    void OnCultureClick(qoWidget* button);
    // Hovering a guest case closes the attractivity view and the hint.
    void OnGuestHover();
    gmoHotelAttractivityDetail* GetAttractivityDetail() const { return m_Detail.get(); }

private:
    void SetCultureHover(bool on);
    void ReleaseCultureButtons();
    void FillGauges(const proPrototype* prototype);

    qoWidget* m_Budget[3] = {};
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    qoWidget* m_Gauges[CULTURE_COUNT] = {};
    qoWidget* m_GaugeBacks[CULTURE_COUNT] = {};
    qoWidget* m_Buttons[CULTURE_COUNT] = {};
    qoWidget* m_Refused[CULTURE_COUNT] = {};
    qoWidget* m_AttractivityBox = nullptr;
    std::unique_ptr<gmoHotelAttractivityDetail> m_Detail;
    bool m_Locked = false;
    static inline Formula s_Formula = nullptr;
    qoWidget* m_Cases[CASE_COUNT] = {};
    qoWidget* m_Tourists[CASE_COUNT][CULTURE_COUNT] = {};
    // Positions right, centre, left: the order the accepted cultures fill them.
    qoWidget* m_Accepted[ACCEPTED_POSITIONS][CULTURE_COUNT] = {};

    static inline gmoSelectionHotel* s_Instance = nullptr;
};
