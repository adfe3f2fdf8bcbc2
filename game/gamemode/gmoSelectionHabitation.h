// gmoSelectionHabitation: the house selection panel: a housing entity's culture, inhabitants, budget and attractivity.
#pragma once

#include "gmoSelectionPanel.h"

// The house selection panel: a housing entity's culture, inhabitants, budget and attractivity;
// one instance, made and owned by the selection manager. So far it opens and closes through the steps every
// building panel shares; its own figures come with the panel's contents.
class gmoSelectionHabitation : public gmoSelectionPanel
{
public:
    gmoSelectionHabitation();
    ~gmoSelectionHabitation() override;
    static gmoSelectionHabitation* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;

private:
    static inline gmoSelectionHabitation* s_Instance = nullptr;
};
