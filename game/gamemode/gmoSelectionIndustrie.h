// gmoSelectionIndustrie: the industry selection panel: a workplace's workers, budget and energy.
#pragma once

#include "gmoSelectionPanel.h"

// The industry selection panel: a workplace's workers, budget and energy;
// one instance, made and owned by the selection manager. So far it opens and closes through the steps every
// building panel shares; its own figures come with the panel's contents.
class gmoSelectionIndustrie : public gmoSelectionPanel
{
public:
    gmoSelectionIndustrie();
    ~gmoSelectionIndustrie() override;
    static gmoSelectionIndustrie* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;

private:
    static inline gmoSelectionIndustrie* s_Instance = nullptr;
};
