// gmoSelectionHabitation: the house selection panel: a housing entity's culture, inhabitants, accepted cultures, budget
// and energy.
#pragma once

#include "genScriptFunction.h"
#include "gmoSelectionPanel.h"

#include <cstdint>
#include <memory>

class gmoAttractivityDetail;
class gmoSatisfactionDetail;
class simCitoyen;

// The house selection panel; one instance, made and owned by the selection manager. It shows the house's
// name and culture, up to ten inhabitant cases (two rows of five, the template's clones: an inhabitant's citizen icon,
// or its worker icon when it has a job, and its satisfaction; an empty place shown empty; none past the house's
// capacity), the up to three cultures the house accepts, its income, upkeep and balance, and its electricity and
// waste, and how attractive the house is for each culture (the script formula "LinkInterface_AttractiviteCulture"
// with the house as the formula's subject, a gauge of 0 to 100 a culture). Hovering a culture button previews the
// house's attractivity detail for that culture and a click keeps it open until the next click; hovering an
// inhabitant's case shows its satisfaction detail, and a click on the case keeps it.
class gmoSelectionHabitation : public gmoSelectionPanel
{
public:
    static constexpr int32_t CASE_COUNT = 10;
    static constexpr int32_t CULTURE_COUNT = 6;
    static constexpr int32_t ACCEPTED_POSITIONS = 3;

    gmoSelectionHabitation();
    ~gmoSelectionHabitation() override;
    static gmoSelectionHabitation* Get() { return s_Instance; }

    // Finds the widgets and clones the inhabitant case nine times.
    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    // Every widget from the shown house.
    void Refresh() override;
    void Release() override;

    // The attractivity of the house for a culture, the script formula's unless a test gives its own.
    using Formula = float (*)(entBase* house, int32_t culture);
    static void SetAttractivityFormula(Formula formula) { s_Formula = formula; }

    // The culture buttons (user value: the culture): hover previews the attractivity detail, a click locks or
    // unlocks it. The inhabitant cases (user value: the case): hover shows the inhabitant's satisfaction, a
    // click locks it. The two hint buttons each show their window, the house's hiding the satisfaction.
    void OnCultureHover(qoWidget* button, bool entering);
    void OnCultureClick(qoWidget* button);
    void OnInhabitantHover(qoWidget* box, bool entering);
    void OnInhabitantClick(qoWidget* box);
    void OnHouseHintClick();
    void OnSatisfactionHintClick();
    bool IsInhabitantLocked() const { return m_InhabitantLocked; }
    gmoAttractivityDetail* GetAttractivityDetail() const { return m_AttractivityDetail.get(); }
    gmoSatisfactionDetail* GetSatisfactionDetail() const { return m_SatisfactionDetail.get(); }

private:
    struct Case
    {
        qoWidget* m_Box = nullptr;
        qoWidget* m_Citizen[CULTURE_COUNT] = {};
        qoWidget* m_Worker[CULTURE_COUNT] = {};
        qoWidget* m_Gauge = nullptr;
        qoWidget* m_GaugeBack = nullptr;
    };
    void FillCase(const Case& box, int32_t culture, bool worker, float satisfaction, bool occupied) const;
    // The hide steps: both details and the root hidden, both hints released.
    void HideAll();
    void SetCultureHover(bool on);
    void ReleaseCultureButtons();
    void HideSatisfaction();
    // The inhabitant of a case, or null.
    const simCitoyen* InhabitantOf(const qoWidget* box) const;

    qoWidget* m_Cultures[CULTURE_COUNT] = {};
    Case m_Cases[CASE_COUNT];
    qoWidget* m_Accepted[ACCEPTED_POSITIONS][CULTURE_COUNT] = {};
    qoWidget* m_Title = nullptr;
    qoWidget* m_Taxes = nullptr;
    qoWidget* m_Costs = nullptr;
    qoWidget* m_Total = nullptr;
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    qoWidget* m_Attractivity[CULTURE_COUNT] = {};
    qoWidget* m_CultureButtons[CULTURE_COUNT] = {};
    qoWidget* m_AttractivityBox = nullptr;
    std::unique_ptr<gmoAttractivityDetail> m_AttractivityDetail;
    std::unique_ptr<gmoSatisfactionDetail> m_SatisfactionDetail;
    bool m_InhabitantLocked = false;
    bool m_CultureLocked = false;
    // Bound at the first refresh that finds it: the scripts compile after the panels are made.
    genScriptFunction m_AttractivityFunction;
    bool m_AttractivityBound = false;

    static inline Formula s_Formula = nullptr;
    static inline gmoSelectionHabitation* s_Instance = nullptr;
};
