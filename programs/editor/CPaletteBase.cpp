// CPaletteBase: a palette's panel in the toolbox or a dialog's own window, shown and hidden by the editor.
#include "CPaletteBase.h"

#include "pfDesktopFrame.h"
#include "pfDesktopPanel.h"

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
    for (const pfDesktopWindow* window = m_Window; window != nullptr; window = window->GetParent())
        if (!window->IsShown())
            return false;
    return true;
}
