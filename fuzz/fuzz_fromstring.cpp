// Fuzz target of the text forms of typed variables: FromString of the input into a variable of every type;
// for every type the text it writes then reads back to a value that writes the same text again.
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkString.h"
#include "qpFactories.h"
#include "qpValueVariable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// An enumeration as classes declare them, with a few names.
enum qpFuzzWeather : int32_t
{
    qpFuzzWeather_SUN,
    qpFuzzWeather_RAIN,
    qpFuzzWeather_SNOW = 7,
};
qkDECLARE_ENUM_DESCRIPTOR(qpFuzzWeather);
namespace {
const char* const s_WeatherNames[] = {"qpFuzzWeather_SUN", "qpFuzzWeather_RAIN", "qpFuzzWeather_SNOW = 7", nullptr};
} // namespace
qkDEFINE_ENUM_DESCRIPTOR(qpFuzzWeather, "qpFuzzWeather_", s_WeatherNames);

namespace {

std::string Text(qpVariable& variable)
{
    qkString text;
    if (!variable.ToString(text))
        std::abort();
    return std::string(text.c_str(), text.GetLength());
}

// Reads the input into the variable; when a value was read, its text must reach a fixed point: the value
// read back from it writes the same text. Integers, colours and points reach it at once; every other type
// after one pass, since reading may first normalise the text.
void Check(qpVariable& variable, qpVariable& other, const qkString& input)
{
    const std::string before = Text(variable);
    if (!variable.FromString(input))
    {
        if (Text(variable) != before)
            std::abort(); // an unreadable text changes nothing
        return;
    }
    const std::string first = Text(variable);
    if (!other.FromString(qkString(first.c_str())))
        std::abort();
    const std::string second = Text(other);
    if (second != first)
        std::abort();
    const uint32_t type = variable.GetType();
    const bool exact = type <= 7 || type == 13 || (type >= 17 && type <= 22);
    if (exact && !variable.IsEqual(other))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Started = false;
    if (!s_Started)
    {
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        s_Started = true;
    }
    if (size > 0x10000u)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qkString input(bytes.c_str());
    uint32_t count = 0;
    const qpVariableFactoryEntry* factories = qpGetVariableFactories(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        qpVariable* variable = factories[i].m_Factory();
        qpVariable* other = factories[i].m_Factory();
        Check(*variable, *other, input);
        qkDELETE(variable);
        qkDELETE(other);
    }
    qpValueVariable<qpFuzzWeather> weather(qpFuzzWeather_RAIN);
    qpValueVariable<qpFuzzWeather> otherWeather;
    Check(weather, otherWeather, input);
    return 0;
}
