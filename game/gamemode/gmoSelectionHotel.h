// gmoSelectionHotel: the hotel selection panel: a hotel's guests, budget and attractivity.
#pragma once

#include "gmoSelectionPanel.h"

// The hotel selection panel: a hotel's guests, budget and attractivity;
// one instance, made and owned by the selection manager. So far it opens and closes through the steps every
// building panel shares; its own figures come with the panel's contents.
class gmoSelectionHotel : public gmoSelectionPanel
{
public:
    gmoSelectionHotel();
    ~gmoSelectionHotel() override;
    static gmoSelectionHotel* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;

private:
    static inline gmoSelectionHotel* s_Instance = nullptr;
};
