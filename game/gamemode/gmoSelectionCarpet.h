// gmoSelectionCarpet: the carpet selection panel: the current ground carpet's surface and costs.
#pragma once

#include "gmoSelectionPanel.h"

// The carpet selection panel, one instance, made and owned by the selection manager. It reads what it shows
// from its manager when it opens, whatever Show is given, and Hide hides its box. So far it opens with the
// destruction cost in its button's hint; its figures come with the panel's contents.
class gmoSelectionCarpet : public gmoSelectionPanel
{
public:
    gmoSelectionCarpet();
    ~gmoSelectionCarpet() override;
    static gmoSelectionCarpet* Get() { return s_Instance; }

    bool Init() override;
    void Show(entBase* ignored) override;
    void Hide() override;

private:
    static inline gmoSelectionCarpet* s_Instance = nullptr;
};
