// qkBenchmark: the results' properties and file, the machine identity check and the measuring run.
#include "qkBenchmark.h"

#include "pfPerformanceCounter.h"
#include "qgEngineDx.h"
#include "qgGPUBenchmark.h"
#include "qkCpuBenchmark.h"
#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkSystemInfo.h"
#include "qkXML.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpTreePropertySet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The class's table while the property manager that owns it lives.
class BenchmarkTable : public qpPropertySet<qkBenchmark>
{
public:
    // Construction makes this the table GetPropertyTable returns, so the properties are added only
    // once.
    BenchmarkTable() { s_Current = this; }
    ~BenchmarkTable() override
    {
        // Clears the pointer only if it still names this table, so a later one stays current. The
        // next GetPropertyTable call after that builds a new table.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline BenchmarkTable* s_Current = nullptr;
};

// Only the exact, case-sensitive value "skip" counts; any other value, or none, measures.
bool IsSkipped()
{
    const char* setting = std::getenv("VH_BENCHMARK");
    return setting != nullptr && std::strcmp(setting, "skip") == 0;
}

// Useful only as a difference of two calls. A failed counter or a zero frequency gives 0 instead
// of a division by zero.
double Seconds()
{
    uint64_t count = 0, frequency = 0;
    if (!pfQueryPerformanceCounter(&count) || !pfQueryPerformanceFrequency(&frequency) || frequency == 0)
        return 0.0;
    return double(count) / double(frequency);
}

} // namespace

qpPropertySet<qkBenchmark>* qkBenchmark::GetPropertyTable()
{
    if (BenchmarkTable::s_Current != nullptr)
        return BenchmarkTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    BenchmarkTable* table = qkNEW(qkMEM_CAT_PROPERTIES, BenchmarkTable);
    if (table == nullptr)
        return nullptr;
    using C = qkBenchmark;
    // The root comes before the properties, and the table is registered once it is filled. Load
    // and Save both walk this table, so a renamed property no longer matches the results files
    // already written.
    table->CreateRootProperty();
    table->AddProperty("CPU/Name", &C::m_CpuName, qpEFlag_READONLY);
    table->AddProperty("CPU/Frequency", &C::m_CpuFrequency, qpEFlag_READONLY);
    table->AddProperty("CPU/Score", &C::m_CpuScore, qpEFlag_READONLY);
    table->AddProperty("GPU/Adapter", &C::m_GpuAdapter, qpEFlag_READONLY);
    table->AddProperty("GPU/Score/VS", &C::m_ScoreVS, qpEFlag_READONLY);
    table->AddProperty("GPU/Score/PS11", &C::m_ScorePS11, qpEFlag_READONLY);
    table->AddProperty("GPU/Score/PS20", &C::m_ScorePS20, qpEFlag_READONLY);
    manager->RegisterClass(table);
    return table;
}

qkString qkBenchmark::CurrentCpuName()
{
    return qkString(qkGetCpuVendor());
}

float qkBenchmark::CurrentFrequency()
{
    uint64_t frequency = 0;
    // A counter of 3,000,000,000 ticks a second gives 3.0; a failed query gives 0.
    return pfQueryPerformanceFrequency(&frequency) ? float(double(frequency) / 1e9) : 0.0f;
}

qkString qkBenchmark::CurrentAdapter()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // Without a started engine the name is empty, so results taken that way differ from those
    // taken with a named adapter.
    return engine != nullptr && engine->IsStarted() ? engine->GetAdapterDescription() : qkString();
}

bool qkBenchmark::Load(const char* path)
{
    qpPropertySet<qkBenchmark>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr || !qkFileExists(qkString(path), true))
        return false;
    qkXML document;
    if (!document.XML_InitFromFile(path))
        return false;
    // Read into a copy, so that a file that fails half-way leaves the results as they were.
    qkBenchmark read = *this;
    qpIterator iterator = table->GetIterator(&read);
    if (!qpTreePropertySet::SerializeXML(iterator, document, 0))
        return false;
    // NaN has to be refused here: in HasMachineChanged its difference compares false against 0.1,
    // so the frequency would pass as unchanged.
    if (!std::isfinite(read.m_CpuFrequency))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qkBenchmark: %s: CPU/Frequency is not a number; the machine is measured again",
                 path);
        return false;
    }
    *this = read;
    return true;
}

