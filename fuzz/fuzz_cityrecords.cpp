// Fuzz target of the city rules' records inside the city record: the first byte picks the city variation, one
// catastrophe record, the counters, the difficulty record, the calendar record or a player.ini; each is read, its
// fields checked, written, read back and written again to the same bytes.
#include "FuzzHarness.h"

#include "qkStreamBin.h"
#include "simCityCata.h"
#include "simCityCataRecord.h"
#include "simCityVar.h"
#include "simDifficulty.h"
#include "simTimeModule.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

template <class Record> std::vector<uint8_t> Written(Record& record)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(record.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// Reads the written bytes into a fresh record and requires the same bytes from it.
template <class Record> void RequireRoundTrip(Record& record)
{
    const std::vector<uint8_t> first = Written(record);
    Record again;
    qkStreamBin in;
    FUZZ_REQUIRE(in.CreateCopy(first.data(), uint32_t(first.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    FUZZ_REQUIRE(again.Serialize(in) && !in.HasDataError());
    FUZZ_REQUIRE(Written(again) == first);
}

// The calendar's record goes through its own member; this gives it the shape of the others.
struct Calendar
{
    simTimeModule m_Module{nullptr};
    bool Serialize(qkStreamIO& stream) { return m_Module.SerializeRecord(stream); }
};

void Variation(qkStreamBin& input)
{
    simCityVar var;
    var.Serialize(input);
    for (int64_t now : {int64_t(0), int64_t(1000), int64_t(3750000), INT64_MAX / 4})
    {
        var.DailyUpdate(now);
        for (float result : var.m_Results)
            FUZZ_REQUIRE(!std::isnan(result));
    }
    var.UpdateCityLevel(3, false, 5000, 0);
    RequireRoundTrip(var);
}

void Catastrophe(qkStreamBin& input)
{
    simCityCataRecord record;
    record.Serialize(input);
    for (int64_t now : {int64_t(0), int64_t(1500), int64_t(1) << 40, INT64_MAX})
        record.DailyUpdate(now);
    FUZZ_REQUIRE(!record.m_Active || record.m_End == INT64_MAX || record.m_Start == INT64_MAX);
    RequireRoundTrip(record);
}

void Counters(qkStreamBin& input)
{
    simCityCata cata;
    cata.Serialize(input);
    FUZZ_REQUIRE(cata.GetEntryCount() <= input.GetLength());
    RequireRoundTrip(cata);
}

void Difficulty(qkStreamBin& input)
{
    simDifficulty difficulty;
    difficulty.Load(nullptr, nullptr);
    difficulty.Serialize(input);
    FUZZ_REQUIRE(difficulty.GetLevel() >= 0 && difficulty.GetLevel() <= 2);
    RequireRoundTrip(difficulty);
}

void CalendarRecord(qkStreamBin& input)
{
    Calendar calendar;
    calendar.Serialize(input);
    simTimeModule& module = calendar.m_Module;
    FUZZ_REQUIRE(module.GetMonth() >= 0 && module.GetMonth() < 12 && module.GetDay() >= 0 && module.GetDay() < 30);
    for (int32_t i = 0; i < 4; ++i)
        module.Advance(200 + 1000 * i, 0, 1000.0f, 30.0f);
    FUZZ_REQUIRE(module.GetDayClock() >= 0 && module.GetDayClock() < 1000);
    RequireRoundTrip(calendar);
}

void PlayerFile(const uint8_t* data, size_t size)
{
    const std::string path = FuzzProcessFolder("fuzz_cityrecords") + "/player.ini";
    if (!FuzzWriteFile(path, data, size))
        return;
    simDifficulty difficulty;
    difficulty.Load(nullptr, path.c_str());
    FUZZ_REQUIRE(difficulty.GetLevel() >= 0 && difficulty.GetLevel() <= 2);
    RequireRoundTrip(difficulty);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 16))
        return 0;
    const uint8_t selector = data[0] % 6;
    if (selector == 5)
    {
        PlayerFile(data + 1, size - 1);
        return 0;
    }
    qkStreamBin input;
    if (!FuzzAttachInput(input, data + 1, size - 1, 1u << 16))
        return 0;
    switch (selector)
    {
    case 0:
        Variation(input);
        break;
    case 1:
        Catastrophe(input);
        break;
    case 2:
        Counters(input);
        break;
    case 3:
        Difficulty(input);
        break;
    default:
        CalendarRecord(input);
        break;
    }
    return 0;
}
