// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Queues the media reports that the simulation requests and shows them in turn; its queue comes with the scoring and
// media reports. The one instance is published through a global pointer while it lives.
class simMediaReportManager : public wdModuleBase
{
public:
    explicit simMediaReportManager(wdControllerBase* controller);
    ~simMediaReportManager() override;

    // The published instance, or null.
    static simMediaReportManager* Get();

    const char* GetName() override { return "simMediaReportManager"; }
};
