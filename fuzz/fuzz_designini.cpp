// Fuzz target of the prototypes' INI design files: the input is read as a design file into a new prototype, as
// the building and tree folders are read; whatever the design gave, the prototype's cache record writes, reads
// back into another prototype and writes the same bytes again, and a second prototype reads the design alike.
#include "FuzzHarness.h"
#include "entClassRegister.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qpPropertyManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reports of bad input are silenced, and the property system and the entity classes are set up once.
bool SetUpOnce()
{
    static bool s_Ready = false;
    if (s_Ready)
        return true;
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    if (manager == nullptr)
        return false;
    manager->RegisterValueTypes();
    // The register lives as long as the process; the loader names its classes through it.
    static entClassRegister s_Classes;
    s_Classes.RegisterAllKinds();
    s_Ready = true;
    return s_Ready;
}

// The prototype's cache record without links.
std::vector<uint8_t> Record(proPrototype& prototype)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(prototype.SerializeUnlinked(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// A prototype named as the folder reader names it, with the design read in; whether the reader took it.
bool Read(proPrototype& prototype, const std::string& text)
{
    qkINI ini;
    ini.Parse(qkString(text.c_str()), false);
    prototype.SetName(qkString("fuzz"));
    return prototype.LoadIni(ini);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16) || !SetUpOnce())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    proPrototype prototype;
    const bool taken = Read(prototype, text);
    const std::vector<uint8_t> record = Record(prototype);

    // The record reads back whole into another prototype, which writes the same bytes.
    std::vector<uint8_t> bytes = record;
    qkStreamBin in;
    FUZZ_REQUIRE(FuzzAttachInput(in, bytes.data(), bytes.size(), bytes.size()));
    proPrototype copy;
    FUZZ_REQUIRE(copy.SerializeUnlinked(in));
    FUZZ_REQUIRE(in.GetRemaining() == 0);
    FUZZ_REQUIRE(Record(copy) == record);

    // The same design read into another new prototype gives the same answer and the same record.
    proPrototype again;
    FUZZ_REQUIRE(Read(again, text) == taken);
    FUZZ_REQUIRE(Record(again) == record);
    return 0;
}
