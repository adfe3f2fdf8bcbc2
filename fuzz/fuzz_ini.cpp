// Fuzz target of the INI reader: parses the input, then looks up every section and key and some definitions.
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkINISection.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The reader's reports of bad input go nowhere, so that the fuzzer measures the reader alone.
void SilenceReports()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    qkErrorManager* errors = qkErrorManager::Get();
    if (errors == nullptr)
        return;
    errors->SetHandler({qkERR_FAILED, "Failed", nullptr});
    errors->SetHandler({qkERR_TRACE, "Trace", nullptr});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilenceReports();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qkString text(bytes.c_str());
    qkINI ini;
    ini.Parse(text, true);

    qkVector<int32_t> ints;
    qkVector<float> floats;
    qkVString words;
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        const qkINISection* keys = ini.FindSection(section.c_str());
        if (keys == nullptr)
            __builtin_trap();
        for (const qkINIHashTable::Node* node = keys->GetKeys().First(); node != nullptr;
             node = keys->GetKeys().Next(node))
        {
            const std::string key = node->m_Key;
            if (!ini.GetValue(section.c_str(), key.c_str(), nullptr))
                __builtin_trap();
            ini.GetIntList(section.c_str(), key.c_str(), ints);
            ini.GetFloatList(section.c_str(), key.c_str(), floats);
            ini.GetStringList(section.c_str(), key.c_str(), words);
            ini.GetColor(section.c_str(), key.c_str());
            ini.CheckValue(section.c_str(), key.c_str());
            ini.GetValue("#DEFINE", key.c_str(), "#ValueNotFound");
            const std::string define = "#" + key;
            ini.GetValue("no such section", key.c_str(), define.c_str());
        }
    }
    ini.GetValue("x", "y", "#COLOR #FF0000 # #x");
    ini.GetSectionIndex(qkString("#DEFAULT"));
    return 0;
}
