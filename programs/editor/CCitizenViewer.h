// CCitizenViewer: the "Citoyen viewer debugger" dialog: the city's citizens by number, the chosen one in a grid.
#pragma once

#include "CPaletteBase.h"
#include "qkVector.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>
#include <functional>

class pfDesktopPushButton;
class pfDesktopComboBox;
class simCitoyen;

// A dialog of its own (template 134), made hidden by the main frame. Showing it, or "Refresh", lists one entry
// per citizen of the citizen manager, "%03d" of its position, in text order; choosing an entry shows the
// citizen at the position the entry's number names (so that the list stays right past 999 citizens, whose
// four-digit numbers sort among the others), editable.
class CCitizenViewer final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 134;
    static constexpr uint32_t s_ListId = 1009;
    static constexpr uint32_t s_GridHostId = 1008;
    static constexpr uint32_t s_RefreshId = 1010;
    // Where the citizens come from: the citizen manager's list, or null without a manager.
    using CitizenSource = std::function<const qkVector<simCitoyen*>*()>;

    CCitizenViewer();
    ~CCitizenViewer() override;

    // Shows the citizen the selected entry names; nothing changes without a selection or past the list's end.
    void ShowProperties() override;
    // Lists the citizens again.
    int32_t OnActivate() override;

    void SetCitizenSource(CitizenSource source) { m_Source = std::move(source); }
    pfDesktopComboBox& GetList() { return *m_List; }
    pfDesktopPushButton& GetRefreshButton() { return *m_Refresh; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }
    // The citizen shown last, or null.
    simCitoyen* GetShown() const { return m_Shown; }

private:
    const qkVector<simCitoyen*>* Citizens() const;

    CitizenSource m_Source;
    pfDesktopComboBox* m_List = nullptr;
    pfDesktopPushButton* m_Refresh = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
    simCitoyen* m_Shown = nullptr;
};
