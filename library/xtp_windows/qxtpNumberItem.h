// qxtpNumberItem: a grid row of an integer value, shown and typed as a 32-bit signed decimal.
#pragma once

#include "qxtpPropertyGridItem.h"

#include <cstdint>

// The value is kept as a 64-bit integer; it shows as "%d" of its low 32 bits (an unsigned value with bit 31 set
// shows negative). A typed text gives its leading number ("12abc" gives 12, a text without one 0), taken modulo
// 2^32 and sign-extended, so that the text of an unsigned value with bit 31 set reads as the number shown.
class qxtpNumberItem : public qxtpPropertyGridItem
{
public:
    explicit qxtpNumberItem(const qkString& caption, int64_t value = 0);

    bool SetValue(const qkString& text) override;
    void SetNumber(int64_t value);
    int64_t GetNumber() const { return m_Number; }

private:
    int64_t m_Number = 0;
};
