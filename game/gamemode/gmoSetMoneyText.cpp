// gmoSetMoneyText: a sum of money written into a widget, grouped by thousands and coloured by its sign.
#include "gmoSetMoneyText.h"

#include "gmoFormatThousands.h"
#include "gmoGraphColors.h"
#include "qoWidget.h"

void gmoSetMoneyText(qoWidget* widget, double money)
{
    if (widget == nullptr)
        return;
    const int32_t value = gmoSaturateToInt(money);
    widget->SetText(gmoFormatThousands(value));
    uint32_t colour = 0xFFFFFFFFu;
    if (const gmoGraphColors* colours = gmoGraphColors::Get())
        colour = value < 0 ? colours->GetNegativeColor()
                           : (value == 0 ? colours->GetNeutralColor() : colours->GetPositiveColor());
    widget->SetTextColor(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), uint8_t(colour >> 24));
}
