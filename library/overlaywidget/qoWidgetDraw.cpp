// qoWidgetDraw: how a widget draws itself (background, pictures, border, text, children) and stores its texts.
#include "P2f.h"
#include "lcDataHandlerL.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qoGraphicCtrl.h"
#include "qoInterpolation.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationRotation.h"
#include "qoRect.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetManager.h"

#include <cmath>

namespace {

// Depths inside one widget, in front of its z priority (smaller is nearer).
constexpr float s_PictureDepth = 0.0001f;
constexpr float s_BorderDepth = 0.0002f;
constexpr float s_TextDepth = 0.0003f;

// Takes two opposite corners, not a corner and a size. Passing the same colour twice gives a solid
// rectangle; without an engine nothing is drawn.
void OutlineAndFill(float x0, float y0, float x1, float y1, float z, uint32_t outline, uint32_t fill)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetQuadRenderer().DrawRectCornersFillOutline(P2f{x0, y0}, P2f{x1, y1}, z, &outline, &fill);
}

} // namespace

// Changes the widget first and then writes the text through to the manager's text table. A widget
// without a text key takes its own name as key and keeps it from then on. With no manager, or no
// name either, the change stays in the widget alone.
void qoWidget::StoreText(const qkUniString& text)
{
    SetText(text);
    if (m_TextKey.IsEmpty())
        m_TextKey = m_Name;
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || m_TextKey.IsEmpty())
        return;
    // The table is written only under the file that already holds the key; an empty file name
    // means there is none, so no new entry is made.
    const qkString& file = manager->GetTextTable().GetSourceFile(m_TextKey.c_str());
    if (!file.IsEmpty())
        manager->GetTextTable().SetText(file.c_str(), m_TextKey.c_str(), text);
}

// Works like StoreText, but the default key carries a suffix so that it can't collide with the
// text's key: a widget named "START" stores its hint under "START_HINT".
void qoWidget::StoreHint(const qkUniString& hint)
{
    m_Hint = hint;
    if (m_HintKey.IsEmpty())
    {
        m_HintKey = m_Name;
        m_HintKey.Append("_HINT");
    }
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    const qkString& file = manager->GetTextTable().GetSourceFile(m_HintKey.c_str());
    if (!file.IsEmpty())
        manager->GetTextTable().SetText(file.c_str(), m_HintKey.c_str(), hint);
}

// The callbacks come first, so a change they make to this widget's text or place shows in the same
// pass.
void qoWidget::Draw()
{
    RunDrawCallbacks();
    DrawContents();
}

// Climbs from this widget towards the root and takes the first rotation found, so a widget without
// its own turns with its nearest turning ancestor, about that ancestor's centre. On false the
// output is left untouched.
bool qoWidget::FindRotation(qoRotation& rotation) const
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || !manager->HasServices())
        return false;
    const qoInterpolationManager& effects = manager->GetInterpolationManager();
    // Spares every widget the climb through its parents while no rotation is running at all.
    if (!effects.HasType(qoInterpolation::Kind_Rotation))
        return false;
    for (const qoWidget* widget = this; widget != nullptr; widget = widget->GetParent())
        if (const auto* turn =
                static_cast<const qoInterpolationRotation*>(effects.Find(widget, qoInterpolation::Kind_Rotation)))
        {
            rotation = {turn->GetCentreX(), turn->GetCentreY(), turn->GetCurrentAngle()};
            return true;
        }
    return false;
}

void qoWidget::PlaceText(float textWidth, float textHeight, float lineHeight, float& x, float& y) const
{
    const uint32_t bits = m_States[0]->HasJustification() ? m_States[0]->GetJustification() : 0;
    const bool left = (bits & 1) != 0, right = (bits & 2) != 0, top = (bits & 4) != 0, bottom = (bits & 8) != 0;
    if (left && right)
        x = m_X + m_Width / 2 - textWidth / 2;
    else if (right)
        x = m_X + m_Width - textWidth;
    else
        x = m_X;
    // Centring uses the height of one line, halved as an integer, whereas bottom alignment uses
    // the height of the whole text.
    if (top && bottom)
        y = m_Y + m_Height / 2 - static_cast<float>(static_cast<int32_t>(lineHeight) / 2);
    else if (bottom)
        y = m_Y + m_Height - textHeight;
    else
        y = m_Y;
    // The fraction is cut before the state's offset is added, so the aligned position itself falls
    // on a whole pixel.
    x = std::trunc(x) + static_cast<float>(m_States[0]->GetTextOffsetX());
    y = std::trunc(y) + static_cast<float>(m_States[0]->GetTextOffsetY());
}

