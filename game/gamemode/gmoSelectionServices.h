// gmoSelectionServices: the services selection panel: a service building's bands, efficiency and helicopters.
#pragma once

#include "gmoSelectionPanel.h"

// The services selection panel: a service building's bands, efficiency and helicopters;
// one instance, made and owned by the selection manager. So far it opens and closes through the steps every
// building panel shares; its own figures come with the panel's contents.
class gmoSelectionServices : public gmoSelectionPanel
{
public:
    gmoSelectionServices();
    ~gmoSelectionServices() override;
    static gmoSelectionServices* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;

private:
    static inline gmoSelectionServices* s_Instance = nullptr;
};
