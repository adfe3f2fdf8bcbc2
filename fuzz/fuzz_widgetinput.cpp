// Fuzz target of the widget manager's input: the input builds a tree of up to 64 widgets whose callbacks and
// events delete, replace or hide widgets (themselves, their parents, others), then plays mouse moves, buttons,
// double clicks, the wheel, keys, characters, focus changes, screen sizes and frames (Process and Render) on
// it. Every frame the manager's promises are checked: the hovered widget and the chains are live widgets of the
// tree, and every registered id finds its widget.
#include "FuzzHarness.h"
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The input, read byte by byte; past its end every read gives 0.
struct Reader
{
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    bool AtEnd() const { return m_At >= m_Size; }
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
};

// What a widget's callbacks do, chosen by the input (kept in its user id).
enum Action : intptr_t
{
    Action_None = 0,
    Action_DeleteSelf,
    Action_DeleteParent,
    Action_Replace,
    Action_Hide,
    Action_Disable,
    Action_Focus,
    Action_Count,
};

void Act(qoWidget* widget)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || widget == nullptr)
        return;
    switch (widget->GetUserId() % Action_Count)
    {
    case Action_DeleteSelf:
        manager->DeleteWidget(widget);
        break;
    case Action_DeleteParent:
        manager->DeleteWidget(widget->GetParent());
        break;
    case Action_Replace: {
        qoWidget* fresh = qkNEW(0, qoWidget);
        fresh->SetName(widget->GetName());
        manager->AddWidget(fresh);
        fresh->SetVisibleAndEnable(true);
        fresh->SetPositionAndUpdate(widget->GetX(), widget->GetY());
        fresh->SetSizeAndUpdate(widget->GetWidth(), widget->GetHeight());
        manager->ReplaceWidget(widget, fresh);
        break;
    }
    case Action_Hide:
        widget->SetVisible(false);
        break;
    case Action_Disable:
        widget->SetEnable(false);
        break;
    case Action_Focus:
        widget->SetFocus(!widget->IsEditMode());
        break;
    default:
        break;
    }
}

void Attach(qoWidget* widget, uint8_t which)
{
    qoWidgetCallbacks* table = widget->CreateCallbackTable();
    if (which & 1)
        table->m_OnButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
            Act(w);
            return (w->GetUserId() & 8) != 0;
        };
    if (which & 2)
        table->m_OnButtonUp = [](qoWidget* w, int32_t, const qoMouseState*) {
            Act(w);
            return false;
        };
    if (which & 4)
        table->m_OnHighlight = [](qoWidget* w, bool) { Act(w); };
    if (which & 8)
        table->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t, intptr_t, intptr_t, intptr_t) {
            if (kind >= 10)
                Act(w);
        };
    if (which & 16)
        table->m_OnMouseMove = [](qoWidget* w, const qoMouseState*) { Act(w); };
    if (which & 32)
        table->m_OnFocus = [](qoWidget* w, bool) { Act(w); };
    // Events: one native function for the mouse and key events of the input's choice.
    const int32_t event = (which >> 6) == 0   ? qoEVENT_MOUSEENTER
                          : (which >> 6) == 1 ? qoEVENT_UPDATE
                                              : qoEVENT_LBUTTONDOWN;
    widget->SetEventFunction(event, [](qoWidget* w, const qoWidgetEventMessage&) { Act(w); });
    widget->SetEventFunction(qoEVENT_KEYDOWN, [](qoWidget* w, const qoWidgetEventMessage&) { Act(w); });
}

