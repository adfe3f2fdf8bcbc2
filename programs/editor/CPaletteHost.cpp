// CPaletteHost: adding palettes to the toolbox and switching between them.
#include "CPaletteHost.h"

#include "CPaletteBase.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopTreeCtrl.h"

namespace {

CPaletteHost* s_Host = nullptr;

} // namespace

CPaletteHost::CPaletteHost()
{
    s_Host = this;
    m_TreeImages.LoadStrip(s_TreeImagesFile, 0x00FFFFFFu);
}

void CPaletteHost::GiveTreeImages(pfDesktopTreeCtrl& tree)
{
    if (s_Host != nullptr)
        tree.SetImageList(s_Host->GetTreeImages());
}

CPaletteHost::~CPaletteHost()
{
    // Only the registered host clears the pointer, so the end of an earlier host does not
    // unregister a later one.
    if (s_Host == this)
        s_Host = nullptr;
}

CPaletteHost* CPaletteHost::Get()
{
    return s_Host;
}

int32_t CPaletteHost::AddPalette(const std::string& caption, CPaletteBase* palette)
{
    // Without a combo the caption is dropped but the palette still gets its index, so the combo
    // has to be set before the first palette for both lists to stay in step.
    if (m_Combo != nullptr)
        m_Combo->AddItem(caption);
    m_Palettes.push_back(palette);
    palette->ShowWindow(false);
    return int32_t(m_Palettes.size()) - 1;
}

int32_t CPaletteHost::SelectPalette(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Palettes.size())
        return -1;
    // Choosing the current palette again also runs the whole cycle: hide, deactivate, show,
    // activate.
    if (m_Current >= 0)
    {
        CPaletteBase* current = m_Palettes[size_t(m_Current)];
        current->ShowWindow(false);
        current->OnDeactivate();
    }
    CPaletteBase* chosen = m_Palettes[size_t(index)];
    chosen->ShowWindow(true);
    const int32_t result = chosen->OnActivate();
    // Set last, so GetCurrent still gives the previous index while OnActivate runs.
    m_Current = index;
    return result;
}

void CPaletteHost::DeactivateCurrent()
{
    if (m_Current >= 0)
        m_Palettes[size_t(m_Current)]->OnDeactivate();
}
