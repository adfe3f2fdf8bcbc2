// qoDefinitionKeys: the controls' key readers and the colour text.
#include "qoDefinitionKeys.h"

#include "qkINI.h"
#include "qkReportError.h"
#include "qkVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Reads typed values from an ini section for the controls. Each reader returns false without a
// warning when the key is absent, then checks the value and reports a refused one through
// qoWarnKey. The out parameter is written only on success, so the caller's earlier value survives
// a refusal. qoColorKeyText writes the four numbers in the order that qoReadColorKey takes.
void qoWarnKey(qkINI& ini, const char* section, const char* key, const char* why)
{
    qkREPORT(qkERR_WARNING, "qoWidget::LoadDefinition () : %s [%s] %s : %s", ini.GetFileName().c_str(), section, key,
             why);
}

bool qoReadIntKey(qkINI& ini, const char* section, const char* key, int32_t low, int32_t high, int32_t& out)
{
    if (!ini.HasKey(section, key))
        return false;
    const float value = ini.GetFloat(section, key, 0.0f);
    if (!std::isfinite(value) || value < static_cast<float>(low) || value > static_cast<float>(high))
    {
        qoWarnKey(ini, section, key, "value out of range, ignored");
        return false;
    }
    // The check above ran on floats, where INT32_MAX rounds up to 2147483648, so the separately
    // read integer is clamped as well.
    out = std::clamp(ini.GetInt(section, key, 0), low, high);
    return true;
}

bool qoReadFloatKey(qkINI& ini, const char* section, const char* key, float low, bool equal, float& out)
{
    if (!ini.HasKey(section, key))
        return false;
    const float value = ini.GetFloat(section, key, 0.0f);
    if (!std::isfinite(value) || value < low || (!equal && value == low))
    {
        qoWarnKey(ini, section, key, "value out of range, ignored");
        return false;
    }
    out = value;
    return true;
}

bool qoReadColorKey(qkINI& ini, const char* section, const char* key, uint32_t& out)
{
    if (!ini.HasKey(section, key))
        return false;
    qkVector<int32_t> values;
    if (ini.GetIntList(section, key, values) < 4)
    {
        qoWarnKey(ini, section, key, "four numbers are needed, ignored");
        return false;
    }
    uint32_t channel[4];
    for (size_t i = 0; i < 4; ++i)
        channel[i] = static_cast<uint32_t>(std::clamp(values[i], 0, 255));
    // The key lists alpha last but the word keeps it on top: 255 128 0 64 gives 0x40FF8000.
    out = channel[3] << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
    return true;
}

qkString qoColorKeyText(uint32_t color)
{
    qkString text;
    text.Sprintf("%u %u %u %u", (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu, color >> 24);
    return text;
}
