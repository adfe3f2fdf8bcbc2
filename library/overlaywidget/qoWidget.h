// qoWidget: the base of every element of the overlay interface, a node of the widget manager's tree.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qoGraphicObject.h"

#include <cstdint>
#include <memory>

struct qoMouseState;
struct qoWidgetCallbacks;

// A widget: its kind, name, parent and children (not owned: the widget manager owns every widget), its
// absolute screen rectangle and z priority, its common flags, its text, the graphic objects of its four
// behaviour states (state 0 always exists, the others are made on demand), the child under the mouse and the
// child that has the focus, and its table of native callbacks. Controls derive from it.
class qoWidget
{
public:
    // The TYPE ids of the widget classes.
    enum Type : int32_t
    {
        Type_Widget = 0,
        Type_Button = 1,
        Type_Edit = 2,
        Type_Progress = 3,
        Type_Group = 4,
        Type_HScroll = 5,
        Type_VScroll = 6,
        Type_List = 7,
        Type_Combo = 8,
        Type_Curve = 9,
        Type_RenderView = 10,
        Type_Animation = 11,
    };

    // Bits of the common flag word.
    enum Flag : uint32_t
    {
        Flag_Visible = 1u << 0,
        Flag_Enabled = 1u << 1,
        Flag_Focused = 1u << 3,
        Flag_Highlighted = 1u << 4,
    };

    // The kinds of SetState that the base knows; the others only reach the OnStateChange callback.
    enum StateKind : int32_t
    {
        State_Enable = 0,
        State_Visible = 1,
        State_KeyDown = 10, // a key press or a typed character
        State_KeyUp = 11,
    };

    qoWidget();
    virtual ~qoWidget();
    qoWidget(const qoWidget&) = delete;
    qoWidget& operator=(const qoWidget&) = delete;

