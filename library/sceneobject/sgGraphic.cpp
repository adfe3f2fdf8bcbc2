// sgGraphic: the graphic node's spheres, box, draw, debug draw and default callbacks.
#include "sgGraphic.h"

#include "qgEngineDx.h"
#include "qgNodeAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShape3D.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgParticle.h"

#include <cmath>

namespace {

constexpr uint32_t s_BoxColour = 0xFFFFFFFFu;
constexpr uint32_t s_SphereColour = 0xFF202080u;
constexpr uint32_t s_MeshBoxColour = 0xFF208020u;

// The twelve edges of the box between two corners, placed by the matrix, as lines.
void DrawBoxLines(qgShape3D& shapes, const P3f& low, const P3f& high, const qmMatrix& world, uint32_t colour)
{
    P3f corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = qmTransformPoint(
            P3f((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z), world);
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0)
                shapes.DrawLine(corners[i], corners[i | bit], colour);
}

qgShape3D* Shapes()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? &engine->GetShape3D() : nullptr;
}

// Every action set made once this library is loaded gets the default callbacks of its node kinds.
struct DefaultCallbacks
{
    DefaultCallbacks() { sgActionCtrl::AddDefaultRegistrar(&sgGraphic::RegisterDefaultCallbacks); }
} s_DefaultCallbacks;

} // namespace

void sgGraphic::RegisterDefaultCallbacks(sgActionCtrl& actions)
{
    actions.GetCulling().SetTypeCallback(Type_Graphic, &sgGraphic::ActionCulling);
    actions.GetCulling().SetTypeCallback(Type_Mesh, &sgMesh::ActionCulling);
    actions.GetCulling().SetSeenTest(&sgGraphic::IsSeenByCull);
    actions.GetDepthSort().SetTypeCallback(Type_Graphic, &sgGraphic::ActionDepthSort);
    actions.GetPicking().SetTypeCallback(Type_Graphic, &sgGraphic::ActionPicking);
    actions.GetClearLightset().SetTypeCallback(Type_Mesh, &sgMesh::ActionClearLight);
    actions.GetLightset().SetTypeCallback(Type_Mesh, &sgMesh::ActionPrepareLightset);
    actions.GetBoneNames().RegisterTypeCallback(Type_Mesh, &sgMesh::ActionVisitUnskinned);
    actions.GetTimeAction().SetTypeCallback(Type_Particle, &sgParticle::ActionTime);
    actions.GetPicking().SetTypeCallback(Type_Mesh, &sgMesh::ActionPicking);
    actions.GetPicking().SetTypeCallback(Type_Actor, &sgActor::ActionPicking);
    actions.GetDepthSort().SetTypeCallback(Type_Actor, &sgActor::ActionDepthSort);
    actions.GetRender().SetTypeCallback(Type_Actor, &sgActor::ActionRender);
    actions.GetCulling().SetTypeCallback(Type_Actor, &sgActor::ActionCulling);
    actions.GetDeformers().SetTypeCallback(Type_Graphic, &sgGraphic::ActionDeformers);
    actions.GetModifier().SetTypeCallback(Type_Graphic, &sgGraphic::ActionModifier);
    actions.GetActorAction().SetTypeCallback(Type_Graphic, &sgGraphic::ActionActor);
    actions.GetDebugDraw().SetTypeCallback(Type_Graphic, &sgGraphic::ActionDebugDraw);
    actions.GetDebugDraw().SetTypeCallback(Type_Light, &sgLight::ActionDrawDebug);
}

bool sgGraphic::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    if (!IsShown(node))
        return false;
    // A kind declared a graphic that is none (a billboard without callbacks of its own) is passed.
    if (!node->IsType(Type_Graphic))
        return true;
    sgGraphic& graphic = *static_cast<sgGraphic*>(node);
    const qmSphere sphere = graphic.GetWorldBoundingSphere();
    // The sectors' sphere test, reached through the drawing hooks.
    graphic.SetVisible(qmGetOverlayDrawHooks().m_IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius));
    return true;
}

