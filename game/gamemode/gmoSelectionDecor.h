// gmoSelectionDecor: the decoration selection panel: a decoration's name and description.
#pragma once

#include "gmoSelectionPanel.h"
#include "qkString.h"

// The decoration selection panel: a decoration's name and description;
// one instance, made and owned by the selection manager, opened through the steps every building panel
// shares. The description is the localised text of the key "<prototype name>_desc" (the key convention of the
// prototypes' variant names, "<name>_var<n>"); a prototype without that text shows an empty description.
class gmoSelectionDecor : public gmoSelectionPanel
{
public:
    gmoSelectionDecor();
    ~gmoSelectionDecor() override;
    static gmoSelectionDecor* Get() { return s_Instance; }

    bool Init() override;
    // Null hides the panel and forgets its entity; an entity opens the panel for it.
    void Show(entBase* entity) override;
    // The prototype's display name in the title, its description in the list.
    void Refresh() override;
    void Release() override;
    // The key of a prototype's description.
    static qkString DescriptionKey(const qkString& prototypeName);

private:
    qoWidget* m_Title = nullptr;
    qoWidget* m_Description = nullptr;
    static inline gmoSelectionDecor* s_Instance = nullptr;
};
