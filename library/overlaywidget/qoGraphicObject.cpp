// qoGraphicObject: the state picture's graphic entry accessors, its "File" choice and its drawing.
#include "qoGraphicObject.h"

#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <algorithm>

namespace {

// One fallback shared by all picture objects that have no entry to hand out.
qoGraphicEntry s_EmptyEntry;

} // namespace

qoGraphicObject::qoGraphicObject(qoWidget* owner, int32_t state) : m_Owner(owner), m_State(state) {}

qoGraphicObject::~qoGraphicObject() = default;

// Replaces only the top byte of both colours: 0xFF336699 with alpha 0x80 becomes 0x80336699. The
// cast comes before the shift, so that an alpha of 128 or more does not reach the sign bit of an
// int.
void qoGraphicObject::SetAlpha(uint8_t alpha)
{
    m_PictureColor = (m_PictureColor & 0x00FFFFFFu) | uint32_t(alpha) << 24;
    m_TextColor = (m_TextColor & 0x00FFFFFFu) | uint32_t(alpha) << 24;
}

// Asked anew on each call and not kept, so null is returned whenever the manager or its services
// are absent. Callers must test for it.
qoGraphicCtrl* qoGraphicObject::Ctrl()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr && manager->HasServices() ? &manager->GetGraphicCtrl() : nullptr;
}

// The entry belongs to the bank, not to this object: what the setters below write is seen by every
// object that shows the same graphic.
qoGraphicEntry* qoGraphicObject::Entry() const
{
    qoGraphicCtrl* ctrl = HasGraphic() ? Ctrl() : nullptr;
    return ctrl != nullptr ? ctrl->GetGraphic(m_Graphic) : nullptr;
}

// Never fails, but without an entry the reference leads to the shared fallback: writes to it reach
// no graphic and are lost at the next such call.
qoGraphicEntry& qoGraphicObject::GetGraphicEntry() const
{
    qoGraphicEntry* entry = Entry();
    if (entry != nullptr)
        return *entry;
    // Callers may write into it; it is put back to its empty state each time it is handed out.
    s_EmptyEntry = qoGraphicEntry();
    return s_EmptyEntry;
}

bool qoGraphicObject::HasFrame(uint32_t frame) const
{
    qoGraphicCtrl* ctrl = Ctrl();
    return ctrl != nullptr && ctrl->HasFrame(m_Graphic, frame);
}

float qoGraphicObject::GetX() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? float(entry->m_X) : 0.0f;
}

float qoGraphicObject::GetY() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? float(entry->m_Y) : 0.0f;
}

float qoGraphicObject::GetWidth() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? float(entry->m_Width) : 0.0f;
}

float qoGraphicObject::GetHeight() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? float(entry->m_Height) : 0.0f;
}

namespace {

// A float stored as a pixel count, truncated; values no int32 holds are limited.
int32_t ToPixels(float value)
{
    // Only NaN differs from itself; std::clamp would let it through to the cast.
    if (!(value == value))
        return 0;
    // Both limits fit into int32, so the cast is defined. 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

} // namespace

void qoGraphicObject::SetX(float x)
{
    if (qoGraphicEntry* entry = Entry())
        entry->m_X = ToPixels(x);
}

void qoGraphicObject::SetY(float y)
{
    if (qoGraphicEntry* entry = Entry())
        entry->m_Y = ToPixels(y);
}

// Only state 0 sets the widget's size; for other states just the entry changes. The widget
// receives the stored whole pixels, so 12.9 reaches it as 12.
void qoGraphicObject::SetWidth(float width)
{
    qoGraphicEntry* entry = Entry();
    if (entry == nullptr)
        return;
    entry->m_Width = ToPixels(width);
    if (m_State == 0 && m_Owner != nullptr)
        m_Owner->SetSizeAndUpdate(float(entry->m_Width), float(entry->m_Height));
}

void qoGraphicObject::SetHeight(float height)
{
    qoGraphicEntry* entry = Entry();
    if (entry == nullptr)
        return;
    entry->m_Height = ToPixels(height);
    if (m_State == 0 && m_Owner != nullptr)
        m_Owner->SetSizeAndUpdate(float(entry->m_Width), float(entry->m_Height));
}

bool qoGraphicObject::GetExclude() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr && entry->m_Exclude;
}

void qoGraphicObject::SetExclude(bool exclude)
{
    if (qoGraphicEntry* entry = Entry())
        entry->m_Exclude = exclude;
}

