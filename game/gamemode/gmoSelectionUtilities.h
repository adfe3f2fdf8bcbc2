// gmoSelectionUtilities: the utilities selection panel: a power or waste plant's workers, efficiency and output.
#pragma once

#include "gmoSelectionPanel.h"

// The utilities selection panel: a power or waste plant's workers, efficiency and output;
// one instance, made and owned by the selection manager. So far it opens and closes through the steps every
// building panel shares; its own figures come with the panel's contents.
class gmoSelectionUtilities : public gmoSelectionPanel
{
public:
    gmoSelectionUtilities();
    ~gmoSelectionUtilities() override;
    static gmoSelectionUtilities* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;

private:
    static inline gmoSelectionUtilities* s_Instance = nullptr;
};