// The root draws nothing of its own, and neither does a widget while the manager has no services;
// in both cases the walk over the children still runs.
void qoWidget::DrawContents()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager != nullptr && manager->HasServices() && manager->GetRoot() != this)
    {
        // State 0 must exist, since it supplies the colours, font and text settings; state 1 is
        // optional and adds only a picture.
        const qoGraphicObject& normal = *m_States[0];
        const float z = m_ZPriority;
        // Inset by one on each side, so a widget spanning 100 to 200 fills 101 to 199 and leaves
        // the border's edge free.
        if (HasFlag(Flag_HasBackground))
            OutlineAndFill(m_X + 1, m_Y + 1, m_X + m_Width - 1, m_Y + m_Height - 1, z, normal.GetBackColor(),
                           normal.GetBackColor());
        // The border lies in front of the pictures, so its fill must not hide them: clearing the
        // top byte turns 0xFF336699 into 0x00336699 for the inside, while the outline keeps the
        // full value.
        if (HasFlag(Flag_HasBorder))
            OutlineAndFill(m_X, m_Y, m_X + m_Width, m_Y + m_Height, z - s_BorderDepth, normal.GetBorderColor(),
                           normal.GetBorderColor() & 0x00FFFFFFu);
        qoRotation rotation;
        const qoRotation* turn = FindRotation(rotation) ? &rotation : nullptr;
        const qoRect rect{m_X, m_Y, m_Width, m_Height};
        if (normal.HasGraphic())
            normal.Draw(rect, z - s_PictureDepth, turn);
        // Shares depth and rectangle with the normal picture, so it has to be drawn after it.
        if (m_States[1] && m_States[1]->HasGraphic())
            m_States[1]->Draw(rect, z - s_PictureDepth, turn);
        // An index outside the bank gives null, which skips the text just as an empty string does.
        qgFontDx* font = normal.HasFont() ? manager->GetFontBank().GetFont(normal.GetFont()) : nullptr;
        if (font != nullptr && m_Text.GetLength() != 0)
        {
            const uint32_t height = normal.HasTextHeight() ? normal.GetTextHeight() : 0;
            uint32_t extent[2] = {0, 0};
            font->GetTextExtent(m_Text, extent, height, 0, 0);
            float x = 0.0f, y = 0.0f;
            PlaceText(float(extent[0]), float(extent[1]), float(font->GetCharHeight(height)), x, y);
            qoTextCommand text;
            text.m_Depth = z - s_TextDepth;
            text.m_Text = m_Text;
            text.m_Height = height;
            text.m_Font = font;
            if (normal.HasStroke())
            {
                // The stroke is four copies of the text, each shifted one pixel diagonally and
                // queued ahead of the text itself. Its colour keeps only the top byte of the text
                // colour, so it is black with the text's own alpha.
                static const float s_Offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
                text.m_Color = normal.GetTextColor() & 0xFF000000u;
                for (const auto& offset : s_Offsets)
                {
                    text.m_X = x + offset[0];
                    text.m_Y = y + offset[1];
                    manager->GetGraphicCtrl().QueueText(text);
                }
            }
            text.m_X = x;
            text.m_Y = y;
            text.m_Color = normal.GetTextColor();
            // The command can be moved here because this is its last use; the stroke copies above
            // had to leave it intact.
            manager->GetGraphicCtrl().QueueText(std::move(text));
        }
        // Widgets with a border already show their extent, so the white debug outline goes only to
        // the others.
        if (manager->IsDebugFrameOn() && !HasFlag(Flag_HasBorder))
            OutlineAndFill(m_X, m_Y, m_X + m_Width, m_Y + m_Height, z - s_TextDepth, 0xFFFFFFFFu, 0x00FFFFFFu);
        DrawOverOwnContents();
    }
    // Children may be taken out while they draw (a draw callback may delete a widget): walk by index.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i]->IsVisible())
            m_Children[i]->Draw();
}
