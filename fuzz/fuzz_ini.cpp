// Fuzz target of the INI reader: parses the input, looks up every section and key and some definitions, then
// edits the input as a file, saves it and checks that the reader gives every value back.
#include "FuzzHarness.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkINISection.h"
#include "qkIniEditable.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Values that the editable file reported it could not write so that they read back.
int s_Unwritable = 0;

bool CountReport(const qkErrorInfo& info)
{
    if (std::strstr(info.m_Message, "cannot be written") != nullptr)
        ++s_Unwritable;
    return false;
}

// The reports of bad input are only counted, so that the fuzzer measures the reader alone.
void SilenceReports()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    qkErrorManager* errors = qkErrorManager::Get();
    if (errors == nullptr)
        return;
    errors->SetHandler({qkERR_FAILED, "Failed", CountReport});
    errors->SetHandler({qkERR_WARNING, "Warning", CountReport});
    errors->SetHandler({qkERR_TRACE, "Trace", nullptr});
}

// The file that the edit check writes, in the folder of the process.
const std::string& EditFile()
{
    static const std::string s_Path = FuzzProcessFolder("fuzz_ini") + "/edit.ini";
    return s_Path;
}

// Edits the text as a file with values cut from the input, saves it, and stops unless reading the saved
// file gives back exactly the tables of the edited object.
void CheckEditsSurviveSaving(const std::string& text)
{
    // A text whose first byte has its high bit set is scrambled; it is saved plain, which reads back the
    // same only when the plain text's first byte is below 0x80, so such inputs are left to the reader.
    const size_t first = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (first < text.size() && (static_cast<uint8_t>(text[first]) & 0x80) != 0)
        return;
    const std::string& path = EditFile();
    if (!FuzzWriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        return;

    qkIniEditable edit;
    FUZZ_REQUIRE(edit.Load(qkString(path.c_str()), true, false));
    // Existing keys of the first sections and new keys get values cut from the input.
    uint32_t piece = 0;
    auto nextValue = [&]() {
        const size_t start = text.empty() ? 0 : (piece * 7u) % text.size();
        ++piece;
        return qkString(text.substr(start, 1 + piece % 13).c_str());
    };
    for (uint32_t i = 0; i < edit.GetSectionCount() && i < 3; ++i)
    {
        const qkString section = edit.GetSectionName(i);
        const qkINISection* keys = edit.FindSection(section.c_str());
        uint32_t n = 0;
        for (const qkINIHashTable::Node* node = keys->GetKeys().First(); node != nullptr && n < 3;
             node = keys->GetKeys().Next(node), ++n)
        {
            const std::string key = node->m_Key;
            edit.SetString(section.c_str(), key.c_str(), nextValue());
        }
        edit.SetString(section.c_str(), "FuzzAdded", nextValue());
    }
    edit.SetString("Fuzz Section", "Added", nextValue());
    edit.SetString("Fuzz Section", "Added", nextValue());
    s_Unwritable = 0;
    FUZZ_REQUIRE(edit.Save(false));
    if (s_Unwritable > 0)
        return;

    qkINI reread;
    FUZZ_REQUIRE(reread.Load(qkString(path.c_str()), false, false));
    FUZZ_REQUIRE(reread.GetSectionCount() == edit.GetSectionCount());
    const qkINIHashTable& sections = edit.GetSectionTable();
    for (const qkINIHashTable::Node* node = sections.First(); node != nullptr; node = sections.Next(node))
    {
        const qkINISection* keys = qkINI::SectionOf(node);
        const qkINISection* again = reread.FindSection(node->m_Key);
        FUZZ_REQUIRE(again != nullptr);
        FUZZ_REQUIRE(again->GetKeyCount() == keys->GetKeyCount());
        for (const qkINIHashTable::Node* key = keys->GetKeys().First(); key != nullptr; key = keys->GetKeys().Next(key))
        {
            const char* value = again->GetValue(key->m_Key);
            FUZZ_REQUIRE(value != nullptr);
            FUZZ_REQUIRE(std::strcmp(value, qkINISection::ValueOf(key)) == 0);
        }
    }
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
        FUZZ_REQUIRE(keys != nullptr);
        for (const qkINIHashTable::Node* node = keys->GetKeys().First(); node != nullptr;
             node = keys->GetKeys().Next(node))
        {
            const std::string key = node->m_Key;
            FUZZ_REQUIRE(ini.GetValue(section.c_str(), key.c_str(), nullptr));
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

    CheckEditsSurviveSaving(text.c_str());
    return 0;
}
