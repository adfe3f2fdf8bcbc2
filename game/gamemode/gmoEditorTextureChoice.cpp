// gmoEditorTextureChoice: the texture brush of the in-game editor panel: ground layer, texture and its buttons.
#include "gmoEditorTextureChoice.h"

#include "gmoTerrainBrushStarters.h"
#include "gmoUserValue.h"
#include "qoWidget.h"

// A choice goes first to the terrain brush, then into the shared panel marks, which the getters
// and the button colouring read back; the object itself stores just the button list. Every layer
// other than 1 is marked as family 0. The two texture setters leave the buttons alone, because
// their colours depend on the layer and not on the texture.
void gmoEditorTextureChoice::SelectGround(int32_t layer)
{
    gmoSetTerrainTextureFamily(layer);
    // The family is marked even when the terrain is missing and no brush starts.
    gmoGetTerrainPanelMarks().m_Family = layer == 1 ? 1 : 0;
    gmoGetTerrainPanelMarks().m_Texture = 0;
    gmoGetTerrainPanelMarks().m_Mix = false;
    ShowMarks();
}

void gmoEditorTextureChoice::SetTextureNumber(int32_t number)
{
    if (number < 0)
        return;
    gmoSelectTerrainTexture(number);
    gmoGetTerrainPanelMarks().m_Texture = number;
    gmoGetTerrainPanelMarks().m_Mix = false;
}

void gmoEditorTextureChoice::SetTexturePairRandom(int32_t pair)
{
    if (pair < 0)
        return;
    gmoSelectTerrainTextureMix(pair);
    gmoGetTerrainPanelMarks().m_Texture = pair;
    gmoGetTerrainPanelMarks().m_Mix = true;
}

void gmoEditorTextureChoice::ShowMarks() const
{
    const int32_t layer = GetGroundLayer();
    for (qoWidget* button : m_Buttons)
    {
        if (button == nullptr)
            continue;
        // A button without a number reads as -1, which matches neither family SelectGround marks
        // (0 or 1), so it gets OTHER.
        const uint8_t* colour = gmoUserValue::GetNumberOr(button, -1) == layer ? CHOSEN : OTHER;
        button->SetColor(colour[0], colour[1], colour[2], colour[3]);
    }
}

int32_t gmoEditorTextureChoice::GetGroundLayer()
{
    return gmoGetTerrainPanelMarks().m_Family;
}

int32_t gmoEditorTextureChoice::GetTextureNumber()
{
    const gmoTerrainPanelMarks& marks = gmoGetTerrainPanelMarks();
    // Pair 3 marked as a mix reads back as 6.
    return marks.m_Mix ? marks.m_Texture * 2 : marks.m_Texture;
}

bool gmoEditorTextureChoice::IsRandomVariant()
{
    return gmoGetTerrainPanelMarks().m_Mix;
}
