// sysGradient: building the age table from two images, looking it up, scaling its alpha and its file block.
#include "sysGradient.h"

#include "qgImageClass.h"
#include "qkFileSystem.h"
#include "qkProbaseScope.h"
#include "qkStreamIO.h"
#include "qkString.h"

namespace {

// The first row of an image file as A8R8G8B8 pixels (blue, green, red, alpha bytes); false when the file does
// not exist or cannot be read as an image.
bool LoadFirstRow(const char* path, qgImageClass& argb)
{
    if (path == nullptr || path[0] == '\0' || !qkFileExists(qkString(path), true))
        return false;
    qgImageClass image;
    if (!image.Load(path))
        return false;
    return argb.ConvertToARGB(image) && argb.GetWidth() > 0 && argb.GetHeight() > 0;
}

// A list of u32 words: the count, then the words. On reading, a count beyond what the stream still holds is
// refused before anything is allocated.
bool SerializeWords(qkStreamIO& stream, qkVector<uint32_t>& words)
{
    uint32_t count = static_cast<uint32_t>(words.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        if (count > stream.GetRemaining() / 4)
            return false;
        words.resize(count);
    }
    return count == 0 || stream.Serialize(words.data(), 4, count) == count;
}

} // namespace

sysGradient::sysGradient(const sysGradient& other) : m_Colors(other.m_Colors), m_Count(other.m_Count) {}

sysGradient& sysGradient::operator=(const sysGradient& other)
{
    if (this != &other)
    {
        m_BaseColors.clear();
        m_Colors = other.m_Colors;
        m_Count = other.m_Count;
    }
    return *this;
}

void sysGradient::SetColors(const qkVector<uint32_t>& colors)
{
    m_BaseColors.clear();
    m_Colors = colors;
    m_Count = static_cast<uint32_t>(colors.size());
}

bool sysGradient::BuildFromImages(const char* colorPath, const char* opacityPath)
{
    qgImageClass color;
    qgImageClass opacity;
    const bool hasColor = LoadFirstRow(colorPath, color);
    const bool hasOpacity = LoadFirstRow(opacityPath, opacity);
    const uint32_t colorWidth = hasColor ? color.GetWidth() : 0;
    const uint32_t opacityWidth = hasOpacity ? opacity.GetWidth() : 0;
    const uint32_t count = colorWidth > opacityWidth ? colorWidth : opacityWidth;
    m_BaseColors.clear();
    m_Colors.clear();
    if (count == 0)
    {
        m_Count = 1;
        m_Colors.push_back(NEUTRAL);
        return hasColor || hasOpacity;
    }
    m_Count = count;
    m_Colors.resize(count);
    const uint8_t* colorRow = hasColor ? color.GetRow(0) : nullptr;
    const uint8_t* opacityRow = hasOpacity ? opacity.GetRow(0) : nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t blue = 128, green = 128, red = 128, alpha = 255;
        // Entries past the narrower image keep the neutral defaults.
        if (i < colorWidth)
        {
            const uint8_t* p = colorRow + 4 * size_t(i);
            blue = p[0] >> 1;
            green = p[1] >> 1;
            red = p[2] >> 1;
        }
        if (i < opacityWidth)
        {
            const uint8_t* p = opacityRow + 4 * size_t(i);
            alpha = (p[2] >> 1) + (p[1] >> 2) + (p[0] >> 2);
        }
        m_Colors[i] = alpha << 24 | red << 16 | green << 8 | blue;
    }
    return true;
}

uint32_t sysGradient::Eval(float t) const
{
    qkProbaseScope scope("Gradient Eval");
    float clamped = t < 0.99f ? t : 0.99f;
    if (!(clamped >= 0.0f))
        clamped = 0.0f;
    const uint32_t count = m_Count < m_Colors.size() ? m_Count : static_cast<uint32_t>(m_Colors.size());
    if (count == 0)
        return NEUTRAL;
    const uint32_t index = static_cast<uint32_t>(static_cast<float>(count) * clamped);
    return m_Colors[index < count ? index : count - 1];
}

void sysGradient::SetGlobalAlpha(float factor)
{
    if (m_BaseColors.empty())
        m_BaseColors = m_Colors;
    else
        m_Colors = m_BaseColors;
    for (uint32_t& entry : m_Colors)
    {
        const float scaled = static_cast<float>(entry >> 24) / 255.0f * factor * 255.0f;
        // Above 1 the product would not fit the byte: it stays at 255 rather than wrapping.
        uint32_t alpha = 0;
        if (scaled >= 255.0f)
            alpha = 255;
        else if (scaled > 0.0f)
            alpha = static_cast<uint32_t>(scaled);
        entry = (entry & 0x00FFFFFFu) | alpha << 24;
    }
}

bool sysGradient::Serialize(qkStreamIO& stream)
{
    uint32_t version = VERSION;
    if (!stream.SerializeModuleHeader(version, VERSION, 'g', 'r', 'a', 'd', "sysGradient"))
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return SerializeWords(stream, m_Colors) && SerializeWords(stream, m_BaseColors) &&
               stream.Serialize32(&m_Count) == 1;
    // Read into a copy, so that a block cut short leaves the gradient as it was.
    sysGradient read;
    if (!SerializeWords(stream, read.m_Colors) || !SerializeWords(stream, read.m_BaseColors) ||
        stream.Serialize32(&read.m_Count) != 1)
        return false;
    if (read.m_Count > read.m_Colors.size())
        return false;
    *this = read;
    m_BaseColors = read.m_BaseColors;
    return true;
}
