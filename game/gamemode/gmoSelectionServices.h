// gmoSelectionServices: the services selection panel: a service building's workers, efficiency and costs.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>

class simTransmitter;

// The services selection panel; one instance, made and owned by the selection manager. It opens with the
// building's service area coloured, and shows its workers against its jobs, its efficiency (the best of its
// service kinds: what its workers give against what its full jobs would) and its running costs. The culture
// bands and the helicopter orders come with the panel's remaining contents.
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

private:
    qoWidget* m_Workers = nullptr;
    qoWidget* m_Efficiency = nullptr;
    qoWidget* m_WorkerCost = nullptr;
    qoWidget* m_WorkersCost = nullptr;
    qoWidget* m_BuildingCost = nullptr;
    qoWidget* m_Cost = nullptr;

    static inline gmoSelectionServices* s_Instance = nullptr;
};
