// sgActor: the actor's construction and its motion.
#include "sgActor.h"

#include "motActorMotion.h"
#include "qkProbaseScope.h"
#include "sgGraphEngine.h"
#include "sgPickQuery.h"

#include <algorithm>
#include <cstring>

namespace {

sgActor::SkeletonReader s_SkeletonReader = nullptr;

qkString FileTitle(const qkString& path)
{
    const char* text = path.c_str();
    const char* start = text;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            start = c + 1;
    const char* dot = std::strrchr(start, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - start) : std::strlen(start);
    return qkString(std::string(start, length).c_str());
}

// The union of the accumulated box with a carried one, whose corners may have swapped: the all-zero box takes
// the other; otherwise each axis reaches the smallest and the largest of the three values.
void MergeBox(P3f& min, P3f& max, const P3f& a, const P3f& b)
{
    if (min == P3f(0.0f, 0.0f, 0.0f) && max == P3f(0.0f, 0.0f, 0.0f))
    {
        min = a;
        max = b;
        return;
    }
    min = P3f(std::min({min.x, a.x, b.x}), std::min({min.y, a.y, b.y}), std::min({min.z, a.z, b.z}));
    max = P3f(std::max({max.x, a.x, b.x}), std::max({max.y, a.y, b.y}), std::max({max.z, a.z, b.z}));
}

} // namespace

sgActor::sgActor(const qkString& modelGraphFile, sgGraphEngine* engine, sgNode* parent, const void* options)
    : m_ModelGraphFile(modelGraphFile), m_Engine(engine)
{
    qkPROBASE_SCOPE("sgActor");
    qkString name = FileTitle(modelGraphFile);
    name.Append("#");
    SetName(name);
    if (parent != nullptr)
        SetFather(parent);
    BuildHierarchy(*this, modelGraphFile, engine, parent, options);
    if (engine != nullptr)
        engine->CollectBones(m_Parts, this);
    BuildBoundingBox();
}

void sgActor::BuildBoundingBox()
{
    qkPROBASE_SCOPE("sgActor::BuildBoundingBox");
    qmSphere sphere(P3f(0.0f, 0.0f, 0.0f), 0.0f);
    P3f boxMin(0.0f, 0.0f, 0.0f);
    P3f boxMax(0.0f, 0.0f, 0.0f);
    qmMatrix toActor;
    toActor.SetIdentity();
    qmMatrix inverse;
    if (!m_Parts.empty() && !inverse.Inverse(GetWorldMatrix()))
        inverse.SetIdentity();
    bool first = true;
    bool unbounded = false;
    for (sgNode* part : m_Parts)
    {
        if (part == this || part == nullptr || !IsShown(part))
            continue;
        toActor.SetProduct(inverse, part->GetWorldMatrix());
        qmSphere own(P3f(0.0f, 0.0f, 0.0f), 10.0f);
        P3f ownMin(-10.0f, -10.0f, -10.0f);
        P3f ownMax(10.0f, 10.0f, 10.0f);
        if (part->IsType(Type_Graphic))
        {
            const sgGraphic& graphic = *static_cast<const sgGraphic*>(part);
            own = graphic.GetLocalBoundingSphere();
            ownMin = graphic.GetBoxMin();
            ownMax = graphic.GetBoxMax();
            unbounded = unbounded || own.m_Radius >= UNBOUNDED;
        }
        own.m_Center = qmTransformPoint(own.m_Center, toActor);
        ownMin = qmTransformPoint(ownMin, toActor);
        ownMax = qmTransformPoint(ownMax, toActor);
        if (first)
        {
            sphere = own;
            boxMin = ownMin;
            boxMax = ownMax;
            first = false;
            continue;
        }
        if (!unbounded)
            sphere.Enclose(own);
        MergeBox(boxMin, boxMax, ownMin, ownMax);
    }
    if (unbounded)
        sphere = qmSphere(P3f(0.0f, 0.0f, 0.0f), UNBOUNDED);
    SetLocalBoundingSphere(sphere);
    SetLocalBoundingBox(boxMin.x, boxMin.y, boxMin.z, boxMax.x, boxMax.y, boxMax.z);
    UpdateWorldMatrix();
}

void sgActor::SetSkeletonReader(SkeletonReader reader)
{
    s_SkeletonReader = reader;
}

bool sgActor::BuildHierarchy(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                             const void* options)
{
    return s_SkeletonReader != nullptr && s_SkeletonReader(actor, file, engine, parent, options);
}

sgActor::~sgActor() = default;

void sgActor::SetMotion(const boost::shared_ptr<motActorMotion>& motion)
{
    m_Motion = motion;
    m_MotionStart = 0;
    m_MotionTime = 0.0f;
}

void sgActor::SetMotionStartTime(int64_t start)
{
    m_MotionStart = start;
    m_MotionTime = 0.0f;
}

void sgActor::UpdateMotions(int64_t time)
{
    if (!m_Motion || m_Motion->GetLength() <= 0)
        return;
    // Reduced in whole milliseconds before it becomes a float, so that a late game time keeps every step.
    m_MotionTime = static_cast<float>((time - m_MotionStart) % m_Motion->GetLength());
}

bool sgActor::ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking&)
{
    if (!IsShown(node))
        return false;
    const sgActor& actor = *static_cast<const sgActor*>(node);
    node->GetWorldMatrix();
    const qmSphere sphere = actor.GetWorldBoundingSphere();
    // The distance from the centre to the ray's whole line.
    const P3f d = query.m_Direction;
    const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const P3f w = sphere.m_Center - query.m_Origin;
    float along = length2 > 0.0f ? (w.x * d.x + w.y * d.y + w.z * d.z) / length2 : 0.0f;
    const P3f closest(query.m_Origin.x + d.x * along, query.m_Origin.y + d.y * along, query.m_Origin.z + d.z * along);
    const P3f off = sphere.m_Center - closest;
    return off.x * off.x + off.y * off.y + off.z * off.z <= sphere.m_Radius * sphere.m_Radius;
}

bool sgActor::ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort&)
{
    priority = -1.0f;
    if (!IsShown(node) || !node->IsType(Type_Graphic))
        return false;
    const sgGraphic& graphic = *static_cast<const sgGraphic*>(node);
    if (!graphic.IsVisible())
        return false;
    priority = (graphic.GetWorldBoundingSphere().m_Center - eye).Length();
    return true;
}
