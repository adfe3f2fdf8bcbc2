// Fuzz target of the customization files: reads the input as a template file and a catalogue file, drops
// what the catalogue cannot supply, and checks that writing and reading back gives the same bytes. The body is
// also read as the one-unit template the customization editor writes (unitTemplate.cg), which must write back
// to the bytes it was read from.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeTemplateFile.h"
#include "FuzzHarness.h"
#include "qkRandom.h"
#include "qkStreamBin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Attach(qkStreamBin& stream, const uint8_t* data, size_t size)
{
    if (size > 0)
        stream.CreateCopy(data, static_cast<uint32_t>(size));
    stream.SetMode(qkSTREAM_MODE_READ);
}

std::string Bytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

} // namespace

// The first two bytes give where the template file ends and the catalogue file begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 2 || size > (1u << 20))
        return 0;
    const size_t split = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) % (size - 1);
    const uint8_t* body = data + 2;
    const size_t bodySize = size - 2;
    const size_t templateSize = split < bodySize ? split : bodySize;

    CustomizeGraphicsSuperClass graphics;
    qkStreamBin templates;
    Attach(templates, body, templateSize);
    graphics.ReadTemplates(templates);
    qkStreamBin categories;
    Attach(categories, body + templateSize, bodySize - templateSize);
    graphics.ReadCategories(categories);
    graphics.DropUnsuppliedElements();
    qkRandom stream(1);
    graphics.SetRandom(&stream);
    for (int32_t c = -1; c <= static_cast<int32_t>(graphics.GetCategoryCount()); ++c)
        graphics.PickPrototype(c, 0, 100);

    // What was kept writes, reads back whole and writes the same bytes again.
    qkStreamBin writtenTemplates;
    graphics.WriteTemplates(writtenTemplates);
    qkStreamBin writtenCategories;
    graphics.WriteCategories(writtenCategories);
    CustomizeGraphicsSuperClass again;
    writtenTemplates.Seek(0, qkSEEK_SET);
    writtenTemplates.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(again.ReadTemplates(writtenTemplates));
    writtenCategories.Seek(0, qkSEEK_SET);
    writtenCategories.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(again.ReadCategories(writtenCategories));
    FUZZ_REQUIRE(again.GetGraphicCount() == graphics.GetGraphicCount());
    FUZZ_REQUIRE(again.GetCategoryCount() == graphics.GetCategoryCount());
    qkStreamBin rewrittenTemplates;
    again.WriteTemplates(rewrittenTemplates);
    qkStreamBin rewrittenCategories;
    again.WriteCategories(rewrittenCategories);
    FUZZ_REQUIRE(Bytes(rewrittenTemplates) == Bytes(writtenTemplates));
    FUZZ_REQUIRE(Bytes(rewrittenCategories) == Bytes(writtenCategories));

    qkStreamBin unit;
    Attach(unit, body, bodySize);
    qkString name;
    CustomizeRepro repro;
    if (CustomizeTemplateFile::ReadNamed(unit, name, repro))
    {
        qkStreamBin writtenUnit;
        CustomizeTemplateFile::WriteNamed(writtenUnit, name, repro);
        writtenUnit.Seek(0, qkSEEK_SET);
        qkString nameAgain;
        CustomizeRepro again;
        FUZZ_REQUIRE(CustomizeTemplateFile::ReadNamed(writtenUnit, nameAgain, again));
        FUZZ_REQUIRE(nameAgain == name && again.GetSlotCount() == repro.GetSlotCount());
        qkStreamBin rewrittenUnit;
        CustomizeTemplateFile::WriteNamed(rewrittenUnit, nameAgain, again);
        FUZZ_REQUIRE(Bytes(rewrittenUnit) == Bytes(writtenUnit));
    }
    return 0;
}
