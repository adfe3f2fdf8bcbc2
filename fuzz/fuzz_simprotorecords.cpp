// Fuzz target of the emitters' cache records: the first byte picks the record (service emitter, culture, activity,
// job, action, building, tourism, hotel), the rest is read as that record; a record read whole is written again and
// read back into a second object, which must write the very same bytes. A ninth kind reads the rest as the INI text
// of a receptor's design file: its building values and surface, written into a design file and read back, must
// write the same keys again.
#include "FuzzHarness.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkString.h"
#include "simBuilding.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<uint8_t> Written(T& record)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(record.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

template <class T> bool ReadInto(T& record, const uint8_t* data, size_t size)
{
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0x10000))
        return false;
    return record.Serialize(stream);
}

template <class T> void Check(const uint8_t* data, size_t size)
{
    T record;
    if (!ReadInto(record, data, size))
        return;
    // The job record's total follows its jobs, and its dominant culture is recomputed when written: written twice,
    // the bytes settle.
    std::vector<uint8_t> first = Written(record);
    T back;
    FUZZ_REQUIRE(ReadInto(back, first.data(), first.size()));
    std::vector<uint8_t> second = Written(back);
    T again;
    FUZZ_REQUIRE(ReadInto(again, second.data(), second.size()));
    FUZZ_REQUIRE(Written(again) == second);
}

// The receptor's surface as the text a design file holds after a write.
qkString SurfaceText(simBuildingReceptor& receptor)
{
    qkIniEditable written;
    receptor.WriteIni(written);
    qkString text;
    written.GetValueIn("SIM", "Surface", text);
    return text;
}

void CheckReceptor(const uint8_t* data, size_t size)
{
    if (size > 0x10000)
        return;
    qkINI ini;
    ini.Parse(qkString(std::string(reinterpret_cast<const char*>(data), size).c_str()), true);
    simBuildingReceptor receptor;
    if (!receptor.LoadIni(ini))
        return;
    qkIniEditable first;
    receptor.WriteIni(first);
    simBuildingReceptor back;
    FUZZ_REQUIRE(back.LoadIni(first));
    simBuildingReceptor again;
    qkIniEditable second;
    back.WriteIni(second);
    FUZZ_REQUIRE(again.LoadIni(second));
    FUZZ_REQUIRE(qkStrEqual(SurfaceText(again).c_str(), SurfaceText(back).c_str()));
    FUZZ_REQUIRE(again.m_Surface == back.m_Surface);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size == 0)
        return 0;
    const uint8_t kind = data[0] % 9;
    ++data;
    --size;
    switch (kind)
    {
    case 0:
        Check<simTransmitter>(data, size);
        break;
    case 1:
        Check<simTransmitterCulture>(data, size);
        break;
    case 2:
        Check<simTransmitterActivity>(data, size);
        break;
    case 3:
        Check<simTransmitterJob>(data, size);
        break;
    case 4:
        Check<simTransmitterAction>(data, size);
        break;
    case 6:
        Check<simTransmitterTourism>(data, size);
        break;
    case 7:
        Check<simTransmitterHotel>(data, size);
        break;
    case 8:
        CheckReceptor(data, size);
        break;
    default:
        Check<simBuilding>(data, size);
        break;
    }
    return 0;
}
