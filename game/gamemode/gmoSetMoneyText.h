// gmoSetMoneyText: a sum of money written into a widget, grouped by thousands and coloured by its sign.
#pragma once

#include <cstdint>

class qoWidget;

// The sum as gmoFormatThousands writes it, in the graph colours' negative colour below 0, neutral at 0 and
// positive above 0 (white without a colour table). Nothing for a null widget.
void gmoSetMoneyText(qoWidget* widget, double money);
