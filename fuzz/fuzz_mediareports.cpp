// Fuzz target of the media reports' two files: by its first byte the rest is MediaReports.ini (the report kinds)
// or MediaReportsRequest.xml (the requests' settings). Every section gives one kind that its name finds, with a
// stay and a wait of 0 or more milliseconds, whose names expand into the cultures' words; a settings file that
// is refused changes no setting, one that is taken leaves no delay below 0.
#include "FuzzHarness.h"
#include "qkINI.h"
#include "qkUniString.h"
#include "qpPropertyManager.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckKinds(const uint8_t* data, size_t size)
{
    qkINI ini;
    ini.Parse(qkString(std::string(reinterpret_cast<const char*>(data), size).c_str()), true);
    simMediaReportManager manager(nullptr);
    FUZZ_REQUIRE(manager.LoadKinds(ini));
    FUZZ_REQUIRE(manager.GetKinds().size() == ini.GetSectionCount());
    const int32_t cultureA = size > 0 ? int32_t(data[0] % 8) - 1 : 0;
    const int32_t cultureD = size > 1 ? int32_t(data[1] % 8) - 1 : 0;
    for (const simMediaReportKind& kind : manager.GetKinds())
    {
        FUZZ_REQUIRE(manager.FindKind(kind.m_Name.c_str()) != nullptr);
        FUZZ_REQUIRE(kind.m_Duration >= 0 && kind.m_LongestWait >= 0);
        simMediaReportManager::ExpandVideoWords(kind.m_VideoName, cultureA, cultureD);
        simMediaReportManager::ExpandCultureWords(qkToWideString(kind.m_TextKey), cultureA, cultureD);
    }
}

// The settings that a refused file must leave as they were.
struct Kept
{
    explicit Kept(const simMediaReportRequest& r)
        : m_Delays{r.m_LastCallDelay, r.m_DelayBeforeNoRecruit, r.m_StandardDelayBetweenTwoMR},
          m_Traffic(r.m_TrafficThreshold), m_Step(r.m_CongratSizeStepThreshold), m_Money(r.m_CongratMoneyFactThreshold)
    {
    }
    bool operator==(const Kept&) const = default;
    int64_t m_Delays[3];
    float m_Traffic;
    int32_t m_Step;
    float m_Money;
};

void CheckSettings(const uint8_t* data, size_t size)
{
    if (qpPropertyManager::Get() == nullptr && qpPropertyManager::Start(false) == nullptr)
        std::abort();
    static const std::string s_Path = FuzzProcessFolder("fuzz_mediareports") + "/MediaReportsRequest.xml";
    FUZZ_REQUIRE(FuzzWriteFile(s_Path, data, size));
    simMediaReportRequest requests;
    requests.m_LastCallDelay = 7;
    requests.m_TrafficThreshold = 0.25f;
    const Kept before(requests);
    if (requests.LoadSettings(s_Path.c_str()))
        FUZZ_REQUIRE(requests.m_LastCallDelay >= 0 && requests.m_DelayBeforeNoRecruit >= 0 &&
                     requests.m_StandardDelayBetweenTwoMR >= 0);
    else
        FUZZ_REQUIRE(Kept(requests) == before);
    requests.BuildThresholds();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    FuzzSilenceDefaultHandler();
    if (size == 0 || size > (1u << 16))
        return 0;
    if ((data[0] & 1) != 0)
        CheckSettings(data + 1, size - 1);
    else
        CheckKinds(data + 1, size - 1);
    return 0;
}
