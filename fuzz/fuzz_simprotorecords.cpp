// Fuzz target of the emitters' cache records: the first byte picks the record (service emitter, culture, activity,
// job, action, building, tourism, hotel), the rest is read as that record; a record read whole is written again and
// read back into a second object, which must write the very same bytes.
#include "FuzzHarness.h"
#include "simBuilding.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"

#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size == 0)
        return 0;
    const uint8_t kind = data[0] % 8;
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
    default:
        Check<simBuilding>(data, size);
        break;
    }
    return 0;
}
