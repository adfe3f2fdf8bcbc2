// qgColor: the packed 32-bit colour, 0xAARRGGBB.
#pragma once

#include <cstdint>

// One 32-bit word read as 0xAARRGGBB, so that in memory the bytes are blue, green, red and alpha; alpha 255
// is opaque. Property values, vertex colours and lights all hold colours in this form.
class qgColor
{
public:
    constexpr qgColor() = default;
    constexpr explicit qgColor(uint32_t argb) : m_Value(argb) {}
    constexpr qgColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : m_Value(static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                  static_cast<uint32_t>(green) << 8 | blue)
    {
    }

    constexpr uint8_t GetRed() const { return static_cast<uint8_t>(m_Value >> 16); }
    constexpr uint8_t GetGreen() const { return static_cast<uint8_t>(m_Value >> 8); }
    constexpr uint8_t GetBlue() const { return static_cast<uint8_t>(m_Value); }
    constexpr uint8_t GetAlpha() const { return static_cast<uint8_t>(m_Value >> 24); }
    constexpr bool operator==(const qgColor& other) const { return m_Value == other.m_Value; }

    // The packed colour of four float components, each kept to 0..1 and scaled by 255.99 (a NaN gives 0).
    static constexpr qgColor FromColorF(float red, float green, float blue, float alpha)
    {
        return qgColor(Channel(red), Channel(green), Channel(blue), Channel(alpha));
    }

    uint32_t m_Value = 0;

private:
    static constexpr uint8_t Channel(float value)
    {
        const float kept = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
        return static_cast<uint8_t>(kept * 255.99f);
    }
};

static_assert(sizeof(qgColor) == 4, "a colour is one 32-bit word");
