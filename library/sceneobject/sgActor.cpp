// sgActor: the actor's construction and its motion.
#include "sgActor.h"

#include "motActorMotion.h"
#include "qkProbaseScope.h"
#include "sgPickQuery.h"

#include <cmath>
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
    // Worked out in double so that a late game time keeps its milliseconds.
    const double elapsed = static_cast<double>(time - m_MotionStart);
    m_MotionTime = static_cast<float>(std::fmod(elapsed, static_cast<double>(m_Motion->GetLength())));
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
