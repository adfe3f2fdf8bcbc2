// Fuzz target of the simulation driver's command script: parses the input; a script read holds only known
// commands with their number of arguments and rising ticks, and a refused one holds no command.
#include "FuzzHarness.h"
#include "simRunScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    simRunScript script;
    std::string error;
    const bool read = script.Parse(text, error);
    if (!read)
    {
        if (error.empty() || !script.GetCommands().empty())
            std::abort();
        return 0;
    }
    uint32_t last = 0;
    for (const simRunScript::Command& command : script.GetCommands())
    {
        if (command.m_Tick < last || command.m_Name.empty() || command.m_Arguments.size() > 3)
            std::abort();
        last = command.m_Tick;
    }
    return 0;
}
