// CEditorTestHooks: reading the control and mouse test settings, and acting on them after their world frames.
#include "CEditorTestHooks.h"

#include "CMainFrame.h"
#include "CPaletteBase.h"
#include "CToolPalette.h"
#include "fwkFrameWnd.h"
#include "genModuleChrono.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTreeCtrl.h"
#include "pfHeadless.h"
#include "qkClock.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// The entries of a setting, split at ';'.
std::vector<std::string> Entries(const char* setting)
{
    std::vector<std::string> entries;
    if (setting == nullptr)
        return entries;
    std::string text(setting);
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find(';', start);
        entries.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return entries;
}

// A whole decimal number of the text from at up to the next ',' (or the end); false for anything else.
bool Number(const std::string& text, size_t& at, long& value, bool last)
{
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    value = std::strtol(begin, &end, 10);
    if (end == begin || (*end != ',' && *end != 0) || (last && *end != 0))
        return false;
    at = size_t(end - text.c_str()) + (*end == ',' ? 1 : 0);
    return true;
}

// The descendant of that id, first found in order.
pfDesktopWindow* FindControl(pfDesktopWindow& window, int32_t id)
{
    for (size_t i = 0; i < window.GetChildCount(); ++i)
    {
        pfDesktopWindow* child = window.GetChild(i);
        if (child->GetId() == id)
            return child;
        if (pfDesktopWindow* found = FindControl(*child, id))
            return found;
    }
    return nullptr;
}

// The world frame's number times a fixed step.
class cFrameClock final : public qkClock
{
public:
    explicit cFrameClock(uint64_t step) : m_Step(step) {}
    uint64_t GetTime() override { return uint64_t(fwkFrameWnd::GetIdlePasses()) * m_Step; }

private:
    uint64_t m_Step;
};

} // namespace

bool CEditorTestHooks::UseFrameClock(const char* setting)
{
    if (setting == nullptr || *setting == 0)
        return false;
    char* end = nullptr;
    const long step = std::strtol(setting, &end, 10);
    genModuleChrono* chrono = genModuleChrono::Get();
    if (*end != 0 || step < 1 || step > 1000 || chrono == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_FRAME_MS is not a step of 1 to 1000 ms: %s", setting);
        return false;
    }
    chrono->SetClock(std::make_unique<cFrameClock>(uint64_t(step)));
    return true;
}

bool CEditorTestHooks::ReadControls(const char* setting)
{
    m_Controls.clear();
    if (setting == nullptr || *setting == 0)
        return true;
    for (const std::string& entry : Entries(setting))
    {
        size_t at = 0;
        long pass = 0;
        long templateId = 0;
        long control = 0;
        if (!Number(entry, at, pass, false) || !Number(entry, at, templateId, false) || pass < 0 || templateId <= 0 ||
            at == 0)
        {
            m_Controls.clear();
            break;
        }
        // The control, then the text after its comma, which may hold anything but ';'.
        const char* begin = entry.c_str() + at;
        char* end = nullptr;
        control = std::strtol(begin, &end, 10);
        if (end == begin || (*end != ',' && *end != 0))
        {
            m_Controls.clear();
            break;
        }
        m_Controls.push_back({uint32_t(pass), uint32_t(templateId), int32_t(control), *end == ',' ? end + 1 : ""});
    }
    if (!m_Controls.empty())
        return true;
    qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_CONTROL is not pass,template,control[,text];...: %s", setting);
    return false;
}

bool CEditorTestHooks::ReadSeed(const char* setting)
{
    m_Seeded = false;
    if (setting == nullptr || *setting == 0)
        return true;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(setting, &end, 10);
    if (end == setting || *end != 0 || *setting == '-' || seed > 0xFFFFFFFFul)
    {
        qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_SEED is not a whole number: %s", setting);
        return false;
    }
    m_Seeded = true;
    m_Seed = uint32_t(seed);
    return true;
}

bool CEditorTestHooks::ReadMouse(const char* setting)
{
    m_Mouse.clear();
    if (setting == nullptr || *setting == 0)
        return true;
    bool good = true;
    for (const std::string& entry : Entries(setting))
    {
        const size_t first = entry.find(',');
        const size_t second = first == std::string::npos ? first : entry.find(',', first + 1);
        long pass = 0;
        long x = 0;
        long y = 0;
        size_t at = 0;
        if (second == std::string::npos || !Number(entry, at, pass, false) || pass <= 0)
        {
            good = false;
            break;
        }
        const std::string kind = entry.substr(first + 1, second - first - 1);
        at = second + 1;
        if (!Number(entry, at, x, false) || !Number(entry, at, y, true) || x < 0 || y < 0 || x > 32767 || y > 32767)
        {
            good = false;
            break;
        }
        MouseKind mouse = MouseKind::Move;
        if (kind == "down")
            mouse = MouseKind::Down;
        else if (kind == "up")
            mouse = MouseKind::Up;
        else if (kind != "move")
        {
            good = false;
            break;
        }
        m_Mouse.push_back({uint32_t(pass), mouse, int32_t(x), int32_t(y)});
    }
    if (good)
        return true;
    m_Mouse.clear();
    qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_MOUSE is not pass,down|move|up,x,y;...: %s", setting);
    return false;
}