bool qkBenchmark::Save(const char* path)
{
    qpPropertySet<qkBenchmark>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr)
        return false;
    qkXML document;
    qpIterator iterator = table->GetIterator(this);
    // The file is written only after the properties serialized; a failure of either step ends in
    // the report below.
    if (qpTreePropertySet::SerializeXML(iterator, document, 2) && document.XML_SaveAs(path))
        return true;
    qkREPORT(qkERR_FILE_WRITE, "qkBenchmark: the results could not be written to %s", path);
    return false;
}

bool qkBenchmark::HasMachineChanged() const
{
    const qkString current = CurrentCpuName();
    const bool currentEmpty = current.IsEmpty(), storedEmpty = m_CpuName.IsEmpty();
    // An empty name on one side only is a change; two empty names match and leave the decision to
    // the frequency and adapter.
    if (currentEmpty != storedEmpty)
        return true;
    if (!currentEmpty && strcasecmp(current.c_str(), m_CpuName.c_str()) != 0)
        return true;
    // The tolerance is absolute, in units of 10^9 ticks: 3.0 against 3.05 is the same machine, 3.0
    // against 3.2 is not.
    if (std::fabs(m_CpuFrequency - CurrentFrequency()) > 0.1f)
        return true;
    return std::strcmp(CurrentAdapter().c_str(), m_GpuAdapter.c_str()) != 0;
}

void qkBenchmark::Run(bool skipPixelShaders)
{
    const double start = Seconds();
    // The identity is recorded before the skip test, so a skipped run's saved file still matches
    // this machine when it is next loaded.
    m_CpuName = CurrentCpuName();
    m_CpuFrequency = CurrentFrequency();
    m_GpuAdapter = CurrentAdapter();
    if (IsSkipped())
    {
        m_CpuScore = m_ScoreVS = m_ScorePS11 = m_ScorePS20 = 0;
        qkREPORT(qkERR_TRACE, "qkBenchmark: skipped (VH_BENCHMARK=skip): zero scores recorded");
        return;
    }
    const int32_t cpu = qkRunCpuBenchmark();
    // A negative result becomes 0; cast directly, -1 would read as 4294967295.
    m_CpuScore = cpu > 0 ? uint32_t(cpu) : 0u;
    {
        // The block destroys the GPU test objects before the clock is read again, so the logged
        // time includes their teardown.
        qgGPUBenchmark gpu;
        m_ScoreVS = gpu.MeasureVertexScore();
        if (!skipPixelShaders)
        {
            m_ScorePS11 = gpu.MeasurePixelShader11Score();
            m_ScorePS20 = gpu.MeasurePixelShader20Score();
        }
    }
    const double seconds = Seconds() - start;
    BenchmarkTrace("benchmark: %.2f s, CPU %u, VS %u\n", seconds, m_CpuScore, m_ScoreVS);
    qkREPORT(qkERR_TRACE, "qkBenchmark: the machine was measured in %.2f s: CPU %u, vertex %u, PS 1.1 %u, PS 2.0 %u",
             seconds, m_CpuScore, m_ScoreVS, m_ScorePS11, m_ScorePS20);
}

bool qkBenchmark::LoadOrRun(const char* path, bool skipPixelShaders, bool& ran)
{
    ran = false;
    // Load has to come first, because HasMachineChanged compares the fields it fills with the
    // present machine. A failed load skips the comparison and goes straight to measuring.
    if (Load(path) && !HasMachineChanged())
        return true;
    ran = true;
    Run(skipPixelShaders);
    // If saving fails, the measured scores still stand in this object; only the return value
    // tells.
    return Save(path);
}
