// CPaletteBase: a palette's panel in the toolbox or a dialog's own window, shown and hidden by the editor.
#include "CPaletteBase.h"

#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTreeCtrl.h"

// Whether a parent is given decides everything that differs between the two kinds: the window's
// class, whether it starts hidden here, and who deletes it.
CPaletteBase::CPaletteBase(uint32_t templateId, std::string caption, pfDesktopWindow* parent)
    : m_TemplateId(templateId), m_Caption(std::move(caption))
{
    if (parent != nullptr)
    {
        // A child dialog placed under the toolbox's combo; the toolbox deletes it.
        m_Window = new pfDesktopPanel(parent, int32_t(templateId));
    }
    else
    {
        m_Window = new pfDesktopFrame(nullptr, int32_t(templateId));
        m_Window->Show(false);
        // Set only for the parentless frame; a panel leaves the flag false, and deleting it here
        // as well as in the toolbox would free it twice.
        m_OwnsWindow = true;
    }
    m_Window->SetText(m_Caption);
}

CPaletteBase::~CPaletteBase()
{
    if (m_OwnsWindow)
        delete m_Window;
}

void CPaletteBase::ShowWindow(bool shown)
{
    m_Window->Show(shown);
}

bool CPaletteBase::IsWindowVisible() const
{
    // One hidden window anywhere up the chain is enough for false, so a shown panel in a closed
    // toolbox does not count as visible. A dialog has no parent, so its own state decides.
    for (const pfDesktopWindow* window = m_Window; window != nullptr; window = window->GetParent())
        if (!window->IsShown())
            return false;
    return true;
}

// The cast is unchecked and the result is dereferenced at once, so the id must belong to an
// existing control of exactly this type. The same holds for the six getters below.
pfDesktopEditBox& CPaletteBase::GetEdit(int32_t id) const
{
    return *static_cast<pfDesktopEditBox*>(GetWindow()->FindChild(id));
}

pfDesktopListBox& CPaletteBase::GetList(int32_t id) const
{
    return *static_cast<pfDesktopListBox*>(GetWindow()->FindChild(id));
}

pfDesktopTreeCtrl& CPaletteBase::GetTree(int32_t id) const
{
    return *static_cast<pfDesktopTreeCtrl*>(GetWindow()->FindChild(id));
}

pfDesktopComboBox& CPaletteBase::GetCombo(int32_t id) const
{
    return *static_cast<pfDesktopComboBox*>(GetWindow()->FindChild(id));
}

pfDesktopCheckBox& CPaletteBase::GetCheck(int32_t id) const
{
    return *static_cast<pfDesktopCheckBox*>(GetWindow()->FindChild(id));
}

pfDesktopPushButton& CPaletteBase::GetButton(int32_t id) const
{
    return *static_cast<pfDesktopPushButton*>(GetWindow()->FindChild(id));
}

pfDesktopLabel& CPaletteBase::GetLabel(int32_t id) const
{
    return *static_cast<pfDesktopLabel*>(GetWindow()->FindChild(id));
}
