// qxtpFloatItem: a grid row of a real value, shown as "%g".
#pragma once

#include "qxtpPropertyGridItem.h"

// A typed text gives its first real number; a text without one is refused and the previous value shows again.
class qxtpFloatItem : public qxtpPropertyGridItem
{
public:
    explicit qxtpFloatItem(const qkString& caption, double value = 0.0);

    bool SetValue(const qkString& text) override;
    void SetReal(double value);
    double GetReal() const { return m_Real; }

private:
    double m_Real = 0.0;
};