// The promises that hold after every step: every widget the manager points at is registered or the root.
void Check(const qoWidgetManager& manager)
{
    auto live = [&manager](const qoWidget* widget) {
        return widget == nullptr || (widget->GetId() != -1 && manager.GetWidgetById(widget->GetId()) == widget);
    };
    FUZZ_REQUIRE(manager.GetRoot() != nullptr);
    FUZZ_REQUIRE(manager.GetWidgetById(manager.GetRootId()) == manager.GetRoot());
    FUZZ_REQUIRE(live(manager.GetHoveredWidget()));
    FUZZ_REQUIRE(live(manager.GetPreviousHoveredWidget()));
    FUZZ_REQUIRE(live(manager.GetDragRecord().m_Dragged));
    for (const qoWidget* widget = manager.GetRoot(); widget != nullptr; widget = widget->GetHighlightedChild())
        FUZZ_REQUIRE(live(widget));
    for (const qoWidget* widget = manager.GetRoot(); widget != nullptr; widget = widget->GetFocusedChild())
        FUZZ_REQUIRE(live(widget));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    FuzzSilenceReports();
    Reader in{data, size};
    qoWidgetManager manager;
    std::vector<qoWidget*> made{manager.GetRoot()};

    const int count = 1 + in.Byte() % 64;
    for (int i = 0; i < count; ++i)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        const char name[2] = {char('A' + in.Byte() % 8), 0};
        widget->SetName(name);
        qoWidget* parent = made[in.Byte() % made.size()];
        const uint8_t flags = in.Byte();
        widget->SetFlag(qoWidget::Flag_Visible, (flags & 1) == 0);
        widget->SetFlag(qoWidget::Flag_Enabled, (flags & 2) == 0);
        widget->SetFlag(qoWidget::Flag_Draggable, (flags & 4) != 0);
        widget->SetFlag(qoWidget::Flag_Movable, (flags & 8) != 0);
        widget->SetFlag(qoWidget::Flag_AlignRight, (flags & 16) != 0);
        widget->SetFlag(qoWidget::Flag_AlignBottom, (flags & 32) != 0);
        if (flags & 64)
            widget->SetTypeId(qoWidget::Type_Edit);
        if (flags & 128)
            widget->SetTypeId(qoWidget::Type_Animation);
        widget->SetPositionAndUpdate(float(in.Byte()) * 4.0f, float(in.Byte()) * 3.0f);
        widget->SetSizeAndUpdate(float(in.Byte()) * 2.0f, float(in.Byte()) * 2.0f);
        widget->SetUserId(in.Byte());
        widget->SetHint(in.Byte() & 1 ? u"hint" : u"");
        manager.AddWidget(widget, parent);
        widget->SetZPriority(widget->GetZPriority() - float(in.Byte() % 4) * 0.01f + (in.Byte() == 255 ? 1.0f : 0.0f));
        Attach(widget, in.Byte());
        made.push_back(widget);
    }
    manager.SetHintMeasure([](const qkUniString& text, float& width, float& height) {
        width = 7.0f * float(text.GetLength());
        height = 12.0f;
        return true;
    });
    // From here the widgets may be destroyed at any Process: they are reached only through the manager.
    made.clear();

    for (int steps = 0; !in.AtEnd() && steps < 512; ++steps)
    {
        const uint8_t op = in.Byte();
        const uint8_t a = in.Byte();
        const uint8_t b = in.Byte();
        switch (op % 14)
        {
        case 0:
            manager.OnMouseMove(int32_t(a) * 4 - 8, int32_t(b) * 3 - 8);
            break;
        case 1:
            manager.OnButtonDown(a % 4);
            break;
        case 2:
            manager.OnButtonUp(a % 4);
            break;
        case 3:
            manager.OnDoubleClick(a % 4);
            break;
        case 4:
            manager.OnMouseWheel(int32_t(int8_t(a)) * 120);
            break;
        case 5:
            manager.OnKeyDown(a | (b << 8));
            break;
        case 6:
            manager.OnKeyUp(a | (b << 8));
            break;
        case 7:
            manager.OnChar(uint16_t(a | (b << 8)));
            break;
        case 8:
        case 9:
            manager.Process();
            break;
        case 10:
            manager.Render();
            break;
        case 11:
            manager.SetScreenSize(float(a) * 8.0f, float(b) * 6.0f, (a & 1) != 0);
            break;
        case 12:
            manager.ReleaseButton(a % 4);
            break;
        case 13: {
            const char name[2] = {char('A' + a % 8), 0};
            if (qoWidget* widget = manager.FindWidget(name))
            {
                if (b & 1)
                    manager.DeleteWidget(widget);
                else
                    widget->SetVisibleAndEnable((b & 2) != 0);
            }
            break;
        }
        default:
            break;
        }
        Check(manager);
    }
    manager.Process();
    Check(manager);
    return 0;
}
