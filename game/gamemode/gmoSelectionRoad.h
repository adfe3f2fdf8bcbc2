// gmoSelectionRoad: the road selection panel: the selected segment's costs, length, traffic and conversions.
#pragma once

#include "gmoSelectionPanel.h"

// The road selection panel, one instance, made and owned by the selection manager. It reads what it shows
// from its manager when it opens, whatever Show is given, and Hide hides its box. So far it opens with the
// destruction cost in its button's hint; its figures come with the panel's contents.
class gmoSelectionRoad : public gmoSelectionPanel
{
public:
    gmoSelectionRoad();
    ~gmoSelectionRoad() override;
    static gmoSelectionRoad* Get() { return s_Instance; }

    bool Init() override;
    void Show(entBase* ignored) override;
    void Hide() override;

private:
    static inline gmoSelectionRoad* s_Instance = nullptr;
};
