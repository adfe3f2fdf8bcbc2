// entDummyRecord: the dummy points of an entity's model, kept with the entity's record.
#include "entDummyRecord.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmOverlayDraw.h"

#include <cstdio>

// Reads or writes a list of model-space points in a tagged section, and labels them on screen. One
// function serves both directions, told apart by the stream's mode, so the order of the fields
// cannot differ between saving and loading.
bool entDummyRecord::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    uint32_t count = static_cast<uint32_t>(m_Points.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        // A point takes 12 bytes, three floats of four. With 30 bytes left at most two points fit,
        // so a count of 3 is refused. Dividing what is left cannot overflow, as count * 12 could.
        if (count > stream.GetRemaining() / 12)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entDummyRecord: %u points run past the record", count);
            stream.SetDataError();
            return false;
        }
        // The points are gathered aside and swapped in after the last one, so a read that stops
        // among them leaves the old list whole.
        qkVector<P3f> points;
        for (uint32_t i = 0; i < count; ++i)
        {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            if (stream.Serialize(xyz, 4, 3) != 3)
                return false;
            points.push_back(P3f(xyz[0], xyz[1], xyz[2]));
        }
        m_Points.swap(points);
    }
    else
        for (P3f& point : m_Points)
        {
            float xyz[3] = {point.x, point.y, point.z};
            if (stream.Serialize(xyz, 4, 3) != 3)
                return false;
        }
    return tag.CheckSectionTag();
}

void entDummyRecord::DrawInfo(const float* world) const
{
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        const P3f& p = m_Points[i];
        // Elements 12 to 14 hold the translation. With a null matrix the points are drawn where
        // they are stored.
        const P3f at = world != nullptr ? P3f(p.x * world[0] + p.y * world[4] + p.z * world[8] + world[12],
                                              p.x * world[1] + p.y * world[5] + p.z * world[9] + world[13],
                                              p.x * world[2] + p.y * world[6] + p.z * world[10] + world[14])
                                        : p;
        char text[16];
        std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(i));
        qmDrawTextAtWorldPoint(at, P2f(), text, 0xFFFFFFFFu);
    }
}
