// cForestPalette: the forest brushes' list, the eraser and the size track bar, on the terrain's brush module.
#include "cForestPalette.h"

#include "gmoTerrainBrushStarters.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListView.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"

#include <string>

// Starts terrain brushes from a list or an eraser button and sets the size of the brush in use.
// Both ways of choosing go through StartBrush, which starts the brush and then lets the track bar
// follow it. In the other direction, releasing the track bar writes a size into the current brush.
// The brush module is fetched anew for each operation, and without it the list is empty and the
// size stays untouched.
cForestPalette::cForestPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Forest Palette", parent)
{
    pfDesktopWindow* window = GetWindow();
    if (parent == nullptr)
        window->Move(0, 0, 290, 640);
    auto* title = new pfDesktopLabel(window, -1);
    title->SetText("Forest Palette");
    title->Move(8, 6, 260, 18);
    auto* kind = new pfDesktopLabel(window, -1);
    kind->SetText("Forest Type");
    kind->Move(8, 32, 260, 18);
    m_List = new pfDesktopComboBox(window, ID_KIND);
    m_List->Move(8, 52, 270, 24);
    m_List->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
        // A negative selection means no row is chosen and starts nothing.
        if (selection >= 0)
            StartBrush(s_FirstBrush + selection);
    });
    m_List->SetFocusHandler([this](pfDesktopWindow&, bool gained) {
        if (gained)
            OnListFocus();
    });
    m_Eraser = new pfDesktopPushButton(window, ID_ERASER);
    m_Eraser->SetText("Eraser");
    m_Eraser->Move(8, 84, 100, 24);
    m_Eraser->SetClickHandler([this](pfDesktopPushButton&) { StartBrush(s_EraserBrush); });
    auto* size = new pfDesktopLabel(window, -1);
    size->SetText("Forest Brush Size");
    size->Move(8, 118, 260, 18);
    m_Size = new pfDesktopTrackBar(window, ID_SIZE);
    m_Size->Move(8, 138, 270, 30);
    m_Size->SetReleaseHandler([](pfDesktopTrackBar& bar, int32_t position) {
        tcBrushModule* brushes = Brushes();
        // The size belongs to the current brush, so the bar must not resize one of another kind.
        // The maximum is the divisor below and has to be positive.
        if (!HasForestBrush(brushes) || bar.GetMaximum() <= 0)
            return;
        // Scales the bar to the brush's range: with a maximum of 100 and a MAX_SIZE of 4096,
        // position 25 gives size 1024.
        brushes->SetSize(float(position) * tcBrush::MAX_SIZE / float(bar.GetMaximum()));
    });
    m_Tree = new pfDesktopListView(window, ID_TREE);
    m_Tree->Move(8, 176, 270, 300);
}

tcBrushModule* cForestPalette::Brushes()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetBrushModule() : nullptr;
}

// True also guarantees that the module and its current brush exist, which RefreshTrackBar relies
// on when it reads the size without further tests. The eraser's kind counts, so the bar sizes it
// too.
bool cForestPalette::HasForestBrush(const tcBrushModule* brushes)
{
    const tcBrush* current = brushes != nullptr ? brushes->GetCurrentBrush() : nullptr;
    return current != nullptr &&
           (current->GetKind() == tcBrush::KIND_FOREST || current->GetKind() == tcBrush::KIND_CLEAR_FOREST);
}

int32_t cForestPalette::OnActivate()
{
    m_Tree->Show(false);
    m_Tree->Enable(false);
    FillList();
    return 0;
}

void cForestPalette::FillList()
{
    // Cleared before the module is tested, so no old names remain when there is none.
    m_List->Clear();
    const tcBrushModule* brushes = Brushes();
    if (brushes == nullptr)
        return;
    for (int32_t id = s_FirstBrush; id <= s_LastBrush; ++id)
        if (const tcBrush* brush = brushes->GetBrush(id))
            m_List->AddItem(brush->GetName().c_str());
}

// Catches brushes that appeared or were renamed after OnActivate. Only the first entry's text is
// compared, and a list that still matches is left alone, since FillList begins by clearing it.
void cForestPalette::OnListFocus()
{
    const tcBrushModule* brushes = Brushes();
    const tcBrush* first = brushes != nullptr ? brushes->GetBrush(s_FirstBrush) : nullptr;
    if (m_List->GetItemCount() == 0 || first == nullptr || m_List->GetItem(0) != first->GetName().c_str())
        FillList();
}

void cForestPalette::StartBrush(int32_t id)
{
    gmoStartTerrainBrush(id);
    // Must follow the start, because it reads the size from the brush that is then current.
    RefreshTrackBar();
}

void cForestPalette::RefreshTrackBar()
{
    tcBrushModule* brushes = Brushes();
    if (!HasForestBrush(brushes))
    {
        m_Size->SetPosition(0);
        m_Size->Enable(false);
        return;
    }
    m_Size->Enable(true);
    // The reverse of the release handler's scaling, with the fraction cut off: size 1000 of 4096
    // on a bar of 100 gives 24.4 and shows at 24.
    m_Size->SetPosition(
        int32_t(float(m_Size->GetMaximum()) * brushes->GetCurrentBrush()->GetSize() / tcBrush::MAX_SIZE));
}
