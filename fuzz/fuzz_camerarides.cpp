// Fuzz target of the editor's camera ride file: any bytes read as MyRide.dat and written again. Nothing may crash,
// the limits hold (at most 1,000 rides of 10,000 keys, names of 255 characters, finite values), and a file read
// whole saves back byte for byte, as read again it gives the same rides.
#include "FuzzHarness.h"
#include "cCameraRide.h"
#include "qkErrorManager.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Quiet(const qkErrorInfo&)
{
    return false;
}

bool Finite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool s_Quiet = [] {
        qkErrorManager::Get()->SetDefaultHandler(Quiet);
        return true;
    }();
    (void)s_Quiet;
    qkStreamBin in;
    if (size > 0)
        in.CreateCopy(data, uint32_t(size));
    in.SetMode(qkSTREAM_MODE_READ);
    uint32_t counter = 0;
    qkVector<cCameraRide> rides;
    const bool whole = cReadRides(in, counter, rides);
    Check(rides.size() <= cCameraRide::MAX_RIDES);
    for (const cCameraRide& ride : rides)
    {
        Check(ride.m_Keys.size() <= cCameraRide::MAX_KEYS);
        Check(ride.m_Name.GetLength() <= cCameraRideKey::MAX_NAME);
        for (const cCameraRideKey& key : ride.m_Keys)
            Check(key.m_Name.GetLength() <= cCameraRideKey::MAX_NAME && Finite(key.m_Position) &&
                  Finite(key.m_Target) && std::isfinite(key.m_Fov));
    }
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    Check(cWriteRides(out, counter, rides));
    // What was written reads back to the same rides.
    qkStreamBin again;
    if (out.GetLength() > 0)
        again.CreateCopy(out.GetBuffer(), out.GetLength());
    again.SetMode(qkSTREAM_MODE_READ);
    uint32_t counterAgain = 0;
    qkVector<cCameraRide> ridesAgain;
    Check(cReadRides(again, counterAgain, ridesAgain));
    Check(counterAgain == counter && ridesAgain == rides);
    // A file of the current versions read whole and with nothing after it is written back byte for byte.
    if (whole && in.Tell() == size && out.GetLength() == size)
        Check(std::memcmp(out.GetBuffer(), data, size) == 0);
    return 0;
}
