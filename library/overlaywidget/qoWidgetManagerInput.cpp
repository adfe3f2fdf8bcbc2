// qoWidgetManager: the frame's mouse and keyboard input, the drag record, the drawing and the hint box.
#include "qoWidgetManager.h"

#include "P2f.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qoGraphicCtrl.h"
#include "qoRect.h"
#include "qoResizableObject.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"

namespace {

// Key codes keep the key's low 16 bits under 16 set ones, so that no key code is a character.
int32_t KeyCode(int32_t key)
{
    // Key 13 becomes 0xFFFF000D, which is -65523 as an int32_t, while a character from OnChar lies
    // between 0 and 65535. Both travel through State_KeyDown, and the value alone tells them
    // apart.
    return static_cast<int32_t>((static_cast<uint32_t>(key) & 0xFFFFu) | 0xFFFF0000u);
}

// The down event of a logical button, or -1.
int32_t DownEvent(int32_t logical)
{
    switch (logical)
    {
    case 0:
        return qoEVENT_LBUTTONDOWN;
    case 1:
        return qoEVENT_RBUTTONDOWN;
    case 2:
        return qoEVENT_MBUTTONDOWN;
    default:
        return -1;
    }
}

} // namespace

// A character goes straight to the tree and fires no event, unlike a key press. The address of
// m_Mouse is passed as an integer, so the receiver has to cast it back.
void qoWidgetManager::OnChar(uint16_t character)
{
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->SetState(qoWidget::State_KeyDown, character, reinterpret_cast<intptr_t>(&m_Mouse));
}

void qoWidgetManager::OnKeyDown(int32_t key)
{
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    const int32_t code = KeyCode(key);
    FireEvent(qoEVENT_KEYDOWN, code);
    // The root is tested again because FireEvent comes in between; a tree that has gone by then is
    // not touched.
    if (m_Root != nullptr)
        m_Root->SetState(qoWidget::State_KeyDown, code, reinterpret_cast<intptr_t>(&m_Mouse));
}

void qoWidgetManager::OnKeyUp(int32_t key)
{
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    const int32_t code = KeyCode(key);
    FireEvent(qoEVENT_KEYUP, code);
    if (m_Root != nullptr)
        m_Root->SetState(qoWidget::State_KeyUp, code, reinterpret_cast<intptr_t>(&m_Mouse));
}

// The position is recorded before the suppression test, so the first move after a suppressed spell
// gives a normal step and not one large jump.
void qoWidgetManager::OnMouseMove(int32_t x, int32_t y)
{
    // The position (-1, -1) stands for no position yet, and the first move then gives no step.
    // After that, a move from (100, 50) to (104, 47) gives a step of 4 and -3.
    if (m_Mouse.m_X == -1 && m_Mouse.m_Y == -1)
    {
        m_Mouse.m_DeltaX = 0;
        m_Mouse.m_DeltaY = 0;
        m_Mouse.m_Wheel = 0;
    }
    else
    {
        m_Mouse.m_DeltaX = x - m_Mouse.m_X;
        m_Mouse.m_DeltaY = y - m_Mouse.m_Y;
    }
    m_Mouse.m_X = x;
    m_Mouse.m_Y = y;
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    // The drag record: a left press moving over a draggable widget starts a drag, which the drag callback
    // may refuse; it is told of every move while dragging.
    if (m_Mouse.m_Down[0] != 0 && ((m_Drag.m_State == Drag_None && m_Hovered != nullptr && m_Hovered->IsDraggable()) ||
                                   m_Drag.m_Dragged != nullptr))
    {
        // The move that starts a drag calls the callback twice: first with Drag_Started, where its
        // result decides, then with Drag_Dragging as the first report. Later moves only report,
        // and that result is ignored. Without a callback the drag is accepted at once.
        if (m_Drag.m_State != Drag_Dragging)
        {
            m_Drag.m_State = Drag_Started;
            m_Drag.m_Dragged = m_Drag.m_Origin = m_Hovered;
            if (m_DragCallback == nullptr || m_DragCallback())
                m_Drag.m_State = Drag_Dragging;
        }
        if (m_DragCallback != nullptr && m_Drag.m_State == Drag_Dragging)
            m_DragCallback();
    }
    FireEvent(qoEVENT_MOUSEMOVE, 0);
    if (m_Root != nullptr)
        m_Root->OnMouseMove(m_Mouse);
}

