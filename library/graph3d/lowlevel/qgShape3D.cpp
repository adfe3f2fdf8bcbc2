// qgShape3D: lines and line strips, kept in the engine's list of draws on the null device.
#include "qgShape3D.h"

#include "qgDrawRecord.h"
#include "qgEngineDx.h"

namespace {

void Record(const qgDrawRecord& record)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RecordDraw(record);
}

} // namespace

void qgShape3D::DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour)
{
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Line;
    record.m_Points = {from, to};
    record.m_Colour = fromColour;
    record.m_SecondColour = toColour;
    Record(record);
}

void qgShape3D::DrawLineStrip(const std::vector<P3f>& points, uint32_t colour)
{
    if (points.size() < 2)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_LineStrip;
    record.m_Points = points;
    record.m_Colour = colour;
    Record(record);
}
