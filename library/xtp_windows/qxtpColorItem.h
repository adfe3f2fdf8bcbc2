// qxtpColorItem: a grid row of a colour, shown as red, green, blue and alpha in decimal, with a "..." button.
#pragma once

#include "qxtpPropertyGridItem.h"

// The text is "red,green,blue,alpha" (255,128,0,255). A typed text gives three numbers, one separator
// character after each of the first two, and a fourth as alpha when a "," follows the third (255 without it);
// each number keeps its low 8 bits, and a red or green that cannot be read keeps that byte of the previous
// colour. An empty text, or one whose last number cannot be read, is refused.
class qxtpColorItem : public qxtpPropertyGridItem
{
public:
    explicit qxtpColorItem(const qkString& caption, qgColor color = qgColor(0xFF000000u));

    bool SetValue(const qkString& text) override;
    // The value starts 25 pixels in, after the swatch.
    qxtpRect GetValueRect() const override;
    // The "..." button: the colour chooser on the current colour; a chosen colour keeps the alpha and goes
    // through the value-changed hook, and the edit's whole text is selected.
    void OnInplaceButtonDown() override;
    void SetColor(qgColor color);
    qgColor GetColor() const { return m_Color; }

private:
    qgColor m_Color;
};