    int32_t GetType() const { return m_Type; }
    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }
    int32_t GetId() const { return m_Id; }
    void SetId(int32_t id) { m_Id = id; }

    qoWidget* GetParent() const { return m_Parent; }
    const qkVector<qoWidget*>& GetChildren() const { return m_Children; }
    // Appends the child to the children and makes this its parent (taken from its former parent first).
    void AddChild(qoWidget* child);
    void RemoveChild(qoWidget* child);

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetZPriority() const { return m_ZPriority; }
    void SetZPriority(float z) { m_ZPriority = z; }
    // Moves the widget to the absolute place; its children move with it.
    void SetPositionAndUpdate(float x, float y, bool notify = true);
    // The same, the place given relative to the parent's position (absolute without parent).
    void SetRelativePosition(float x, float y, bool notify = true);
    void SetSizeAndUpdate(float width, float height);

    uint32_t GetStateFlags() const { return m_Flags; }
    bool IsVisible() const { return (m_Flags & Flag_Visible) != 0; }
    bool IsEnabled() const { return (m_Flags & Flag_Enabled) != 0; }
    // Shows or hides the widget (the state setter of state 1, visible).
    virtual void SetStateFlag(bool visible);
    void SetVisible(bool visible) { SetStateFlag(visible); }
    virtual void SetEnable(bool enabled);
    void SetVisibleAndEnable(bool on);
    // A change of state: kind 0 enables, kind 1 shows (by the value), kinds 10 and 11 carry a key down the
    // chain of focused children; every kind then reaches the OnStateChange callback, unless the widget
    // manager suppresses events.
    virtual void SetState(int32_t kind, int32_t value, const qoMouseState* state = nullptr);

    // The callback table, made on demand with every entry null; GetCallbackTable gives null until then.
    qoWidgetCallbacks* CreateCallbackTable();
    qoWidgetCallbacks* GetCallbackTable() const { return m_Callbacks.get(); }
    // OnDraw, then OnUserDraw with the table's user data when it is set.
    void RunDrawCallbacks();

    // The highlighted child (under the mouse) and the focused child; each chain starts at the root.
    qoWidget* GetHighlightedChild() const { return m_HighlightedChild; }
    qoWidget* GetFocusedChild() const { return m_FocusedChild; }
    bool IsFocused() const { return (m_Flags & Flag_Focused) != 0; }
    bool IsHighlighted() const { return (m_Flags & Flag_Highlighted) != 0; }
    // The focused bit, then OnFocus; nothing when the bit already has the value. The root only takes it on.
    virtual void SetFocused(bool on);
    // The highlighted bit, then OnHighlight; off clears the highlight of the whole subtree.
    virtual void SetHighlight(bool on);
    // On: the child becomes the focused (highlighted) child, the former one losing it; off: the current one
    // loses it and is forgotten.
    void SetFocusedChild(qoWidget* child, bool on);
    void SetHighlightedChild(qoWidget* child, bool on);
    // Takes the focus from this widget and from every widget below it.
    void ClearFocus();
    void ClearHighlight();
    // Among the enabled children under the cursor, the one with the smallest z priority not above 1 becomes the
    // highlighted child (a later child wins a tie), then the same below it; unchanged while a button is held.
    void UpdateHighlightedChild(const qoMouseState& state);
    // The focused child follows the highlighted child down the chain, except below a child that is activated
    // for typing, which keeps the focus.
    void UpdateFocusFromHighlight();
    // Whether the point lies in the rectangle (left and top edges inside, right and bottom outside).
    bool HitTest(float x, float y) const;

    // Mouse input, passed down the chain of highlighted children. A button press or release is offered to the
    // deepest widget first: its OnButtonDown (OnButtonUp) answering true ends the offer; the result is whether
    // a widget took it.
    virtual void OnMouseMove(const qoMouseState& state);
    virtual bool OnMouseButtonDown(int32_t button, const qoMouseState& state);
    virtual bool OnMouseButtonUp(int32_t button, const qoMouseState& state);

    // The keyboard focus for typing: on first takes it from whichever widget holds it, then gives it to this
    // one; off takes it from this one (the widget manager's SetFocus).
    void SetFocus(bool on);
    // Whether the widget is activated for typing (the edit line's edit mode).
    bool IsEditMode() const { return m_EditMode; }
    virtual void SetEditMode(bool on) { m_EditMode = on; }

    const qkUniString& GetText() const { return m_Text; }
    virtual void SetText(const qkUniString& text);
    // Back to the widget's rest state (a video widget closes its movie).
    virtual void ResetState();

    // The graphic object of the state 0 to 3, or null when it has none (state 0 always exists).
    qoGraphicObject* GetTextureState(int32_t state);
    // The graphic object of the state, made when missing (null for a state outside 0 to 3).
    qoGraphicObject* MakeTextureState(int32_t state);
    void SetTexture(const qkString& texture, int32_t state);
    void SetTextureFrame(int32_t frame, int32_t state);
    // Exchanges the graphic objects of two states (a missing one stays missing on the other side).
    void SwapGraphicObjects(int32_t first, int32_t second);
    // The alpha of the normal state's colours of this widget and of every widget below it.
    void SetAlphaRecursive(uint8_t alpha);
    // The normal state's drawing colour from its red, green, blue and alpha bytes.
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

protected:
    void SetType(int32_t type) { m_Type = type; }

private:
    std::unique_ptr<qoGraphicObject>& StateSlot(int32_t state);

    int32_t m_Type = Type_Widget;
    int32_t m_Id = -1;
    qkString m_Name;
    qoWidget* m_Parent = nullptr;
    qkVector<qoWidget*> m_Children;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_ZPriority = 1.0f;
    uint32_t m_Flags = 0;
    bool m_EditMode = false;
    qoWidget* m_HighlightedChild = nullptr;
    qoWidget* m_FocusedChild = nullptr;
    qkUniString m_Text;
    std::unique_ptr<qoGraphicObject> m_States[4];
    std::unique_ptr<qoWidgetCallbacks> m_Callbacks;
};
