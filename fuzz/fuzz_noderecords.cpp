// Fuzz target of the small node files: the first byte picks a LOD file, a camera file, a gravity or wind file or a
// billboard settings file, which its node reads from the rest of the input in memory. A LOD record read keeps its
// levels sorted with finite distances and writes bytes that read back to the same levels; a camera, gravity or
// wind record read whole writes the same bytes again; a billboard loads its textures from its "Textures" folder
// alone, whatever names it carries.
#include "FuzzHarness.h"
#include "qgBillboardSettings.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkFile.h"
#include "qkStreamBin.h"
#include "sgBillboard.h"
#include "sgCamera.h"
#include "sgGravity.h"
#include "sgLodInstance.h"
#include "sgWind.h"
#include "sysGravityForce.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint8_t* s_Data = nullptr;
size_t s_Size = 0;
bool s_Escaped = false;

// The billboard's file stands as the one entry of the mounted archives; every other name asked of them is a
// texture the node looks for, which must lie in its folder's "Textures".
bool Contains(const char* name)
{
    if (std::strcmp(name, "fuzz.bb") == 0)
        return true;
    const std::string asked(name);
    if (asked.find("..") != std::string::npos || asked.find(':') != std::string::npos)
        s_Escaped = true;
    return false;
}

bool ExtractTo(const char* name, qkStreamBin& stream, bool)
{
    if (std::strcmp(name, "fuzz.bb") != 0)
        return false;
    return s_Size == 0 || stream.CreateCopy(s_Data, static_cast<uint32_t>(s_Size));
}

std::vector<uint8_t> Bytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

void LodRecord(qkStreamBin& input)
{
    sgLodInstance lod;
    lod.Read(input);
    for (uint32_t i = 0; i < lod.GetNbLevels(); ++i)
    {
        FUZZ_REQUIRE(std::isfinite(lod.GetDistances()[i]));
        FUZZ_REQUIRE(i == 0 || lod.GetDistances()[i - 1] <= lod.GetDistances()[i]);
    }
    qkStreamBin written;
    written.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(lod.Write(written));
    written.Seek(0, 0);
    written.SetMode(qkSTREAM_MODE_READ);
    sgLodInstance again;
    FUZZ_REQUIRE(again.Read(written));
    FUZZ_REQUIRE(again.GetNbLevels() == lod.GetNbLevels());
    for (uint32_t i = 0; i < lod.GetNbLevels(); ++i)
        FUZZ_REQUIRE(again.GetNames()[i] == lod.GetNames()[i] && again.GetDistances()[i] == lod.GetDistances()[i]);
}

// Reads the record into the object; a record read whole writes itself, reads back and writes the same bytes.
template <class Record> void RoundTrip(Record& record, Record& copy, qkStreamBin& input)
{
    if (!record.Serialize(input))
        return;
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(record.Serialize(first));
    first.Seek(0, 0);
    first.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(copy.Serialize(first));
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(copy.Serialize(second));
    FUZZ_REQUIRE(Bytes(first) == Bytes(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Ready = false;
    if (!s_Ready)
    {
        // The billboard's textures are asked of the null device's engine; its reports and the readers' are silenced.
        qgEngineDx::Create();
        FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                                  {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", nullptr});
        for (uint32_t code = 0x80000100; code <= 0x80000145; ++code)
            qkErrorManager::Get()->SetHandler({code, "Engine", nullptr});
        qkFileArchiveHooks hooks;
        hooks.m_Contains = &Contains;
        hooks.m_ExtractTo = &ExtractTo;
        qkSetFileArchiveHooks(&hooks);
        s_Ready = true;
    }
    if (size == 0 || size > 0x10000)
        return 0;
    const uint8_t kind = data[0];
    qkStreamBin input;
    if (!FuzzAttachInput(input, data + 1, size - 1, 0x10000))
        return 0;
    switch (kind % 5)
    {
    case 0:
        LodRecord(input);
        break;
    case 1: {
        sgCamera camera, copy;
        RoundTrip<qgCameraMdl>(camera.GetCamera(), copy.GetCamera(), input);
        break;
    }
    case 2: {
        sgGravity gravity(true), copy(true);
        RoundTrip<sysGravityForce>(*gravity.GetForce(), *copy.GetForce(), input);
        break;
    }
    case 3: {
        sgWind wind(true), copy(true);
        RoundTrip<sysGravityForce>(*wind.GetForce(), *copy.GetForce(), input);
        break;
    }
    default: {
        s_Data = data + 1;
        s_Size = size - 1;
        s_Escaped = false;
        sgBillboard node;
        node.LoadSettings("fuzz.ase");
        FUZZ_REQUIRE(!s_Escaped);
        break;
    }
    }
    return 0;
}