bool CEditorTestHooks::ActOn(CMainFrame& frame, uint32_t templateId, int32_t control, const std::string& text)
{
    for (size_t i = 0; i < CMainFrame::MEMBER_COUNT; ++i)
    {
        const auto member = CMainFrame::Member(i);
        CPaletteBase* palette = frame.GetMember(member);
        if (palette == nullptr || palette->GetTemplateId() != templateId || palette->GetWindow() == nullptr)
            continue;
        CToolPalette* toolbox = frame.GetToolbox();
        const bool inToolbox = member < CMainFrame::PALETTE_COUNT && member != CMainFrame::GAME_FRONTIERS;
        // Shown as a person shows it, unless it is the one shown already.
        if (inToolbox && toolbox != nullptr)
        {
            toolbox->GetWindow().Show(true);
            if (toolbox->GetComboBox().GetSelection() != int32_t(i) || !palette->IsWindowVisible())
                toolbox->GetComboBox().Choose(int32_t(i));
        }
        else if (!palette->IsWindowVisible())
        {
            palette->ShowWindow(true);
            palette->OnActivate();
        }
        return ActOnControl(*palette->GetWindow(), control, text);
    }
    return false;
}

uint32_t CEditorTestHooks::RunBeforeFrames(uint32_t templateId, pfDesktopWindow& window) const
{
    uint32_t acted = 0;
    for (const Control& control : m_Controls)
        if (control.m_Pass == 0 && control.m_Template == templateId)
        {
            if (ActOnControl(window, control.m_Control, control.m_Text))
                ++acted;
            else
                qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_CONTROL: no control %d of template %u",
                         control.m_Control, control.m_Template);
        }
    return acted;
}

bool CEditorTestHooks::ActOnControl(pfDesktopWindow& root, int32_t control, const std::string& text)
{
    pfDesktopWindow* window = FindControl(root, control);
    if (auto* button = dynamic_cast<pfDesktopPushButton*>(window))
        return button->Click();
    if (auto* box = dynamic_cast<pfDesktopCheckBox*>(window))
    {
        box->Click();
        return true;
    }
    if (auto* edit = dynamic_cast<pfDesktopEditBox*>(window))
    {
        edit->Type(text);
        return true;
    }
    if (auto* combo = dynamic_cast<pfDesktopComboBox*>(window))
    {
        combo->Choose(int32_t(std::strtol(text.c_str(), nullptr, 10)));
        return true;
    }
    if (auto* list = dynamic_cast<pfDesktopListBox*>(window))
    {
        list->Choose({int32_t(std::strtol(text.c_str(), nullptr, 10))});
        return true;
    }
    if (auto* tree = dynamic_cast<pfDesktopTreeCtrl*>(window))
    {
        // A tree's item named by its whole text, without regard to case (the first added); a text ending in "!" is
        // double-clicked once chosen.
        const bool twice = !text.empty() && text.back() == '!';
        const std::string name = twice ? text.substr(0, text.size() - 1) : text;
        pfDesktopTreeCtrl::Item item = pfDesktopTreeCtrl::ROOT;
        for (pfDesktopTreeCtrl::Item i = 1; i <= tree->GetCount() && item == pfDesktopTreeCtrl::ROOT; ++i)
            if (strcasecmp(tree->GetItemText(i).c_str(), name.c_str()) == 0)
                item = i;
        if (item == pfDesktopTreeCtrl::ROOT)
            return false;
        tree->Choose({item});
        if (twice)
            tree->DoubleClick(item);
        return true;
    }
    return false;
}

void CEditorTestHooks::Run(uint32_t pass, CMainFrame* frame, pfWindowHandle_* renderWindow) const
{
    if (m_Seeded && pass != 0)
        for (const Control& control : m_Controls)
            if (control.m_Pass == pass)
            {
                qkGetRandom().Seed(m_Seed);
                break;
            }
    for (const Control& control : m_Controls)
        if (control.m_Pass == pass && pass != 0 && frame != nullptr &&
            !ActOn(*frame, control.m_Template, control.m_Control, control.m_Text))
            qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_CONTROL: no control %d of template %u",
                     control.m_Control, control.m_Template);
    if (renderWindow == nullptr)
        return;
    for (const Mouse& mouse : m_Mouse)
    {
        // A person's pointer is over a place before it presses or lets go there. The overlay finds the widget
        // under the pointer once a world frame, so a move after a jump reaches the widget there only from the
        // next frame on; and the tools lay their marks out at the start of a frame, from the moves before it.
        // The pointer moves there two world frames before the press and again one frame before.
        if (mouse.m_Kind != MouseKind::Move && mouse.m_Pass > pass && mouse.m_Pass <= pass + s_PointerLead)
            pfInjectMouseMove(renderWindow, mouse.m_X, mouse.m_Y);
        if (mouse.m_Pass != pass)
            continue;
        // The pointer goes there first, so that a press or a release happens at its place.
        pfInjectMouseMove(renderWindow, mouse.m_X, mouse.m_Y);
        if (mouse.m_Kind != MouseKind::Move)
            pfInjectMouseButton(renderWindow, 0, mouse.m_Kind == MouseKind::Down);
    }
}
