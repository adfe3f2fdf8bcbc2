// gmoSelectionServices: the services selection panel: a service building's workers, efficiency and costs.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>

class entHelicoInst;
class simTransmitter;

// The services selection panel; one instance, made and owned by the selection manager. It opens with the
// building's service area coloured, and shows its workers against its jobs, its efficiency (the best of its
// service kinds: what its workers give against what its full jobs would) and its running costs. A building that
// houses a helicopter shows its orders: three mode buttons and, while directed by the player, a flight to a
// house (GOTO: the next left press in the view picks the house, a right press gives up), each sent as the
// helicopter edit. Its icon names its main service; a building with a demography benefit shows it above its
// electricity and waste; above the panel, one band a culture it employs lists its jobs and its workers (a
// worker's click follows the citizen).
class gmoSelectionServices : public gmoSelectionPanel
{
public:
    gmoSelectionServices();
    ~gmoSelectionServices() override;
    static gmoSelectionServices* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    void Refresh() override;
    void Release() override;

    // The efficiency in whole percent: over the service kinds whose full impact (base + by worker × jobs, its
    // integer part) is not 0, the largest (integer part of base + by worker × workers) × 100 ÷ full impact; 0
    // when no kind has one.
    static int32_t Efficiency(const simTransmitter& transmitter, int32_t workers, int32_t jobs);

    // The helicopter buttons: AUTO, PLAYER and WAITBASE shown while the shown building has a helicopter of a
    // kind other than media, the current mode's yellow, GOTO shown in the directed mode; this building's
    // helicopter alone highlighted.
    void UpdateHelicopterButtons();
    // A mode button's click (0 automatic, 1 directed, 2 waiting at base): the edit sent, the buttons updated.
    void OrderMode(int32_t mode);
    // GOTO's click: the next left press picks the house, a right press gives up.
    void StartGoto();
    // The left press in GOTO: the house under the point gets the helicopter; the order mode ends.
    void FinishGoto(int32_t x, int32_t y);
    void CancelGoto();
    // From GOTO's click until the next left or right press.
    bool IsOrderingGoto() const { return m_Goto; }
    // The shown building's helicopter, or null.
    entHelicoInst* GetHelicopter() const;
    // Where a press of the view falls: the entity there, the unit selection's pick unless a test gives its own.
    using Picker = entBase* (*)(int32_t x, int32_t y);
    static void SetPicker(Picker picker) { s_Picker = picker; }

    static constexpr int32_t CULTURES = 6;
    static constexpr int32_t BAND_CASES = 7;
    // The service icon of a transmitter (0 procurement, 1 health, 2 safety, 3 education, 4 environment,
    // 5 leisure): the first of education, health, land, luxury, and safety without procurement; else
    // procurement.
    static int32_t ServiceIcon(const simTransmitter& transmitter);
    qoWidget* GetBand(int32_t culture) const { return m_Bands[culture]; }

private:
    void BuildBands();
    void FillBands();
    void PlaceBenefit(bool shown);

    qoWidget* m_Icons[6] = {};
    qoWidget* m_Benefit = nullptr;
    qoWidget* m_BenefitBox = nullptr;
    qoWidget* m_UtilitiesBox = nullptr;
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    // BACK1, BACK2 (the band template), BACK3.
    qoWidget* m_Backs[3] = {};
    qoWidget* m_Bands[CULTURES] = {};
    qoWidget* m_JobCases[CULTURES][BAND_CASES] = {};
    qoWidget* m_WorkerCases[CULTURES][BAND_CASES] = {};
    qoWidget* m_Workers = nullptr;
    qoWidget* m_Efficiency = nullptr;
    qoWidget* m_WorkerCost = nullptr;
    qoWidget* m_WorkersCost = nullptr;
    qoWidget* m_BuildingCost = nullptr;
    qoWidget* m_Cost = nullptr;
    // AUTO, PLAYER, WAITBASE, GOTO.
    qoWidget* m_Helicopter[4] = {};
    bool m_Goto = false;

    static inline Picker s_Picker = nullptr;

    static inline gmoSelectionServices* s_Instance = nullptr;
};
