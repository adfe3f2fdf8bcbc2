// qkStreamIO: the two-way stream that every Serialize operation of the system receives.
#pragma once

#include "qkStreamIn.h"
#include "qkStreamOut.h"

#include <cstdint>

// Stream modes: reading, writing, and the mode that the tagged sections count as reading while Serialize
// writes in it.
enum : int32_t
{
    qkSTREAM_MODE_CLOSED = 0,
    qkSTREAM_MODE_READ = 1,
    qkSTREAM_MODE_WRITE = 2,
    qkSTREAM_MODE_3 = 3,
};

// A stream with both sides and a mode, so that one Serialize per class both saves and loads: mode 1 reads,
// every other mode writes. The stream also remembers whether a tagged section on it was found damaged, so
// that a loader can refuse a whole file instead of building from garbage.
class qkStreamIO : public qkStreamIn, public qkStreamOut
{
public:
    uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override = 0;
    virtual void SetMode(int32_t mode) { m_Mode = mode; }
    virtual int32_t GetMode() { return m_Mode; }
    virtual uint32_t GetLength() = 0;
    uint32_t Write(const void* buffer, uint32_t elementSize, uint32_t count) override = 0;

    // Reads in mode 1 and writes in every other mode.
    uint32_t Serialize(void* buffer, uint32_t elementSize, uint32_t count) override
    {
        return GetMode() == qkSTREAM_MODE_READ ? Read(buffer, elementSize, count) : Write(buffer, elementSize, count);
    }

    // Bytes between the position and the end (0 when the position lies at or past the end): what a count
    // read from the stream may claim at most.
    uint32_t GetRemaining();

    // Transfers the module tag a | b << 8 | c << 16 | d << 24 and the version; false, with a report, when the
    // tag read differs, the stream ends inside the header, or the version is below the minimum.
    bool SerializeModuleHeader(uint32_t& version, uint32_t minimum, char a, char b, char c, char d,
                               const char* moduleName);

    // Set when a tagged section read from this stream had a wrong tag or a newer version, or ended early.
    bool HasDataError() const { return m_DataError; }
    void SetDataError() { m_DataError = true; }
    void ClearDataError() { m_DataError = false; }

private:
    int32_t m_Mode = qkSTREAM_MODE_READ;
    bool m_DataError = false;
};