bool sgGraphic::ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort&)
{
    priority = -1.0f;
    if (!IsShown(node))
        return false;
    if (!node->IsDrawable())
        return true;
    // A kind declared a graphic that is none is keyed by its place.
    P3f centre = node->GetWorldMatrix().GetTranslation();
    if (node->IsType(Type_Graphic))
    {
        const sgGraphic& graphic = *static_cast<const sgGraphic*>(node);
        if (!graphic.IsVisible())
            return true;
        centre = graphic.GetWorldBoundingSphere().m_Center;
    }
    const float dx = centre.x - eye.x, dy = centre.y - eye.y, dz = centre.z - eye.z;
    priority = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

bool sgGraphic::ActionPicking(sgNode* node, const sgPickQuery&, sgActionPicking&)
{
    return IsShown(node);
}

namespace {

// The node as a graphic when it is one; null otherwise (a kind declared a graphic that is none).
sgGraphic* AsGraphic(sgNode* node)
{
    return node->IsType(sgNode::Type_Graphic) ? static_cast<sgGraphic*>(node) : nullptr;
}

} // namespace

bool sgGraphic::ActionDeformers(sgNode* node, sgActionDeformers&)
{
    if (!IsShown(node))
        return false;
    if (sgGraphic* graphic = AsGraphic(node))
        graphic->UpdateDeformers();
    return true;
}

bool sgGraphic::ActionModifier(sgNode* node, sgActionModifier&)
{
    if (!IsShown(node))
        return false;
    if (sgGraphic* graphic = AsGraphic(node))
        graphic->UpdateSkin();
    return true;
}

bool sgGraphic::ActionActor(sgNode* node, sgActionActor&)
{
    if (!IsShown(node))
        return false;
    if (sgGraphic* graphic = AsGraphic(node))
        graphic->UpdateActor();
    return true;
}

bool sgGraphic::ActionDebugDraw(sgNode* node, const sgDebugDrawSettings* settings, sgActionDebugDraw&)
{
    if (!IsShown(node))
        return false;
    if (settings != nullptr && node->IsType(Type_Graphic))
        static_cast<sgGraphic*>(node)->DebugDraw(*settings);
    return true;
}

namespace {

// The sphere through a matrix: the centre as a point; the radius times the longest of the three axes the matrix
// carries the local ones to (row vectors: axis i becomes row i), which is the distance from the carried centre to
// the carried centre + radius along that axis without the loss of taking two far points apart. An unbounded
// sphere stays unbounded.
qmSphere CarrySphere(const qmSphere& sphere, const qmMatrix& m)
{
    const P3f centre = qmTransformPoint(sphere.m_Center, m);
    if (!(sphere.m_Radius < sgGraphic::UNBOUNDED))
        return qmSphere(centre, sphere.m_Radius);
    float longest = 0.0f;
    for (int i = 0; i < 3; ++i)
        longest = std::fmax(longest, m.At(i, 0) * m.At(i, 0) + m.At(i, 1) * m.At(i, 1) + m.At(i, 2) * m.At(i, 2));
    return qmSphere(centre, longest == 1.0f ? sphere.m_Radius : sphere.m_Radius * std::sqrt(longest));
}

} // namespace

qmSphere sgGraphic::GetWorldBoundingSphere() const
{
    return CarrySphere(m_Sphere, GetCachedWorldMatrix());
}

qmSphere sgGraphic::GetFatherBoundingSphere() const
{
    return CarrySphere(m_Sphere, GetLocalMatrix());
}

sgGraphic::DrawScope::DrawScope(sgGraphic& graphic, qgRenderContext& context)
{
    if (qgRenderAttribute* node = context.GetAttribute(qgNodeAttribute::Kind);
        node != nullptr && node->GetKind() == qgNodeAttribute::Kind)
        static_cast<qgNodeAttribute*>(node)->m_Node = &graphic;
    if (qgRenderAttribute* shadow = context.GetAttribute(qgShadowAttribute::Kind);
        shadow != nullptr && shadow->GetKind() == qgShadowAttribute::Kind)
    {
        m_Shadow = static_cast<qgShadowAttribute*>(shadow);
        m_Cast = m_Shadow->GetCastShadow();
        m_Receive = m_Shadow->GetReceiveShadow();
        m_Shadow->SetCastShadow(m_Cast && graphic.GetShadowCast());
        m_Shadow->SetReceiveShadow(m_Receive && graphic.GetShadowReceive());
    }
    if (graphic.GetShowBBox())
        if (qgShape3D* shapes = Shapes())
            DrawBoxLines(*shapes, graphic.GetBoxMin(), graphic.GetBoxMax(), graphic.GetCachedWorldMatrix(),
                         s_BoxColour);
}

sgGraphic::DrawScope::~DrawScope()
{
    if (m_Shadow == nullptr)
        return;
    m_Shadow->SetCastShadow(m_Cast);
    m_Shadow->SetReceiveShadow(m_Receive);
}

void sgGraphic::Draw(qgRenderContext& context)
{
    qkPROBASE_SCOPE("sgGraphic::Draw");
    DrawScope scope(*this, context);
}

void sgGraphic::DebugDraw(const sgDebugDrawSettings& settings)
{
    if (settings.m_Kind != 1)
        return;
    qgShape3D* shapes = Shapes();
    if (shapes == nullptr)
        return;
    if (settings.m_BoundingSpheres)
    {
        const qmSphere sphere = GetWorldBoundingSphere();
        if (sphere.m_Radius < UNBOUNDED)
            shapes->DrawSphere(sphere.m_Center, sphere.m_Radius, s_SphereColour, false);
    }
    if (settings.m_MeshBoxes && IsType(Type_Mesh))
        DrawBoxLines(*shapes, m_BoxMin, m_BoxMax, GetCachedWorldMatrix(), s_MeshBoxColour);
}

void sgGraphic::SetLocalBoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    m_BoxMin = P3f(minX, minY, minZ);
    m_BoxMax = P3f(maxX, maxY, maxZ);
}
