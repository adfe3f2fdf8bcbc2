// sgDummy: the marker's box and axes, and the dummy's callbacks.
#include "sgDummy.h"

#include "P3f.h"
#include "qgDummyAttribute.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShape3D.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"

#include <cmath>

namespace {

// The colours as (alpha, red, green, blue).
constexpr uint32_t s_BoxColour = 0xFFC8C840u;
constexpr uint32_t s_AxisColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

// A zero vector comes back unchanged, which avoids dividing by zero.
P3f Normalised(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : v;
}

} // namespace

// Fills all 15 entries in world space: 12 box edges, then 3 axes. The box reaches s to each side
// of the node's origin before the world matrix is applied.
void sgDummy::GetMarkerLines(float s, Line out[15]) const
{
    const qmMatrix& world = GetWorldMatrix();
    P3f corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = qmTransformPoint(P3f((i & 1) != 0 ? s : -s, (i & 2) != 0 ? s : -s, (i & 4) != 0 ? s : -s), world);
    // Bits 0, 1 and 2 of a corner's index choose the sign of x, y and z. Joining a corner only to
    // those with one more bit set gives each edge once: corner 0 goes to 1, 2 and 4, corner 5 only
    // to 7.
    int line = 0;
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0)
                out[line++] = Line{corners[i], corners[i | bit], s_BoxColour};
    const P3f origin = world.GetTranslation();
    const P3f axes[3] = {P3f(1.0f, 0.0f, 0.0f), P3f(0.0f, 1.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f)};
    // Normalising after the transform keeps each axis 2 * s long under a scaled node, while the
    // box scales with it.
    for (int i = 0; i < 3; ++i)
        out[line++] =
            Line{origin, origin + Normalised(qmTransformDirection(axes[i], world)) * (2.0f * s), s_AxisColours[i]};
}

void sgDummy::DrawMarker(qgRenderContext& context) const
{
    if (context.m_PassKind != 1)
        return;
    const qgRenderAttribute* attribute = context.GetAttribute(qgDummyAttribute::Kind);
    // The kind must match before the static_cast below.
    if (attribute == nullptr || attribute->GetKind() != qgDummyAttribute::Kind)
        return;
    const qgDummyAttribute& marker = *static_cast<const qgDummyAttribute*>(attribute);
    qgEngineDx* engine = qgEngineDx::Get();
    if (!marker.m_Show || engine == nullptr || !engine->IsStarted())
        return;
    Line lines[15];
    GetMarkerLines(marker.m_Size, lines);
    qgShape3D& shapes = engine->GetShape3D();
    for (const Line& line : lines)
        shapes.DrawLine(line.m_From, line.m_To, line.m_Colour);
}

bool sgDummy::ActionRender(sgNode* node, qgRenderContext* context, sgActionRender&)
{
    qkPROBASE_SCOPE("sgDummy:ActionRender");
    if (context != nullptr)
        static_cast<const sgDummy*>(node)->DrawMarker(*context);
    return true;
}

// The key is 0 whatever the eye's distance.
bool sgDummy::ActionDepthSort(float& priority, sgNode*, const P3f&, sgActionDepthSort&)
{
    priority = 0.0f;
    return true;
}
