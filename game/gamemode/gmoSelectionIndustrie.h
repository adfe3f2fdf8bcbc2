// gmoSelectionIndustrie: the industry selection panel: a workplace's workers, budget and energy.
#pragma once

#include "gmoSelectionPanel.h"
#include "gmoWorkerRows.h"

#include <cstdint>

// The industry selection panel; one instance, made and owned by the selection manager. It shows the
// workplace's culture, its workers against its jobs, and its budget: the income a worker brings (while it has
// workers), its whole income, its upkeep and the balance. The worker rows come with the panel's remaining
// contents.
class gmoSelectionIndustrie : public gmoSelectionPanel
{
public:
    static constexpr int32_t CULTURE_COUNT = 6;

    gmoSelectionIndustrie();
    ~gmoSelectionIndustrie() override;
    static gmoSelectionIndustrie* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    void Refresh() override;
    void Release() override;

private:
    qoWidget* m_Cultures[CULTURE_COUNT] = {};
    qoWidget* m_Workers = nullptr;
    qoWidget* m_PerWorkerText = nullptr;
    qoWidget* m_PerWorker = nullptr;
    qoWidget* m_Income = nullptr;
    qoWidget* m_Upkeep = nullptr;
    qoWidget* m_Total = nullptr;
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    gmoWorkerRows m_Rows;

    static inline gmoSelectionIndustrie* s_Instance = nullptr;
};
