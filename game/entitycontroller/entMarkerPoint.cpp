// entMarkerPoint: a marker point of an entity, and the list of them that the entity's record carries.
#include "entMarkerPoint.h"

#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

// The floats pass through a local array, so one call serves both directions: writing gives p back
// its own values, and a short transfer leaves p unchanged.
bool SerializePoint(qkStreamIO& stream, P3f& p)
{
    float v[3] = {p.x, p.y, p.z};
    if (stream.Serialize(v, 4, 3) != 3)
        return false;
    p = P3f(v[0], v[1], v[2]);
    return true;
}

constexpr uint32_t GREEN = 0xFF00FF00u; // bytes blue 0, green 255, red 0, alpha 255
constexpr uint32_t RED = 0xFFFF0000u;   // bytes blue 0, green 0, red 255, alpha 255

} // namespace

bool entMarkerPoint::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (version == 1)
        ok = SerializePoint(stream, m_SecondPosition);
    ok = ok && SerializePoint(stream, m_Position) && stream.Serialize(&m_Flag, 1, 1) == 1;
    // The tag check stands left of the && so that it runs even after a field has failed.
    return tag.CheckSectionTag() && ok;
}

void entMarkerPoint::Draw() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (m_Flag != 0)
        engine->GetShape3D().DrawSphere(m_Position, 50.0f, GREEN);
    else
        engine->GetShape3D().DrawSphere(P3f(m_Position.x, m_Position.y, m_Position.z + 10.0f), 50.0f, RED);
}

bool entMarkerPointList::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    uint32_t count = static_cast<uint32_t>(m_Points.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        m_Points.clear();
        // Dividing the bytes left avoids the overflow that count * MIN_POINT_BYTES could have:
        // with 100 bytes left, 100 / 21 gives 4, so a count of 5 is refused. The list is already
        // empty by then.
        if (count > stream.GetRemaining() / MIN_POINT_BYTES)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entMarkerPointList: %u points run past the record", count);
            stream.SetDataError();
            return false;
        }
        m_Points.resize(count);
    }
    // The same loop loads and saves; it stops at the first point that fails, and on loading the
    // list then keeps its full size.
    for (entMarkerPoint& point : m_Points)
        if (!point.Serialize(stream))
            return false;
    return tag.CheckSectionTag();
}

void entMarkerPointList::Draw() const
{
    for (const entMarkerPoint& point : m_Points)
        point.Draw();
}
