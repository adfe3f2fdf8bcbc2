// gmoSelectionDecor: the decoration selection panel: a decoration's name and description.
#pragma once

#include "gmoSelectionPanel.h"

// The decoration selection panel: a decoration's name and description;
// one instance, made and owned by the selection manager, opened through the steps every building panel
// shares. So far it fills the name; the description comes with the prototype's description key.
class gmoSelectionDecor : public gmoSelectionPanel
{
public:
    gmoSelectionDecor();
    ~gmoSelectionDecor() override;
    static gmoSelectionDecor* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    // The prototype's display name in the title.
    void Refresh() override;

private:
    qoWidget* m_Title = nullptr;
    static inline gmoSelectionDecor* s_Instance = nullptr;
};
