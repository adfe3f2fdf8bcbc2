// qoWidgetButton: the button's states, its definition keys, its mouse handling and its frame choice.
#include "qoWidgetButton.h"

#include "qoClassPropertySet.h"

#include "P2f.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qkEnum.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetManager.h"

#include <strings.h>
#include <utility>

namespace {

// Turns clicks and definition keys into a button state, and the state into the picture shown.
// Mouse and loading changes go through SetButtonState, which first lets a SWITCH exchange its
// graphics and then stores the state. At drawing time ChooseFrame works out a frame number from
// state, enabling and highlight, Draw sets it on the graphics, and the base class draws them. For
// a NORMAL button the start state is also the resting state it falls back to.
const char* const s_SubTypeNames[] = {"E_QO_BUTTON_TYPE_INVALID = -1",
                                      "E_QO_BUTTON_TYPE_NORMAL = 0",
                                      "E_QO_BUTTON_TYPE_SWITCH = 1",
                                      "E_QO_BUTTON_TYPE_CHECK_BOX = 2",
                                      "E_QO_BUTTON_TYPE_RADIO = 3",
                                      "E_QO_BUTTON_TYPE_MAX = 4",
                                      nullptr};
// Names and numbers repeat the enum in the header, so a change there has to be made here too; the
// null entry closes the list.
const char* const s_StateNames[] = {"E_QO_BUTTON_STATE_INVALID = -1",  "E_QO_BUTTON_STATE_INDETERMINATE = 0",
                                    "E_QO_BUTTON_STATE_UNCHECKED = 1", "E_QO_BUTTON_STATE_CHECKED = 2",
                                    "E_QO_BUTTON_STATE_MAX = 3",       nullptr};

// Accepts null, so the result of GetTextureState can be passed in directly.
bool Names(const qoGraphicObject* object)
{
    return object != nullptr && object->HasGraphic();
}

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(qoButtonSubType, "E_QO_BUTTON_", s_SubTypeNames)
    qkDEFINE_ENUM_DESCRIPTOR(qoButtonState, "E_QO_BUTTON_STATE_", s_StateNames)

        qoWidgetButton::qoWidgetButton()
{
    SetType(Type_Button);
}

// The exchange works from the state passed in, not from m_ButtonState, and it is considered even
// when the state does not change.
void qoWidgetButton::SetButtonState(int32_t state)
{
    SwapStateGraphics(state);
    m_ButtonState = state;
}

void qoWidgetButton::SwapStateGraphics(int32_t state)
{
    if (m_SubType != E_QO_BUTTON_TYPE_SWITCH)
        return;
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || !manager->HasServices())
        return;
    qoGraphicObject* g0 = GetTextureState(0);
    qoGraphicObject* g1 = GetTextureState(1);
    qoGraphicObject* g2 = GetTextureState(2);
    qoGraphicObject* g3 = GetTextureState(3);
    const qoMouseState& mouse = manager->GetMouseState();
    const bool mouseOver = HitTest(static_cast<float>(mouse.m_X), static_cast<float>(mouse.m_Y));
    const qoGraphicObject* normal = nullptr;
    const qoGraphicObject* zoom = nullptr;
    // Heights are compared only within a complete pair: slots 0 and 2 first, else 1 and 3. With
    // neither pair complete nothing is exchanged.
    if (Names(g0) && Names(g2))
        normal = g0, zoom = g2;
    else if (Names(g1) && Names(g3))
        normal = g1, zoom = g3;
    else
        return;
    const float normalHeight = normal->GetHeight();
    const float zoomHeight = zoom->GetHeight();
    // An unpushed button wants the taller graphic in the zoom slot, a pushed one in the normal
    // slot. With heights 32 normal and 40 zoom, CHECKED swaps; a second CHECKED then finds zoom 32
    // below normal 40 and does nothing, and UNCHECKED swaps back. Equal heights never swap.
    const bool swap = !mouseOver && ((state == E_QO_BUTTON_STATE_UNCHECKED && zoomHeight < normalHeight) ||
                                     (state == E_QO_BUTTON_STATE_CHECKED && zoomHeight > normalHeight));
    if (!swap)
        return;
    // Both pairs move together, whichever was measured, so each graphic keeps its behaviour
    // graphic.
    SwapGraphicObjects(0, 2);
    SwapGraphicObjects(1, 3);
    // Slot 0 is read afresh because normal and zoom were fetched before the exchange.
    const qoGraphicObject* now = GetTextureState(0);
    float width = Names(now) ? now->GetWidth() : 0.0f;
    float height = Names(now) ? now->GetHeight() : 0.0f;
    if ((width == 0.0f || height == 0.0f) && Names(GetTextureState(1)))
    {
        width = GetTextureState(1)->GetWidth();
        height = GetTextureState(1)->GetHeight();
    }
    // Without a usable size the exchange stands, but the widget keeps its old rectangle.
    if (width == 0.0f || height == 0.0f)
        return;
    const float oldWidth = GetWidth();
    const float oldHeight = GetHeight();
    // Half the growth goes to each side: at x 100, going from width 32 to 40 gives x 96, and the
    // centre stays at 116. Both coordinates are worked out before SetSize changes the size.
    const float x = GetX() - (width - oldWidth) / 2.0f;
    const float y = GetY() - (height - oldHeight) / 2.0f;
    SetSize(width, height);
    SetPosition(x, y, false, true);
}