// The wheel travels through the tree's OnMouseMove with a step of zero. m_Wheel is cleared
// afterwards, or the next real move would scroll again.
void qoWidgetManager::OnMouseWheel(int32_t delta)
{
    m_Mouse.m_DeltaX = 0;
    m_Mouse.m_DeltaY = 0;
    m_Mouse.m_Wheel = static_cast<int16_t>(delta);
    if (m_Root != nullptr && !m_EventsSuppressed)
    {
        FireEvent(qoEVENT_MOUSEWHEEL, 0);
        if (m_Root != nullptr)
            m_Root->OnMouseMove(m_Mouse);
    }
    m_Mouse.m_Wheel = 0;
}

// The button must be 0 to 7, the slots of the mouse record. The record is updated even while
// events are suppressed, so a held button stays known.
void qoWidgetManager::OnButtonDown(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 1;
    m_Mouse.m_DoubleClick[button] = 0;
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    // The mouse record and the event's argument keep the button as it came in, while the choice of
    // event and the call into the tree use the logical one. Logical buttons from 3 up have no
    // event but still reach the tree.
    const int32_t logical = LogicalButton(button);
    if (const int32_t event = DownEvent(logical); event >= 0)
        FireEvent(event, button);
    if (m_Root != nullptr)
        m_Root->OnMouseButtonDown(logical, m_Mouse);
}

void qoWidgetManager::OnDoubleClick(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 1;
    m_Mouse.m_DoubleClick[button] = 1;
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    const int32_t logical = LogicalButton(button);
    // The test also guards the double-click event: logical button 3 would otherwise give number 9,
    // past the three double-click events.
    if (const int32_t event = DownEvent(logical); event >= 0)
    {
        FireEvent(event, button);
        // The double-click events follow the down events in the same order (6, 7, 8 after 0, 2, 4).
        FireEvent(qoEVENT_LBUTTONDBLCLK + logical, button);
    }
    if (m_Root != nullptr)
        m_Root->OnMouseButtonDown(logical, m_Mouse);
}

void qoWidgetManager::OnButtonUp(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 0;
    m_Mouse.m_DoubleClick[button] = 0;
    if (m_Root == nullptr || m_EventsSuppressed)
        return;
    // The drop comes before the button-up event. The callback can read the target in the record
    // while the state is Drag_Dropping; the record is then reset, so handlers of the up event find
    // no drag.
    if (m_Mouse.m_Down[0] == 0 && m_Drag.m_State == Drag_Dragging && m_Hovered != nullptr)
    {
        m_Drag.m_State = Drag_Dropping;
        m_Drag.m_Target = m_Hovered;
        if (m_DragCallback != nullptr)
            m_DragCallback();
        m_Drag = DragRecord();
    }
    const int32_t logical = LogicalButton(button);
    // Each up event is numbered one above its down event: 0, 2 and 4 give 1, 3 and 5.
    if (const int32_t event = DownEvent(logical); event >= 0)
        FireEvent(event + 1, button);
    if (m_Root != nullptr)
        m_Root->OnMouseButtonUp(logical, m_Mouse);
}

// Differs from OnButtonUp in that it fires no event and leaves the drag record alone; only the
// mouse record and the tree learn of the release.
void qoWidgetManager::ReleaseButton(int32_t button)
{
    if (button < 0 || button >= 8)
        return;
    m_Mouse.m_Down[button] = 0;
    m_Mouse.m_DoubleClick[button] = 0;
    if (m_Root != nullptr && !m_EventsSuppressed)
        m_Root->OnMouseButtonUp(LogicalButton(button), m_Mouse);
}

