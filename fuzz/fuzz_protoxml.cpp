// Fuzz target of the XML design files of prototypes: the input is read onto a prototype through its property
// table; a refused file must leave the prototype as it was, and what an accepted file gave must write, read
// back and write again the same text.
#include "FuzzHarness.h"
#include "entClassRegister.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkXML.h"
#include "qpPropertyManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Reports of bad input are silenced, and the property system and the entity classes are set up once.
bool SetUpOnce()
{
    static bool s_Ready = false;
    if (s_Ready)
        return true;
    FuzzSilenceReaderReports();
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    if (manager == nullptr)
        return false;
    manager->RegisterValueTypes();
    // The register lives as long as the process; the loader names its classes through it.
    static entClassRegister s_Classes;
    s_Classes.RegisterAllKinds();
    s_Ready = proPrototype::GetPropertyTable() != nullptr;
    return s_Ready;
}

// Included and inherited files are never read from the disk.
bool NoIncludes(qkXML*, qkString&, const char*, const char*, uint32_t, void*)
{
    return false;
}

std::string Written(proPrototype& prototype)
{
    qkXML document;
    FUZZ_REQUIRE(prototype.WriteXml(document));
    qkString text;
    document.XML_SaveToBuffer(text, false, true);
    return text.c_str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!SetUpOnce())
        return 0;
    qkXML document;
    if (!document.XML_Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), NoIncludes, nullptr))
        return 0;

    // A prototype that already holds values and sub-records, as one being reloaded does.
    proPrototype prototype;
    prototype.SetName(qkString("before"));
    prototype.m_UserID = 17;
    prototype.m_InvalidSoilTypes.push_back(proSOIL_ROCK);
    prototype.SetPresence<&proPrototype::m_HasTransmitterJob>(true);
    const std::string before = Written(prototype);
    if (!prototype.ReadXml(document, "fuzz.xml"))
    {
        FUZZ_REQUIRE(Written(prototype) == before);
        FUZZ_REQUIRE(prototype.m_TransmitterJob != nullptr);
        return 0;
    }

    // Whatever was accepted writes a file that reads back whole; one more pass changes nothing.
    const std::string first = Written(prototype);
    qkXML firstDocument;
    FUZZ_REQUIRE(firstDocument.XML_Parse(first.c_str(), static_cast<uint32_t>(first.size()), NoIncludes, nullptr));
    proPrototype second;
    FUZZ_REQUIRE(second.ReadXml(firstDocument, "first.xml"));
    const std::string secondText = Written(second);
    qkXML secondDocument;
    FUZZ_REQUIRE(
        secondDocument.XML_Parse(secondText.c_str(), static_cast<uint32_t>(secondText.size()), NoIncludes, nullptr));
    proPrototype third;
    FUZZ_REQUIRE(third.ReadXml(secondDocument, "second.xml"));
    FUZZ_REQUIRE(Written(third) == secondText);
    return 0;
}
