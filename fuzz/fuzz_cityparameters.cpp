// Fuzz target of the city parameters file (city.xml): the input is the file, which a set of parameters reads;
// a refused file leaves every parameter as it was, and accepted parameters write a file that another set reads
// back into the same values.
#include "FuzzHarness.h"
#include "cSimParameters.h"
#include "qkString.h"
#include "qkXML.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool SetUpOnce()
{
    static bool s_Ready = false;
    if (s_Ready)
        return true;
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    s_Ready = qpPropertyManager::Start(false) != nullptr && cSimParameters::GetPropertyTable() != nullptr &&
              cSimParameters::GetPropertyTable()->GetRoot() != nullptr;
    return s_Ready;
}

// The parameters as the editor saves them.
std::string Written(cSimParameters& parameters)
{
    qkXML document;
    FUZZ_REQUIRE(cSimParameters::GetPropertyTable()->GetRoot()->SerializeXML(document, 2, &parameters));
    qkString text;
    document.XML_SaveToBuffer(text, false, true);
    return text.c_str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16) || !SetUpOnce())
        return 0;
    const std::string folder = FuzzProcessFolder("fuzz_cityparameters");
    const std::string path = folder + "/city.xml";
    FUZZ_REQUIRE(FuzzWriteFile(path, data, size));
    cSimParameters parameters;
    const std::string before = Written(parameters);
    if (!parameters.ApplyFile(path.c_str()))
    {
        FUZZ_REQUIRE(Written(parameters) == before);
        return 0;
    }
    const std::string first = Written(parameters);
    const std::string copy = folder + "/copy.xml";
    FUZZ_REQUIRE(FuzzWriteFile(copy, reinterpret_cast<const uint8_t*>(first.data()), first.size()));
    cSimParameters again;
    FUZZ_REQUIRE(again.ApplyFile(copy.c_str()));
    FUZZ_REQUIRE(Written(again) == first);
    return 0;
}