// With the cursor at (790, 590), an offset of 20, a text of 100 by 20 and an area of 800 by 600,
// the box is 110 by 30. Its top at 610 would pass the bottom, so it flips to 560; its left edge is
// pulled back from 790 to 690.
qoWidgetManager::Box qoWidgetManager::PlaceHint(float textWidth, float textHeight, const Box& clamp) const
{
    Box box;
    box.m_X = static_cast<float>(m_Mouse.m_X);
    box.m_Y = static_cast<float>(m_Mouse.m_Y) + m_HintOffset;
    // The 10 added units are a margin of 5 on each side; DrawHint starts the text 5 units in, so
    // the two must change together.
    box.m_Width = textWidth + 10.0f;
    box.m_Height = textHeight + 10.0f;
    // Near the bottom the box opens above the cursor.
    if (box.m_Y + box.m_Height >= clamp.m_Y + clamp.m_Height)
        box.m_Y = static_cast<float>(m_Mouse.m_Y) - box.m_Height;
    if (box.m_X < clamp.m_X)
        box.m_X = clamp.m_X;
    if (box.m_Y < clamp.m_Y)
        box.m_Y = clamp.m_Y;
    // The right and bottom edges last, so that a box larger than the rectangle ends at them.
    if (box.m_X + box.m_Width >= clamp.m_X + clamp.m_Width)
        box.m_X = clamp.m_X + clamp.m_Width - box.m_Width;
    if (box.m_Y + box.m_Height >= clamp.m_Y + clamp.m_Height)
        box.m_Y = clamp.m_Y + clamp.m_Height - box.m_Height;
    return box;
}

// The last hint box is reset first, so a frame that shows no hint leaves an empty one. HasServices
// has to pass before m_Graphics and m_Fonts are used below.
void qoWidgetManager::Render()
{
    m_LastHint = Box();
    if (m_Root == nullptr || !HasServices())
        return;
    qoGraphicCtrl& graphics = *m_Graphics;
    graphics.BeginFrame();
    m_Root->Draw();
    // The hint is measured with the bank's first font, or else the installed measure; with neither, no hint.
    qgFontDx* font = m_Fonts->GetFont(0);
    if (m_Hints && m_Hovered != nullptr && !m_Hovered->GetHint().IsEmpty() &&
        (font != nullptr || m_HintMeasure != nullptr))
    {
        const qkUniString& hint = m_Hovered->GetHint();
        float width = 0.0f;
        float height = 0.0f;
        bool measured = false;
        // When there is no font, the condition above has made sure that m_HintMeasure is set.
        // GetTextExtent reports success with 0.
        if (font != nullptr)
        {
            uint32_t extent[2] = {0, 0};
            measured = font->GetTextExtent(hint, extent, 0, 0, 0) == 0;
            width = float(extent[0]);
            height = float(extent[1]);
        }
        else
            measured = m_HintMeasure(hint, width, height);
        if (measured)
        {
            Box clamp;
            qgEngineDx* engine = qgEngineDx::Get();
            clamp.m_Width = engine != nullptr ? float(engine->GetWidth()) : m_ScreenWidth;
            clamp.m_Height = engine != nullptr ? float(engine->GetHeight()) : m_ScreenHeight;
            // Written as a negated test so that a size that is not a number fails too. An engine
            // that reports no usable size falls back to the stored screen size.
            if (!(clamp.m_Width > 0.0f) || !(clamp.m_Height > 0.0f))
            {
                clamp.m_Width = m_ScreenWidth;
                clamp.m_Height = m_ScreenHeight;
            }
            // DrawHint takes its box from m_LastHint, so the placing must come first.
            m_LastHint = PlaceHint(width, height, clamp);
            DrawHint(hint, font);
        }
    }
    graphics.EndFrame();
    graphics.Flush();
}

// Draws the box with the hint frame if that is valid, else as a plain outlined rectangle if there
// is an engine. A hint measured without a font gets its box but no text.
void qoWidgetManager::DrawHint(const qkUniString& hint, qgFontDx* font)
{
    constexpr float z = 0.0001f;
    qoRect box{m_LastHint.m_X, m_LastHint.m_Y, m_LastHint.m_Width, m_LastHint.m_Height};
    if (m_HintFrame && m_HintFrame->IsValid())
        m_HintFrame->Draw(box, z);
    else if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetQuadRenderer().DrawRectFillOutline(qgScreenRect{box.m_X, box.m_Y, box.m_Width, box.m_Height}, z,
                                                      &m_HintBorder, &m_HintFill);
    if (font == nullptr)
        return;
    qoTextCommand text;
    text.m_X = box.m_X + 5.0f;
    text.m_Y = box.m_Y + 5.0f;
    text.m_Depth = z;
    // The top byte is forced to 255, so a stored colour of 0x00FFCC00 is queued as 0xFFFFCC00.
    text.m_Color = m_HintText | 0xFF000000u;
    text.m_Text = hint;
    text.m_Height = 0;
    text.m_Font = font;
    m_Graphics->QueueText(std::move(text));
}