bool qoWidgetButton::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    // The comparison ignores case; a missing key or any value other than DOWN means up.
    const bool down =
        ini.GetValue(section, "BTN_START_STATE", "NULL") && strcasecmp(ini.GetCurrentValue().c_str(), "DOWN") == 0;
    m_StartState = down ? E_QO_BUTTON_STATE_CHECKED : E_QO_BUTTON_STATE_UNCHECKED;
    // Applied before BTN_SUB_TYPE is read: a newly made button still has the INVALID sub-type
    // here, so its graphics are not exchanged while it loads.
    SetButtonState(m_StartState);
    const bool hasSubType = ini.GetValue(section, "BTN_SUB_TYPE", "NULL");
    // No key means NORMAL, and any value other than NORMAL gives SWITCH.
    m_SubType = !hasSubType || strcasecmp(ini.GetCurrentValue().c_str(), "NORMAL") == 0 ? E_QO_BUTTON_TYPE_NORMAL
                                                                                        : E_QO_BUTTON_TYPE_SWITCH;
    return true;
}

void qoWidgetButton::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    if (m_SubType == E_QO_BUTTON_TYPE_SWITCH)
        writer.Append("BTN_SUB_TYPE", "SWITCH");
    // A start state that is neither up nor down writes no key and would load as up.
    if (m_StartState == E_QO_BUTTON_STATE_CHECKED)
        writer.Append("BTN_START_STATE", "DOWN");
    else if (m_StartState == E_QO_BUTTON_STATE_UNCHECKED)
        writer.Append("BTN_START_STATE", "UP");
    qoWidget::SaveDefinition(writer);
}

bool qoWidgetButton::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 0)
    {
        // The toggle applies to every sub-type; INVALID and INDETERMINATE states stay as they are.
        // A NORMAL button that starts up goes 1, 2 on the press and back to 1 on the release; one
        // that starts down goes 2, 1, 2.
        if (m_ButtonState == E_QO_BUTTON_STATE_CHECKED)
            SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
        else if (m_ButtonState == E_QO_BUTTON_STATE_UNCHECKED)
            SetButtonState(E_QO_BUTTON_STATE_CHECKED);
    }
    return qoWidget::OnMouseButtonDown(button, state);
}

bool qoWidgetButton::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    if (button == 0 && m_SubType == E_QO_BUTTON_TYPE_NORMAL)
        SetButtonState(m_StartState);
    return qoWidget::OnMouseButtonUp(button, state);
}

void qoWidgetButton::SetHighlight(bool on)
{
    // A held NORMAL button is let go as soon as it loses the highlight. A release arriving later
    // only sets the start state again.
    if (!on && m_SubType == E_QO_BUTTON_TYPE_NORMAL && m_ButtonState != m_StartState)
        SetButtonState(m_StartState);
    qoWidget::SetHighlight(on);
}

