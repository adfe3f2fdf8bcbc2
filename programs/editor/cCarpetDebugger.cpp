// cCarpetDebugger: the carpets' list, the type combo and the pick, destroy and retype commands of the debugger.
#include "cCarpetDebugger.h"

#include "genModuleEvent.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopWindow.h"
#include "qkEnum.h"
#include "scaCarpet.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

// Event 6 of the input bindings: the left button pressed.
constexpr int32_t s_LeftButtonDown = 6;

// Turns a serial into a surface carpet, or null. The lookup by serial may return a carpet that is
// not in the surface list, so the pointer must be found in that list before the static_cast down
// to scaCarpetSurface is valid. Serial 0 stands for no selection and is not looked up.
scaCarpetSurface* SurfaceOf(scaCarpetManager& manager, uint32_t serial)
{
    scaCarpet* carpet = serial != 0 ? manager.FindCarpetBySerial(serial) : nullptr;
    for (scaCarpet* surface : manager.GetSurfaceCarpets())
        if (surface == carpet)
            return static_cast<scaCarpetSurface*>(carpet);
    return nullptr;
}

} // namespace

// Builds the controls once and wires their handlers to the methods below. The list and the combo
// stay empty until OnActivate or Refresh fills them.
cCarpetDebugger::cCarpetDebugger() : CPaletteBase(s_TemplateId, "Carpet debugger", nullptr)
{
    pfDesktopWindow* window = GetWindow();
    window->Move(0, 0, 335, 499);
    // A dialog's window is a frame of its own: its close box lets the carpet go and hides it.
    if (auto* frame = dynamic_cast<pfDesktopFrame*>(window))
        frame->SetCloseHandler([this](pfDesktopFrame&) { OnClose(); });
    m_List = new pfDesktopListBox(window, int32_t(s_ListId), false);
    m_List->Move(7, 7, 320, 380);
    m_List->SetSelectionHandler([this](pfDesktopListBox&) { OnSelectCarpet(); });
    auto* label = new pfDesktopLabel(window, -1);
    label->SetText("Carpet type");
    label->Move(7, 397, 80, 16);
    m_Type = new pfDesktopComboBox(window, int32_t(s_TypeId), false);
    m_Type->Move(90, 394, 237, 200);
    m_Type->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { OnChangeType(); });
    m_Pick = new pfDesktopPushButton(window, int32_t(s_PickId));
    m_Pick->SetText("Pick carpet");
    m_Pick->Move(7, 430, 100, 23);
    m_Pick->SetClickHandler([this](pfDesktopPushButton&) { OnPick(); });
    m_Destroy = new pfDesktopPushButton(window, int32_t(s_DestroyId));
    m_Destroy->SetText("Destroy");
    m_Destroy->Move(227, 430, 100, 23);
    m_Destroy->SetClickHandler([this](pfDesktopPushButton&) { OnDestroy(); });
}

std::vector<std::string> cCarpetDebugger::GetTypeNames()
{
    std::vector<std::string> names;
    // The null pointer carries only the enum's type, which selects the descriptor; there is no
    // carpet value behind it.
    const qkEnum* types = qkGetEnumDescriptor(static_cast<const E_SCA_Carpet*>(nullptr));
    if (types == nullptr)
        return names;
    for (auto it = types->ValuesBegin(); it != types->ValuesEnd(); ++it)
    {
        const char* name = it->second.c_str();
        // These entries are left out whatever their letter case. A carpet of such a type therefore
        // finds no row in Update, and the combo shows no selection for it.
        if (strcasecmp(name, "UseCulture") == 0 || strcasecmp(name, "None") == 0 || strcasecmp(name, "Last") == 0)
            continue;
        names.push_back(name);
    }
    // The combo is sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Looks the carpet up again from m_Selected at each call. Only the serial is kept between calls,
// so a carpet removed elsewhere gives null here instead of a stale pointer.
scaCarpetSurface* cCarpetDebugger::GetSelectedCarpet() const
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    return manager != nullptr ? SurfaceOf(*manager, m_Selected) : nullptr;
}

int32_t cCarpetDebugger::OnActivate()
{
    if (scaCarpetManager::Get() == nullptr)
        return 0;
    // Both fills come before Update, which searches the combo's rows for the selected carpet's
    // type name.
    FillList();
    FillTypes();
    Update();
    return 0;
}

// The row's text is the only link from a row back to its carpet: OnSelectCarpet parses it and
// Reselect compares it. It must stay the plain decimal serial.
void cCarpetDebugger::FillList()
{
    m_List->ResetContent();
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        for (const scaCarpet* carpet : manager->GetSurfaceCarpets())
            m_List->AddString(std::to_string(carpet->GetSerial()));
}

void cCarpetDebugger::FillTypes()
{
    m_Type->Clear();
    for (const std::string& name : GetTypeNames())
        m_Type->AddItem(name);
}

