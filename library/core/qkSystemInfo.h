// qkSystemInfo: the machine's memory and first display device, as the benchmark and the graphics options read them.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVirtualBase.h"

#include <cstdint>

class qkINI;

// What the render engine says of its display devices: how many, the first one's name, its driver's version
// text and its memory in MB (0 when the device does not tell).
struct qkDisplayDeviceReport
{
    uint32_t m_Count = 0;
    qkString m_Description;
    qkString m_DriverVersion;
    uint32_t m_MemoryMB = 0;
};

// The program's one report of the machine: the physical memory (the kernel's memory report, kept as the
// nearest multiple of 64 MB) and the first display device's name, driver version and memory, which the render
// engine gives through the display query (the core cannot ask the device itself). Made once the device
// exists; a library singleton.
class qkSystemInfo : public qkVirtualBase
{
public:
    // Stores the settings file (may be null: the driver manufacturers stay empty), becomes the program's
    // instance and runs Refresh.
    explicit qkSystemInfo(qkINI* ini = nullptr);
    ~qkSystemInfo() override;
    qkSystemInfo(const qkSystemInfo&) = delete;
    qkSystemInfo& operator=(const qkSystemInfo&) = delete;

    static qkSystemInfo* Get();
    static bool Has() { return Get() != nullptr; }

    // Clears every member, reads the driver manufacturers of the settings file ("DRIVERS_MANUFACTURERS",
    // "NAME1", "NAME2", ... until "NULL"), then QueryDisplayDevice; its result.
    int32_t Refresh();
    // Reads the physical memory (-1 when the kernel's report cannot be read: every member stays 0), then the
    // display devices through the display query (none without one); 0 when the memory was read.
    int32_t QueryDisplayDevice();

    uint32_t GetDisplayDeviceCount() const { return m_DisplayDevices; }
    float GetDriverVersion() const { return m_DriverVersion; }
    const qkUniString& GetDeviceDescription() const { return m_Description; }
    const qkString& GetDeviceDescriptionText() const { return m_DescriptionText; }
    uint32_t GetDisplayMemory() const { return m_DisplayMemory; }
    float GetPhysicalMemory() const { return m_PhysicalMemory; }
    // The bus report of the device; this machine's devices have none, so it stays empty.
    const qkString& GetAgpText() const { return m_AgpText; }
    const qkVString& GetDriverManufacturers() const { return m_DriverManufacturers; }

    // The render engine's answer about the display devices (false: it could not say).
    using DisplayQuery = bool (*)(qkDisplayDeviceReport& report);
    static void SetDisplayQuery(DisplayQuery query);
    // For tests: the file read as the kernel's memory report (null: the system's own).
    static void SetMemoryReportPath(const char* path);

    // Megabytes to the nearest multiple of 64; halfway values go up (96 gives 128).
    static float NearestMultipleOf64(float megabytes);
    // The version number in a driver's version text: the number after "Mesa " when it names Mesa, else its
    // first number ("4.5 (Core Profile) Mesa 23.2.1" gives 23.2, "3.3.0 NVIDIA 535.1" gives 3.3); 0 without one.
    static float ParseDriverVersion(const char* text);
    // The total memory of a kernel memory report ("MemTotal:  16384000 kB") in MB; false without that line.
    static bool ParseMemoryReport(const char* text, double& megabytes);

private:
    void Clear();

    qkINI* m_Ini = nullptr;
    uint32_t m_DisplayDevices = 0;
    float m_DriverVersion = 0.0f;
    qkUniString m_Description;
    qkString m_DescriptionText;
    uint32_t m_DisplayMemory = 0;
    float m_PhysicalMemory = 0.0f;
    qkString m_AgpText;
    qkVString m_DriverManufacturers;
};

// The benchmark's trace: printf-style text of at most 2047 characters to the debugger output.
void BenchmarkTrace(const char* format, ...);
