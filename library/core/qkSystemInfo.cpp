// qkSystemInfo: the kernel's memory report, the render engine's display devices and the benchmark's trace.
#include "qkSystemInfo.h"

#include "pfDebugOutput.h"
#include "qkINI.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Collects facts about the machine: manufacturer names from the settings, physical memory from the
// kernel's text report and the first display device from a callback. Constructing an object
// registers it as the current one and runs Refresh, which clears the old values, reads the names
// and then queries memory and display. The callback and the report path are shared by all objects,
// so they must be set before construction, or Refresh called again afterwards.
qkSystemInfo* s_Info = nullptr;
qkSystemInfo::DisplayQuery s_DisplayQuery = nullptr;
// Empty selects the system's own report.
std::string s_MemoryReportPath;

constexpr const char* s_SystemMemoryReport = "/proc/meminfo";

bool ReadMemoryReport(double& megabytes)
{
    const std::string path = s_MemoryReportPath.empty() ? s_SystemMemoryReport : s_MemoryReportPath;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[4096];
    size_t read = 0;
    // Read in chunks until the end, since files under /proc do not tell their length beforehand;
    // the text stops growing once it holds 65536 characters.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536)
        text.append(buffer, read);
    std::fclose(file);
    return qkSystemInfo::ParseMemoryReport(text.c_str(), megabytes);
}

} // namespace

void BenchmarkTrace(const char* format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 2047 characters and still end in a zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    pfDebugOutput(text);
}

qkSystemInfo::qkSystemInfo(qkINI* ini) : m_Ini(ini)
{
    s_Info = this;
    // The result is dropped here; a caller that needs the status calls Refresh itself.
    Refresh();
}

qkSystemInfo::~qkSystemInfo()
{
    // An older object that goes away must not unregister a newer one that has taken its place.
    if (s_Info == this)
        s_Info = nullptr;
}

qkSystemInfo* qkSystemInfo::Get()
{
    return s_Info;
}

void qkSystemInfo::SetDisplayQuery(DisplayQuery query)
{
    s_DisplayQuery = query;
}

void qkSystemInfo::SetMemoryReportPath(const char* path)
{
    s_MemoryReportPath = path != nullptr ? path : "";
}

void qkSystemInfo::Clear()
{
    m_DisplayDevices = 0;
    m_DriverVersion = 0.0f;
    m_Description = qkUniString();
    m_DescriptionText = qkString();
    m_DisplayMemory = 0;
    m_PhysicalMemory = 0.0f;
    m_AgpText = qkString();
    m_DriverManufacturers.clear();
}

int32_t qkSystemInfo::Refresh()
{
    Clear();
    if (m_Ini != nullptr)
        for (int32_t i = 1;; ++i)
        {
            // Keys run NAME1, NAME2 and so on, and the first value equal to NULL, in upper or
            // lower case, ends the list; names numbered after it are not looked at.
            char key[32];
            std::snprintf(key, sizeof key, "NAME%d", i);
            m_Ini->GetValue("DRIVERS_MANUFACTURERS", key, "NULL");
            const qkString value = m_Ini->GetCurrentValue();
            if (strcasecmp(value.c_str(), "NULL") == 0)
                break;
            m_DriverManufacturers.push_back(value);
        }
    return QueryDisplayDevice();
}

// For example, 15931.6 gives 15936 (249 * 64), 96 lies midway and gives 128, and 31 gives 0. Zero,
// negative and non-finite input gives 0.
float qkSystemInfo::NearestMultipleOf64(float megabytes)
{
    const double m = megabytes;
    if (!std::isfinite(m) || m <= 0.0)
        return 0.0f;
    // Steps of 64 while the next multiple is not farther than the one held; a tie goes up.
    double k = 0.0;
    if (std::fabs(m - k) < std::fabs(m - (k + 64.0)))
        return 0.0f;
    while (std::fabs(m - (k + 64.0)) <= std::fabs(m - k))
        k += 64.0;
    return float(k);
}

float qkSystemInfo::ParseDriverVersion(const char* text)
{
    if (text == nullptr)
        return 0.0f;
    // The number after "Mesa " wins over an earlier one: "4.6 Mesa 23.2.1" gives 23.2, not 4.6.
    // Without that word the first digit in the text starts the number.
    const char* start = std::strstr(text, "Mesa ");
    start = start != nullptr ? start + 5 : text;
    while (*start != 0 && !(*start >= '0' && *start <= '9'))
        ++start;
    if (*start == 0)
        return 0.0f;
    // The major and minor numbers only: "23.2.1" is 23.2.
    char number[32] = {};
    size_t length = 0;
    bool dot = false;
    // The bound keeps the last byte zero for strtof. A second dot or any other character ends the
    // number.
    for (const char* c = start; *c != 0 && length + 1 < sizeof number; ++c)
    {
        if (*c >= '0' && *c <= '9')
            number[length++] = *c;
        else if (*c == '.' && !dot)
        {
            dot = true;
            number[length++] = '.';
        }
        else
            break;
    }
    return std::strtof(number, nullptr);
}

// The label counts only at the start of a line. "MemTotal: 16314000 kB" gives about 15931.6; on
// false, megabytes is left unchanged.
bool qkSystemInfo::ParseMemoryReport(const char* text, double& megabytes)
{
    if (text == nullptr)
        return false;
    for (const char* line = text; line != nullptr && *line != 0;)
    {
        if (std::strncmp(line, "MemTotal:", 9) == 0)
        {
            char* end = nullptr;
            const unsigned long long kilobytes = std::strtoull(line + 9, &end, 10);
            // An unmoved end pointer means that no digits were found.
            if (end == line + 9 || kilobytes == 0)
                return false;
            megabytes = double(kilobytes) / 1024.0;
            return true;
        }
        line = std::strchr(line, '\n');
        line = line != nullptr ? line + 1 : nullptr;
    }
    return false;
}

// Returns 0 on success, -1 without a usable memory report and -2 when the display callback fails;
// after -2 the physical memory is already stored. It clears nothing itself and relies on Refresh
// for that.
int32_t qkSystemInfo::QueryDisplayDevice()
{
    double megabytes = 0.0;
    if (!ReadMemoryReport(megabytes))
    {
        BenchmarkTrace("Couldn't read the kernel's memory report!\n");
        return -1;
    }
    m_PhysicalMemory = NearestMultipleOf64(float(megabytes));
    BenchmarkTrace("physical memory: %g MB\n", double(m_PhysicalMemory));
    qkDisplayDeviceReport report;
    // Having no callback is no failure: the report then keeps its default values.
    if (s_DisplayQuery != nullptr && !s_DisplayQuery(report))
    {
        BenchmarkTrace("Couldn't GetNumDisplayDevices()\n");
        return -2;
    }
    m_DisplayDevices = report.m_Count;
    BenchmarkTrace("Num Display Devices:  %d\n", int(m_DisplayDevices));
    // With no device the display fields keep the values that Clear gave them.
    if (m_DisplayDevices > 0)
    {
        m_DescriptionText = report.m_Description;
        m_Description = qkToWideString(report.m_Description);
        m_DriverVersion = ParseDriverVersion(report.m_DriverVersion.c_str());
        m_DisplayMemory = report.m_MemoryMB;
        BenchmarkTrace("Device %d Description:    %s\n", 0, m_DescriptionText.c_str());
        BenchmarkTrace("Device %d Driver version:  %g\n", 0, double(m_DriverVersion));
        BenchmarkTrace("Device %d Physical mem:    %d MB\n", 0, int(m_DisplayMemory));
    }
    return 0;
}
