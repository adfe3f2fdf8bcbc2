// srdRoadMeshPoint: the debug marks and value labels of a road point.
#include "srdRoadMeshPoint.h"

#include "P2f.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qmFrustum.h"
#include "qmOverlayDraw.h"
#include "secFrustumTest.h"
#include "srdRoadFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

// Marks a road point in the world with wire cubes and writes one of its stored values beside it as
// text. The white and distance marks share one helper, which draws nothing while there is no
// engine. Colour and label text are computed apart from the drawing.
void Cube(const P3f& centre, float edge, uint32_t colour)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShape3D().DrawWireCube(centre, edge, colour, 0);
}

} // namespace

void srdRoadMeshPoint::DebugMark() const
{
    srdRoadDebugCube(m_Position, 0x96FF0000u);
}

void srdRoadMeshPoint::DebugMarkWhite(float edge) const
{
    Cube(m_Position, edge, 0xFFFFFFFFu);
}

uint32_t srdRoadMeshPoint::DistanceColour(float distance, float maximum)
{
    // A zero maximum counts as the far end, which avoids the division.
    float r = maximum != 0.0f ? distance / maximum : 1.0f;
    r = std::min(r, 1.0f);
    const uint32_t d = static_cast<uint32_t>(std::clamp(static_cast<int32_t>((1.0f - r) * 255.0f), 0, 255));
    // Distance 0 gives 0xFFFFFF00, half the maximum gives d = 127 and 0xFF7FFF80, and the maximum
    // or more gives 0xFF00FFFF.
    return 0xFF000000u | d << 16 | 0x0000FF00u | (255u - d);
}

void srdRoadMeshPoint::DebugMarkDistance(float maximum, float edge) const
{
    Cube(m_Position, edge, DistanceColour(m_fWorkDistance, maximum));
}

void srdRoadMeshPoint::FormatValueLabel(int32_t kind, int32_t culture, char* out, size_t size) const
{
    const int32_t index = 6 * kind + culture;
    // Six cultures to a kind: kind 2, culture 3 is index 15. An index outside the table prints
    // zeros instead of reading past the arrays.
    const bool valid = index >= 0 && index < srdPOINT_VALUE_COUNT;
    std::snprintf(out, size, "%f#%d#%x", valid ? static_cast<double>(m_afValues[index]) : 0.0,
                  valid ? m_anSources[index] : 0, m_nSerial);
}

bool srdRoadMeshPoint::DebugLabelValue(int32_t kind, int32_t culture) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    qmFrustum frustum;
    secMakeViewVolume(frustum, engine->GetViewMatrix(), engine->GetProjectionMatrix());
    // The label is formatted only for a point in view; false tells the caller that nothing was
    // drawn.
    if (!IsSphereInFrustum(frustum, m_Position, 0.5f))
        return false;
    char text[96];
    FormatValueLabel(kind, culture, text, sizeof(text));
    qmDrawTextAtWorldPoint(m_Position, P2f(), text, 0xFFFFFF00u);
    return true;
}
