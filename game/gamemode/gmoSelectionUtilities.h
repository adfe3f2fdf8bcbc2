// gmoSelectionUtilities: the utilities selection panel: a power or waste plant's workers, efficiency and output.
#pragma once

#include "gmoSelectionPanel.h"
#include "gmoWorkerRows.h"

#include <cstdint>

// The utilities selection panel; one instance, made and owned by the selection manager. It shows the plant's
// workers against its jobs, its efficiency, and for a waste plant the waste it processes, otherwise the
// electricity it produces (base and by worker), its worker rows, its running costs and its own energy.
class gmoSelectionUtilities : public gmoSelectionPanel
{
public:
    gmoSelectionUtilities();
    ~gmoSelectionUtilities() override;
    static gmoSelectionUtilities* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    void Refresh() override;
    void Release() override;

    // The efficiency in whole percent: workers × 100 ÷ jobs, truncated; 0 without jobs.
    static int32_t Efficiency(int32_t workers, int32_t jobs);

private:
    qoWidget* m_Workers = nullptr;
    qoWidget* m_Efficiency = nullptr;
    qoWidget* m_ElectricityGroup[3] = {};
    qoWidget* m_WasteGroup[3] = {};
    // By worker, all workers, the building alone, in all.
    qoWidget* m_Costs[4] = {};
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    gmoWorkerRows m_Rows;

    static inline gmoSelectionUtilities* s_Instance = nullptr;
};
