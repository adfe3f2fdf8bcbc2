// CCitizenViewer: the citizens' numbers in the dialog's list and the chosen citizen's properties in its grid.
#include "CCitizenViewer.h"

#include "pfDesktopComboBox.h"
#include "pfDesktopPushButton.h"
#include "qpIterator.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The places of the dialog's controls: the list at the top, "Refresh" beside it, the grid's host below.
constexpr qxtpRect s_GridHost{7, 34, 293, 393};

} // namespace

CCitizenViewer::CCitizenViewer() : CPaletteBase(s_TemplateId, "Citoyen viewer debugger", nullptr)
{
    GetWindow()->Move(0, 0, s_GridHost.m_Right + 7, s_GridHost.m_Bottom + 7);
    m_List = new pfDesktopComboBox(GetWindow(), int32_t(s_ListId));
    m_List->Move(7, 7, 200, 21);
    m_List->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
        if (selection >= 0)
            ShowProperties();
    });
    m_Refresh = new pfDesktopPushButton(GetWindow(), int32_t(s_RefreshId));
    m_Refresh->SetText("Refresh");
    m_Refresh->Move(213, 7, 80, 21);
    m_Refresh->SetClickHandler([this](pfDesktopPushButton&) { OnActivate(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

// The list and the button are the dialog window's children and go with it.
CCitizenViewer::~CCitizenViewer() = default;

const qkVector<simCitoyen*>* CCitizenViewer::Citizens() const
{
    if (m_Source)
        return m_Source();
    const simCitoyenManager* manager = simCitoyenManager::Get();
    return manager != nullptr ? &manager->GetCitizenList() : nullptr;
}

int32_t CCitizenViewer::OnActivate()
{
    m_List->Clear();
    const qkVector<simCitoyen*>* citizens = Citizens();
    if (citizens == nullptr)
        return 0;
    // The list sorts by text, as the dialog's template asks.
    std::vector<std::string> entries;
    entries.reserve(citizens->size());
    char text[16];
    for (size_t i = 0; i < citizens->size(); ++i)
    {
        std::snprintf(text, sizeof(text), "%03d", int32_t(i));
        entries.emplace_back(text);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        m_List->AddItem(entry);
    return 0;
}

void CCitizenViewer::ShowProperties()
{
    const int32_t selection = m_List->GetSelection();
    const qkVector<simCitoyen*>* citizens = Citizens();
    if (selection < 0 || citizens == nullptr)
        return;
    // The entry's number is the citizen's position at the last refill.
    const size_t position = size_t(std::strtoul(m_List->GetItem(size_t(selection)).c_str(), nullptr, 10));
    if (position >= citizens->size() || (*citizens)[position] == nullptr)
        return;
    m_Grid.Clear();
    m_Merger.Clear();
    m_Shown = (*citizens)[position];
    m_Merger.AddIterator(m_Shown->GetPropertySet());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}