uint32_t qoWidgetButton::ChooseFrame() const
{
    const bool down = m_ButtonState == E_QO_BUTTON_STATE_CHECKED;
    uint32_t frame = IsEnabled() ? (down ? 6u : 4u) : (down ? 2u : 0u);
    qoWidgetButton* self = const_cast<qoWidgetButton*>(this);
    const qoGraphicObject* behaviour = self->GetTextureState(1);
    const qoGraphicObject* frames = Names(behaviour) ? behaviour : self->GetTextureState(0);
    // An enabled, pushed and highlighted button asks for frame 7 and stays at 6 when the graphic
    // has no such frame. The behaviour graphic is asked first, since Draw puts the state frame on
    // it when it is there.
    if (IsHighlighted() && Names(frames) && frames->HasFrame(frame + 1))
        ++frame;
    return frame;
}

void qoWidgetButton::Draw()
{
    qoGraphicObject* normal = GetTextureState(0);
    if (HasFlag(Flag_HasBorder) && m_ButtonState == E_QO_BUTTON_STATE_CHECKED)
        if (qgEngineDx* engine = qgEngineDx::Get())
        {
            const uint32_t outline = normal->GetBorderColor();
            // Clears the top byte and keeps the other three: 0xFF3366CC gives 0x003366CC.
            const uint32_t fill = outline & 0x00FFFFFFu;
            // The rectangle lies one unit inside the widget: at x 10 with width 100 it runs from
            // 11 to 109.
            engine->GetQuadRenderer().DrawRectCornersFillOutline(
                P2f{GetX() + 1.0f, GetY() + 1.0f}, P2f{GetX() + GetWidth() - 1.0f, GetY() + GetHeight() - 1.0f},
                GetZPriority(), &outline, &fill);
        }
    const uint32_t frame = ChooseFrame();
    qoGraphicObject* behaviour = GetTextureState(1);
    if (Names(normal) && Names(behaviour))
    {
        // With both graphics present the normal one stays on its first frame and the behaviour
        // graphic alone shows the state. If that lacks the frame, it keeps the one it had.
        normal->SetFrame(0);
        if (behaviour->HasFrame(frame))
            behaviour->SetFrame(frame);
    }
    else if (Names(normal))
    {
        // Frame 0 is set without asking; any other frame must exist, or the graphic stays on its
        // present one.
        if (frame == 0 || normal->HasFrame(frame))
            normal->SetFrame(frame);
    }
    else if (behaviour != nullptr && behaviour->HasFrame(frame))
        behaviour->SetFrame(frame);
    qoWidget::Draw();
}

void qoWidgetButton::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    if (const auto* from = dynamic_cast<const qoWidgetButton*>(&source))
    {
        // Assigned directly rather than through SetButtonState, so copying exchanges no graphics
        // and resizes nothing. A template of another class gives only the common part.
        m_SubType = from->m_SubType;
        m_ButtonState = from->m_ButtonState;
        m_StartState = from->m_StartState;
    }
}

void qoWidgetButton::DeclareProperties(qpPropertySet<qoWidgetButton>& set)
{
    qoCopyWidgetProperties(set);
    using B = qoWidgetButton;
    set.AddProperty<qoButtonSubType>("Specific/Type", &B::GetSubTypeProperty, &B::SetSubTypeProperty);
    set.AddProperty<qoButtonState>("Specific/StartState", &B::GetStartStateProperty, &B::SetStartStateProperty);
    // The setter behind this entry is empty, so even a write that reached it would leave the
    // current state alone.
    set.AddProperty<qoButtonState>("Specific/CurrentState", &B::GetCurrentStateProperty, &B::SetCurrentStateProperty,
                                   qpEFlag_READONLY);
}

qoClassPropertySet<qoWidgetButton>& qoWidgetButton::ClassSet()
{
    static qoClassPropertySet<qoWidgetButton> s_Set(&qoWidgetButton::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetButton>* qoWidgetButton::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetButton::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetButton::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
