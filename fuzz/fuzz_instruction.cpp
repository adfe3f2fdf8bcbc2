// Fuzz target of the instruction interpreter: an instruction file's text run against a registry of its own,
// with the render engine's instructions beside the counting ones.
#include "FuzzHarness.h"
#include "qgEngineDx.h"
#include "qkInstruction.h"
#include "qkString.h"
#include "qkVString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

uint32_t s_Words = 0;

void CountWords(const qkVString& words)
{
    s_Words += static_cast<uint32_t>(words.size());
}

// Instructions that only count their words, so that no input can touch a file or a library list.
const qkInstructionDesc s_Table[] = {
    {"Count", CountWords, 0, -1, "counts the words"},
    {"countTwo", CountWords, 2, 2, "exactly two parameters"},
    {"countFew", CountWords, 0, 3, ""},
    {"qkEndOfList", nullptr, 0, -1, ""},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reports of bad lines are silenced.
    FuzzSilenceReports();
    if (size > 1u << 20)
        return 0;
    // The text as the file reader gives it: the bytes as they are, up to the first zero.
    qkString text;
    if (!text.Reserve(static_cast<uint32_t>(size) + 1))
        return 0;
    if (size > 0)
        std::memcpy(text.GetBuffer(), data, size);
    text.GetBuffer()[size] = 0;
    text.UpdateLength();

    // The engine's instructions change only its configuration (colours, sizes, window title, device
    // choice, statistics switches); one engine serves every input.
    static qgEngineDx* s_Engine = qgEngineDx::Create();
    qkInstruction instructions;
    instructions.RegisterTable(s_Table);
    instructions.RegisterTable(qgEngineDx::GetInstructionTable());
    instructions.ExecuteText(text);
    instructions.ExecuteLine(text);
    qkString help;
    instructions.GetHelpText(help);
    (void)s_Engine->GetDeviceConfig();
    return 0;
}
