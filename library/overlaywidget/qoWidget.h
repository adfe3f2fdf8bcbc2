// qoWidget: the base of every element of the overlay interface, a node of the widget manager's tree.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qoGraphicObject.h"

#include <cstdint>
#include <memory>

// A widget: its kind, name, parent and children (not owned: the widget manager owns every widget), its
// absolute screen rectangle and z priority, its common flags, its text and the graphic objects of its four
// behaviour states (state 0 always exists, the others are made on demand). Controls derive from it.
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
    qkUniString m_Text;
    std::unique_ptr<qoGraphicObject> m_States[4];
};