// The mask marks absent frames and the result marks present ones, limited to the low eight: a mask
// of 0xEF gives 0x10, frame 4 alone.
int32_t qoGraphicObject::GetTextureFrames() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? int32_t(~entry->m_SkipMask & 0xFFu) : 0;
}

// The inverse of GetTextureFrames: 0x10 stores 0xEF. Bits 8 to 31 of the mask become 0, so frames
// from 8 on count as present.
void qoGraphicObject::SetTextureFrames(int32_t frames)
{
    if (qoGraphicEntry* entry = Entry())
        entry->m_SkipMask = ~uint32_t(frames) & 0xFFu;
}

qkString qoGraphicObject::GetFile() const
{
    const qoGraphicEntry* entry = Entry();
    return entry != nullptr ? entry->m_FileName : qkString();
}

void qoGraphicObject::SetFile(qkString name)
{
    // An empty name takes the picture away here, without telling the widget.
    if (name.IsEmpty())
    {
        m_Graphic = s_None;
        return;
    }
    qoGraphicCtrl* ctrl = Ctrl();
    if (ctrl == nullptr)
        return;
    int32_t index = ctrl->FindGraphic(name.c_str());
    // The hook may register the graphic, hence the second search. If the name is still unknown,
    // GetGraphic returns null and the present picture stays.
    if (index < 0 && qoGraphicCtrl::GetMissingGraphicHook() != nullptr)
    {
        qoGraphicCtrl::GetMissingGraphicHook()(name, m_Owner);
        index = ctrl->FindGraphic(name.c_str());
    }
    qoGraphicEntry* entry = ctrl->GetGraphic(index);
    if (entry == nullptr)
        return;
    // The new graphic takes over the frame choice of the one shown so far. This must come before
    // the count below, which reads the mask, and before m_Graphic changes, since Entry() goes by
    // it.
    if (const qoGraphicEntry* before = Entry())
        entry->m_SkipMask = before->m_SkipMask;
    // In state 0 the frame size is taken from the image file; when that cannot be read, the entry
    // keeps its size.
    if (m_State == 0)
    {
        qgImageInfo info;
        if (qgUtils::GetImageInfo(entry->m_FileName.c_str(), info))
        {
            uint32_t width = info.m_Width, height = info.m_Height;
            if (entry->m_FrameCount > 1)
            {
                uint32_t present = 0;
                for (uint32_t i = 0; i < entry->m_FrameCount; ++i)
                    if ((entry->m_SkipMask & 1u << (i % 32)) == 0)
                        ++present;
                // With every frame skipped the count is 0, and the division below would fail.
                present = std::max(present, 1u);
                // The old frame shape tells the strip's direction, so it is tested before the
                // sizes are overwritten. A 256 x 32 image with 4 frames present gives 64 x 32 for
                // a wide frame; a square or tall one divides the height instead.
                if (entry->m_Width > entry->m_Height)
                    width /= present;
                else
                    height /= present;
            }
            entry->m_Width = int32_t(std::min<uint32_t>(width, 0x7FFFFFFF));
            entry->m_Height = int32_t(std::min<uint32_t>(height, 0x7FFFFFFF));
            if (m_Owner != nullptr)
                m_Owner->SetSizeAndUpdate(float(entry->m_Width), float(entry->m_Height));
        }
    }
    // With an owner, the change goes through the widget by name and state, and m_Graphic is not
    // set here. Without one, the index is stored directly; it is not negative, as GetGraphic found
    // an entry.
    if (m_Owner != nullptr)
        m_Owner->SetTexture(name, m_State);
    else
        m_Graphic = static_cast<uint16_t>(index);
}

void qoGraphicObject::Draw(const qoRect& rect, float depth, const qoRotation* rotation) const
{
    if (qoGraphicCtrl* ctrl = Ctrl())
        ctrl->DrawGraphic(rect, depth, m_Graphic, m_Frame, m_PictureColor, rotation);
}

// Takes percentages, not pixels: 25 across and 100 down fill the left quarter at full height.
// Unlike Draw it has no rotation.
void qoGraphicObject::DrawPart(const qoRect& rect, float across, float down, float depth) const
{
    if (qoGraphicCtrl* ctrl = Ctrl())
        ctrl->DrawGraphicPart(rect, across, down, depth, m_Graphic, m_Frame, m_PictureColor);
}
