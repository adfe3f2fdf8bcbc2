// qoGraphicObject: the picture of one behaviour state of a widget: its graphic, frame, colours and text attributes.
#pragma once

#include "qkString.h"

#include <cstdint>

class qoGraphicCtrl;
class qoWidget;
class qpIterator;
class qpVariable;
struct qoGraphicEntry;
struct qoRect;
struct qoRotation;
template <class T> class qpPropertySet;

// Which graphic of the widget manager's graphic controller the state shows and in which frame, the border,
// back, text and picture colours (each a Direct3D colour, its bytes blue, green, red, alpha in memory), the
// text offset, and the attribute word of the text: byte 0 the text height (0xFF not set), byte 1 the font
// index (0xFF none), byte 2 the justification bits (127 not set), bit 24 the stroke. Only the state-0 object
// resizes its owner. It publishes "File", "x", "y", "Width", "Height", "Texture frames", "Frame" and
// "Exclude", most of which read and write the graphic entry rather than the object.
class qoGraphicObject
{
public:
    static constexpr uint16_t s_None = 0xFFFF;

    qoGraphicObject(qoWidget* owner, int32_t state);
    virtual ~qoGraphicObject();
    qoGraphicObject(const qoGraphicObject&) = default;
    qoGraphicObject& operator=(const qoGraphicObject&) = default;

    qoWidget* GetOwner() const { return m_Owner; }
    int32_t GetState() const { return m_State; }
    void SetOwner(qoWidget* owner, int32_t state)
    {
        m_Owner = owner;
        m_State = state;
    }

    static uint32_t MakeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    {
        return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
    }
    void SetBorderColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_BorderColor = MakeColor(r, g, b, a); }
    void SetBackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_BackColor = MakeColor(r, g, b, a); }
    void SetTextColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_TextColor = MakeColor(r, g, b, a); }
    void SetPictureColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_PictureColor = MakeColor(r, g, b, a); }
    uint32_t GetBorderColor() const { return m_BorderColor; }
    uint32_t GetBackColor() const { return m_BackColor; }
    uint32_t GetTextColor() const { return m_TextColor; }
    uint32_t GetPictureColor() const { return m_PictureColor; }
    // The packed forms (0xAARRGGBB).
    void SetBorderColorValue(uint32_t color) { m_BorderColor = color; }
    void SetBackColorValue(uint32_t color) { m_BackColor = color; }
    void SetTextColorValue(uint32_t color) { m_TextColor = color; }
    void SetPictureColorValue(uint32_t color) { m_PictureColor = color; }
    // Keeps red, green and blue of the picture and text colours and gives both the alpha.
    void SetAlpha(uint8_t alpha);

    void SetTextOffset(int32_t x, int32_t y)
    {
        m_TextOffsetX = x;
        m_TextOffsetY = y;
    }
    int32_t GetTextOffsetX() const { return m_TextOffsetX; }
    int32_t GetTextOffsetY() const { return m_TextOffsetY; }
    void SetTextHeight(uint32_t height) { m_Attributes = (m_Attributes & ~0xFFu) | (height & 0xFF); }
    uint32_t GetTextHeight() const { return m_Attributes & 0xFF; }
    bool HasTextHeight() const { return GetTextHeight() != 0xFF; }
    // -1 leaves the font unchanged.
    void SetFont(int32_t index)
    {
        if (index != -1)
            m_Attributes = (m_Attributes & ~0xFF00u) | (uint32_t(index) & 0xFF) << 8;
    }
    uint32_t GetFont() const { return (m_Attributes >> 8) & 0xFF; }
    bool HasFont() const { return GetFont() != 0xFF; }
    void SetJustification(uint32_t bits) { m_Attributes = (m_Attributes & ~0xFF0000u) | (bits & 0x7F) << 16; }
    uint32_t GetJustification() const { return (m_Attributes >> 16) & 0xFF; }
    bool HasJustification() const { return GetJustification() != 127; }
    void SetStroke(bool on) { m_Attributes = on ? (m_Attributes | 1u << 24) : (m_Attributes & ~(1u << 24)); }
    bool HasStroke() const { return (m_Attributes & 1u << 24) != 0; }
    uint32_t GetAttributes() const { return m_Attributes; }

    void SetGraphic(uint32_t index) { m_Graphic = static_cast<uint16_t>(index); }
    uint16_t GetGraphic() const { return m_Graphic; }
    bool HasGraphic() const { return m_Graphic != s_None; }
    void SetFrame(uint32_t frame) { m_Frame = static_cast<uint16_t>(frame); }
    uint16_t GetFrame() const { return m_Frame; }
    bool HasFrame(uint32_t frame) const;

    // The entry of the graphic (a static empty one without a graphic).
    qoGraphicEntry& GetGraphicEntry() const;
    float GetX() const;
    float GetY() const;
    float GetWidth() const;
    float GetHeight() const;
    void SetX(float x);
    void SetY(float y);
    // A state-0 object also resizes its owner to the entry's size.
    void SetWidth(float width);
    void SetHeight(float height);
    bool GetExclude() const;
    void SetExclude(bool exclude);
    // The present frames: bit n set, frame n present (the complement of the skip mask's low 8 bits).
    int32_t GetTextureFrames() const;
    void SetTextureFrames(int32_t frames);
    // The entry's file name, empty without a graphic.
    qkString GetFile() const;
    // Chooses the graphic of the name (see the description of the "File" property).
    void SetFile(qkString name);
    int32_t GetFrameProperty() const { return m_Frame; }
    void SetFrameProperty(int32_t) {}

    void Draw(const qoRect& rect, float depth, const qoRotation* rotation) const;
    void DrawPart(const qoRect& rect, float across, float down, float depth) const;

    static qpPropertySet<qoGraphicObject>* GetPropertySet();
    qpIterator GetIterator();
    qpVariable* FindVariable(const char* path);

private:
    // The graphic controller of the program's widget manager, or null.
    static qoGraphicCtrl* Ctrl();
    qoGraphicEntry* Entry() const;

    uint32_t m_Attributes = 0x007FFFFFu;
    uint16_t m_Graphic = s_None;
    uint16_t m_Frame = s_None;
    uint32_t m_BorderColor = 0xFF000000u;
    uint32_t m_BackColor = 0xFF000000u;
    uint32_t m_TextColor = 0xFF000000u;
    uint32_t m_PictureColor = 0xFFFFFFFFu;
    int32_t m_TextOffsetX = 0;
    int32_t m_TextOffsetY = 0;
    qoWidget* m_Owner;
    int32_t m_State;
};