// Brings the highlight, the Destroy button and the type combo in line with m_Selected. It does not
// touch the list's selection, which is the work of Reselect.
void cCarpetDebugger::Update()
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    if (manager == nullptr)
        return;
    // All highlights go first, so the carpet selected before loses its mark even when nothing is
    // selected now.
    manager->ClearHighlights();
    scaCarpetSurface* carpet = SurfaceOf(*manager, m_Selected);
    m_Destroy->Enable(carpet != nullptr);
    m_Type->Enable(carpet != nullptr);
    if (carpet == nullptr)
        return;
    const qkEnum* types = qkGetEnumDescriptor(static_cast<const E_SCA_Carpet*>(nullptr));
    const qkString* name = types != nullptr ? types->GetName(uint32_t(carpet->GetType())) : nullptr;
    // Stays -1, no row, when the type has no name or its name is not among those offered.
    int32_t row = -1;
    for (size_t i = 0; name != nullptr && i < m_Type->GetItemCount(); ++i)
        if (m_Type->GetItem(i) == name->c_str())
            row = int32_t(i);
    m_Type->SetSelection(row);
    carpet->SetHighlight(true);
}

// Puts the list's selection back after a refill. A carpet that still lives is found by its serial,
// whatever row it has now; otherwise the row remembered by OnDestroy chooses a neighbour.
void cCarpetDebugger::Reselect()
{
    if (scaCarpetSurface* carpet = GetSelectedCarpet())
    {
        const std::string handle = std::to_string(carpet->GetSerial());
        for (size_t i = 0; i < m_List->GetCount(); ++i)
            if (m_List->GetString(i) == handle)
                m_List->SetSelection(int32_t(i));
        return;
    }
    if (m_RememberedRow < 0 || m_List->GetCount() == 0)
        return;
    // The row is clamped to the shorter list: after destroying row 4 of five, four rows remain and
    // min(4, 3) selects row 3. Destroying row 1 selects row 1 again, now holding the carpet that
    // followed.
    m_List->SetSelection(std::min(m_RememberedRow, int32_t(m_List->GetCount()) - 1));
    // Called directly so that m_Selected and the highlight follow the row just set.
    OnSelectCarpet();
}

void cCarpetDebugger::OnSelectCarpet()
{
    const int32_t row = m_List->GetSelection();
    // A negative row means no selection and gives serial 0, which SurfaceOf turns into null.
    m_Selected = row >= 0 ? uint32_t(std::strtoul(m_List->GetString(size_t(row)).c_str(), nullptr, 10)) : 0;
    Update();
}

void cCarpetDebugger::OnPick()
{
    genModuleEvent* bindings = genModuleEvent::Get();
    if (bindings == nullptr)
        return;
    // The defaults come first, so the pick is added to them and not to whatever bindings another
    // tool left. The picked carpet comes back later through the manager's clicked carpet, which
    // Refresh collects.
    bindings->RestoreDefaultBindings();
    bindings->BindAction("Ed_OnMouseClickCarpet", s_LeftButtonDown, 0);
}

void cCarpetDebugger::OnChangeType()
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    scaCarpetSurface* carpet = manager != nullptr ? SurfaceOf(*manager, m_Selected) : nullptr;
    const int32_t choice = m_Type->GetSelection();
    if (carpet == nullptr || choice < 0)
        return;
    const int32_t type = scaCarpetManager::ParseCarpetType(m_Type->GetItem(size_t(choice)).c_str());
    // Choosing the type the carpet already has must not rebuild it, as that would give it a new
    // serial for nothing.
    if (type == carpet->GetType())
        return;
    // A copy, taken before the removal, so the description outlives the carpet it came from.
    scaCarpetDesc desc = carpet->GetDesc();
    desc.m_Type = type;
    manager->RemoveSurfaceCarpet(carpet);
    // The new carpet has its own serial; storing it lets the next Refresh find and select the
    // replacement instead of falling back to a remembered row.
    m_Selected = manager->AddSurfaceCarpet(desc)->GetSerial();
}

void cCarpetDebugger::OnDestroy()
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    scaCarpetSurface* carpet = manager != nullptr ? SurfaceOf(*manager, m_Selected) : nullptr;
    if (carpet == nullptr)
        return;
    // Must be read before the list is refilled, since Reselect needs the row the destroyed carpet
    // had.
    m_RememberedRow = m_List->GetSelection();
    manager->RemoveSurfaceCarpet(carpet);
    // The list and the buttons are not updated here; Refresh does that once the manager reports
    // the change, and serial 0 sends Reselect to the remembered row.
    m_Selected = 0;
}

void cCarpetDebugger::OnClose()
{
    m_Selected = 0;
    if (scaCarpetManager* manager = scaCarpetManager::Get())
    {
        manager->ClearHighlights();
        // Drops a pick not yet collected, which the next Refresh would otherwise turn into a
        // selection.
        manager->ClearClickedCarpet();
    }
    ShowWindow(false);
}

void cCarpetDebugger::Refresh()
{
    scaCarpetManager* manager = scaCarpetManager::Get();
    if (manager == nullptr)
        return;
    if (manager->HaveCarpetsChanged())
    {
        // Cleared before the refill, so the same change is not handled again on the next pass.
        manager->ClearCarpetsChanged();
        FillList();
        FillTypes();
        // Update needs the refilled combo, and Reselect the refilled list. When Reselect falls
        // back to a neighbouring row, it runs Update again through OnSelectCarpet.
        Update();
        Reselect();
    }
    if (scaCarpetSurface* picked = manager->GetClickedCarpet())
    {
        // The serial is taken before the manager forgets the clicked carpet. Reselect then only
        // moves the list's row, so Update must follow to set the highlight and the combo.
        m_Selected = picked->GetSerial();
        manager->ClearClickedCarpet();
        Reselect();
        Update();
    }
}
