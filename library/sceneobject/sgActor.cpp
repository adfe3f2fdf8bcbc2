// sgActor: the actor's construction, its skeleton and skins, its bounds and its motion channel.
#include "sgActor.h"

#include "motActorMotion.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "sgActionRender.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgPickQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// An actor has its node tree built by a registered reader, finds the skeleton root in it, puts a
// blending node above its sons, binds the skins to their bones and computes its bounds.
// SetMotionBlend starts a motion, and UpdateMotions turns the time into a place in that motion,
// poses or blends the nodes and fires the motion's sequences. Each pose rebuilds the bounds and
// m_RootPosition, from which the blending node's offset is taken. The reader must be registered
// before an actor is constructed, or its tree stays empty.
sgActor::SkeletonReader s_SkeletonReader = nullptr;

constexpr const char* s_SkeletonRootName = "Bip01";
constexpr const char* s_BlendingNodeName = "MotionBlendingNode";

// Takes the text after the last separator and cuts it at its last dot: "men.old/Guard.v2.grp"
// gives "Guard.v2". The dot is searched from the title's start, so one in a folder name does not
// count.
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

// The remainder with the sign of the dividend, in double precision.
double Remainder(int64_t elapsed, double period)
{
    return std::fmod(static_cast<double>(elapsed), period);
}

} // namespace

float sgMotionChannel::GetLocalTime(int64_t elapsed) const
{
    if (!m_Motion)
        return static_cast<float>(elapsed);
    const double length = m_Motion->GetDuration();
    // Written as a negation so that a length that is not a number is caught with zero and negative
    // ones, before it is used as a divisor.
    if (!(length > 0.0))
        return static_cast<float>(elapsed);
    // Used by the two Once modes: a time before the start counts as 0, and 1300 in a motion of
    // 1000 counts as 1000.
    const double clamped = std::clamp(static_cast<double>(elapsed), 0.0, length);
    switch (m_PlayMode)
    {
    case sgMotionPlay_Loop:
        return static_cast<float>(Remainder(elapsed, length));
    case sgMotionPlay_Once:
        return static_cast<float>(clamped);
    case sgMotionPlay_LoopReverse:
        // Plays from the end: with a length of 1000, 0 gives 1000 and 300 gives 700.
        return static_cast<float>(length - Remainder(elapsed, length));
    case sgMotionPlay_OnceReverse:
        return static_cast<float>(length - clamped);
    case sgMotionPlay_PingPong: {
        // One cycle is two lengths, forward then back. With a length of 1000, 1300 lies in the
        // second half and gives 1000 - 300 = 700, while 2300 is back in the first half and gives
        // 300.
        const double twice = Remainder(elapsed, 2.0 * length);
        const double once = Remainder(elapsed, length);
        return static_cast<float>(twice >= length ? length - once : once);
    }
    default:
        return static_cast<float>(elapsed);
    }
}

float sgMotionChannel::GetBlendWeight() const
{
    // Without a blend the new motion counts in full, and the division below is never by zero.
    if (!(m_BlendDuration > 0.0f))
        return 1.0f;
    return std::clamp(m_Elapsed / m_BlendDuration, 0.0f, 1.0f);
}

sgActor::sgActor(const qkString& modelGraphFile, sgGraphEngine* engine, sgNode* parent, const void* options)
    : m_ModelGraphFile(modelGraphFile), m_Engine(engine)
{
    qkPROBASE_SCOPE("sgActor");
    qkString name = FileTitle(modelGraphFile);
    // "data/Guard.grp" names the actor "Guard#".
    name.Append("#");
    SetName(name);
    BuildHierarchy(modelGraphFile, engine, parent, options);
}

sgActor::~sgActor() = default;

void sgActor::BuildHierarchy(const qkString& file, sgGraphEngine* engine, sgNode* father, const void* options)
{
    qkPROBASE_SCOPE("sgActor::BuildHierarchy");
    // Without a father the actor stays free: the saynetes' casting and the labels make actors that wait
    // unattached until their owner hangs them where they play; below the engine's root they would be drawn.
    if (father != nullptr)
        SetFather(father);
    // The result is not looked at: after a failed read the steps below work on whatever was built.
    BuildHierarchy(*this, file, engine, father, options);

    m_SkeletonRoot =
        engine != nullptr ? engine->FindNode(qkString(s_SkeletonRootName), this) : FindNode(s_SkeletonRootName);
    // The search starts at the actor, which may itself bear the root's name; it cannot be its own
    // skeleton.
    if (m_SkeletonRoot == this)
        m_SkeletonRoot = nullptr;
    m_BlendingNode = nullptr;
    if (m_SkeletonRoot != nullptr)
    {
        sgNode* blending = qkNEW(s_MemCategory, sgNode, s_BlendingNodeName);
        // Giving a son a new father changes the list being walked, so the sons are copied first.
        qkVector<sgNode*> sons;
        for (uint32_t i = 0; i < GetNbSons(); ++i)
            sons.push_back(GetSon(i));
        for (sgNode* son : sons)
            son->SetFather(blending);
        // Attached only after the copy, or the blending node would be among the sons moved below
        // itself. It is now the actor's first son, which BuildBoundingBox relies on.
        blending->SetFather(this);
        m_BlendingNode = blending;
    }
    BuildSkinInfos();
    // The parts are what BuildBoundingBox measures, so they are gathered before it. Without an
    // engine they stay empty and the bounds are a point at the origin.
    m_Parts.clear();
    if (engine != nullptr)
        engine->CollectBones(m_Parts, this);
    BuildBoundingBox();
}

void sgActor::BuildSkinInfos()
{
    qkPROBASE_SCOPE("sgActor::BuildSkinInfos");
    qkVector<sgNode*> meshes;
    if (m_Engine != nullptr)
        m_Engine->RunTypeCallbacks(Type_Mesh, meshes, this);
    else
    {
        qkVector<sgNode*> work(1, this);
        while (!work.empty())
        {
            sgNode* node = work.back();
            work.pop_back();
            if (node->GetType() == Type_Mesh)
                meshes.push_back(node);
            // Pushed in reverse, so that the first son is taken from the stack first and the
            // meshes come in pre-order.
            for (uint32_t i = node->GetNbSons(); i-- > 0;)
                work.push_back(node->GetSon(i));
        }
    }
    for (sgNode* node : meshes)
    {
        sgMesh& mesh = *static_cast<sgMesh*>(node);
        if (!mesh.IsSkinned())
            continue;
        for (uint32_t i = 0; i < mesh.GetNbBones(); ++i)
        {
            const qkString& boneName = mesh.GetBoneName(i);
            sgNode* bone = m_Engine != nullptr ? m_Engine->FindNode(boneName, this) : FindNode(boneName);
            // A bone not found below the actor is bound as null.
            mesh.SetBoneNode(i, bone);
            // A bone that is itself a graphic is hidden, so that it is not drawn along with the
            // skin it moves.
            if (bone != nullptr && bone->IsType(Type_Graphic))
                bone->Hide();
        }
    }
}

// Brings the sphere and the box of each shown part into the actor's space and joins them, then
// derives m_RootPosition from the skeleton root and the marked parts. It must run again after each
// change of pose or of the blending node, because the callers read m_RootPosition right
// afterwards.
void sgActor::BuildBoundingBox()
{
    qkPROBASE_SCOPE("sgActor::BuildBoundingBox");
    qmSphere sphere(P3f(0.0f, 0.0f, 0.0f), 0.0f);
    P3f boxMin(0.0f, 0.0f, 0.0f);
    P3f boxMax(0.0f, 0.0f, 0.0f);
    P3f markedMin(0.0f, 0.0f, 0.0f);
    P3f markedMax(0.0f, 0.0f, 0.0f);
    bool marked = false;
    qmMatrix toActor;
    toActor.SetIdentity();
    qmMatrix inverse;
    // A world matrix that cannot be inverted leaves the identity, so the parts are then measured
    // in world space.
    if (!m_Parts.empty() && !inverse.Inverse(GetWorldMatrix()))
        inverse.SetIdentity();
    bool first = true;
    bool unbounded = false;
    for (sgNode* part : m_Parts)
    {
        if (part == this || part == nullptr || !IsShown(part))
            continue;
        toActor.SetProduct(inverse, part->GetWorldMatrix());
        // A part that is no graphic has no bounds of its own and stands as a sphere of radius 10
        // in a box of 20 a side.
        qmSphere own(P3f(0.0f, 0.0f, 0.0f), 10.0f);
        P3f ownMin(-10.0f, -10.0f, -10.0f);
        P3f ownMax(10.0f, 10.0f, 10.0f);
        if (part->IsType(Type_Graphic))
        {
            const sgGraphic& graphic = *static_cast<const sgGraphic*>(part);
            own = graphic.GetLocalBoundingSphere();
            ownMin = graphic.GetBoxMin();
            ownMax = graphic.GetBoxMax();
            // Once set this stays set: the sphere stops growing and is replaced after the loop,
            // while the box still takes in every part.
            unbounded = unbounded || own.m_Radius >= UNBOUNDED;
        }
        own.m_Center = qmTransformPoint(own.m_Center, toActor);
        ownMin = qmTransformPoint(ownMin, toActor);
        ownMax = qmTransformPoint(ownMax, toActor);
        // Only the low 16 bits count: 0x00050001 marks a part, 0x00010002 does not.
        if ((part->GetUserValue() & 0xFFFFu) == 1u)
        {
            if (!marked)
            {
                markedMin = ownMin;
                markedMax = ownMax;
                marked = true;
            }
            else
                MergeBox(markedMin, markedMax, ownMin, ownMax);
        }
        // The first part replaces the starting values; joined with them, the sphere would always
        // take in the actor's origin.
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

    // The root position: the skeleton root's place (else the box's centre) on the ground of the marked bones,
    // measured from the blending node.
    if (m_SkeletonRoot != nullptr)
        m_RootPosition = m_SkeletonRoot->GetLocalPosition();
    else
        m_RootPosition = P3f((boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f, (boxMin.z + boxMax.z) * 0.5f);
    // The transform may have swapped the corners, so the lower one is looked for: 4 and -1 give
    // -1. Without marked parts the ground is 0.
    m_RootPosition.z = marked ? std::min(markedMin.z, markedMax.z) : 0.0f;
    // With a skeleton root the first son is the blending node. A ground of -2 under a node at
    // height 5 gives -7.
    if (GetNbSons() > 0 && m_SkeletonRoot != nullptr)
        m_RootPosition.z -= GetSon(0)->GetLocalPosition().z;
    Invalidate();
    UpdateWorldMatrix();
}

void sgActor::SetSkeletonReader(SkeletonReader reader)
{
    s_SkeletonReader = reader;
}

bool sgActor::BuildHierarchy(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                             const void* options)
{
    // Without a registered reader this answers false and builds nothing.
    return s_SkeletonReader != nullptr && s_SkeletonReader(actor, file, engine, parent, options);
}

void sgActor::SetMotion(const boost::shared_ptr<motActorMotion>& motion)
{
    SetMotionBlend(motion, sgMotionPlay_Loop, 0, 0.0f);
}

// Makes the running motion the one to blend from, restarts the clock for the new one, measures the
// root at the start of the motions and ends with an update at the start time. The steps depend on
// their order, since each pose overwrites m_RootPosition.
void sgActor::SetMotionBlend(const boost::shared_ptr<motActorMotion>& motion, sgMotionPlayMode mode, int64_t start,
                             float blendMs)
{
    // The callers check the motion; an empty one would leave the actor with nothing to play.
    if (!motion)
        return;
    // Must come before the channel changes: the old motion's pose still stands, and the distance
    // it moved the root goes into the actor's own position.
    if (m_OffsetPending && m_RootCompensation && m_SkeletonRoot != nullptr)
        BakeRootOffset();
    // Without a skeleton root the change of motion is immediate.
    if (m_SkeletonRoot == nullptr)
        blendMs = 0.0f;

    sgMotionChannel& channel = m_Channel;
    // The old motion and its local time are saved before they are overwritten. That time does not
    // advance later, so the blend starts from a still pose.
    channel.m_BlendFrom = channel.m_Motion;
    channel.m_BlendFromTime = channel.m_LocalTime;
    channel.m_Motion = motion;
    channel.m_PlayMode = mode;
    channel.m_StartTime = start;
    channel.m_LocalTime = 0.0f;
    channel.m_PreviousElapsed = 0.0f;
    channel.m_Elapsed = 0.0f;
    channel.m_ElapsedMs = 0;
    channel.m_PreviousElapsedMs = 0;
    // The blend cannot outlast the new motion: 500 ms into a motion of 300 ms becomes 300.
    channel.m_BlendDuration = std::min(blendMs, motion->GetDuration());
    if (!(channel.m_BlendDuration > 0.0f))
        channel.m_BlendDuration = 0.0f;

    m_OffsetPending = m_SkeletonRoot != nullptr;
    if (m_BlendingNode != nullptr)
    {
        // The offset left by the previous motion is removed, so that the root positions below are
        // measured without it.
        qmMatrix identity;
        identity.SetIdentity();
        m_BlendingNode->SetLocalMatrix(identity);
    }
    m_BlendFromRootPosition = P3f(0.0f, 0.0f, 0.0f);
    if (m_RootCompensation && channel.m_BlendFrom && channel.m_BlendDuration > 0.0f)
    {
        // This pose only serves to measure where the old motion left the root; the next
        // ApplyMotion replaces it.
        ApplyMotion(*channel.m_BlendFrom, channel.m_BlendFromTime);
        m_BlendFromRootPosition = m_RootPosition;
    }
    ApplyMotion(*motion, 0.0f);
    m_StartRootPosition = m_RootPosition;
    // Cancels the root's place at the motion's start: a start root of (3, 1, 0) puts the node at
    // (-3, -1, 0), so the motion begins at the actor's position.
    if (m_BlendingNode != nullptr && m_RootCompensation)
        m_BlendingNode->SetLocalPosition(-m_StartRootPosition.x, -m_StartRootPosition.y, -m_StartRootPosition.z);
    UpdateChannel(start);
}

void sgActor::SetMotionStartTime(int64_t start)
{
    m_Channel.m_StartTime = start;
    m_Channel.m_LocalTime = 0.0f;
    m_Channel.m_PreviousElapsed = 0.0f;
    m_Channel.m_Elapsed = 0.0f;
    // Both times are cleared together, or the next update would fire sequences from the old place
    // on. A blend still held by the channel starts over too, as its weight follows the elapsed
    // time.
    m_Channel.m_PreviousElapsedMs = 0;
    m_Channel.m_ElapsedMs = 0;
}

void sgActor::BakeRootOffset()
{
    if (m_RootCompensation)
    {
        BuildBoundingBox();
        P3f offset = m_RootPosition;
        // The skeleton root's position does not contain the blending node's shift, so it is added
        // here. A root at x = 5 below a node at x = -2 moves the actor by 3.
        if (m_BlendingNode != nullptr)
            offset = offset + m_BlendingNode->GetLocalPosition();
        SetLocalPosition(GetLocalPosition() + offset);
        // The shift is now part of the actor's position; left in the node, it would count twice.
        if (m_BlendingNode != nullptr)
            m_BlendingNode->SetLocalPosition(0.0f, 0.0f, 0.0f);
        // The blending node has moved, so the bounds and the root position are measured anew.
        BuildBoundingBox();
    }
    m_OffsetPending = false;
}

void sgActor::KeepRootInPlace()
{
    if (m_BlendingNode == nullptr || m_SkeletonRoot == nullptr)
        return;
    const P3f root = m_SkeletonRoot->GetLocalPosition();
    // The node takes the opposite of the root's horizontal place and keeps its own height: a root
    // at (4, 2, 9) gives x = -4 and y = -2.
    m_BlendingNode->SetLocalPosition(-root.x, -root.y, m_BlendingNode->GetLocalPosition().z);
}

void sgActor::UpdateMotions(int64_t time)
{
    UpdateChannel(time);
}

void sgActor::UpdateChannel(int64_t time)
{
    sgMotionChannel& channel = m_Channel;
    if (!channel.m_Motion)
        return;
    const motActorMotion& motion = *channel.m_Motion;
    const float duration = motion.GetDuration();
    if (!(duration > 0.0f))
        return;
    // The last times are kept before the new ones are set; together they bound the span whose
    // sequences fire below.
    channel.m_PreviousElapsedMs = channel.m_ElapsedMs;
    channel.m_PreviousElapsed = channel.m_Elapsed;
    // The difference is taken in whole milliseconds before it becomes a float, so a large program
    // time costs no precision.
    channel.m_ElapsedMs = time - channel.m_StartTime;
    channel.m_Elapsed = static_cast<float>(channel.m_ElapsedMs);
    channel.m_LocalTime = channel.GetLocalTime(channel.m_ElapsedMs);

    if (channel.m_BlendFrom && static_cast<double>(channel.m_ElapsedMs) < channel.m_BlendDuration)
        BlendMotion(*channel.m_BlendFrom, channel.m_BlendFromTime, motion, channel.m_LocalTime,
                    channel.GetBlendWeight());
    else
    {
        // Lets go of the old motion at the first update past the blend; later updates then take
        // this branch directly.
        channel.m_BlendFrom.reset();
        ApplyMotion(motion, channel.m_LocalTime);
    }

    // The sequences take the time elapsed within the motion whatever the play mode, split at its end when the
    // time wrapped.
    const float from = static_cast<float>(Remainder(channel.m_PreviousElapsedMs, duration));
    const float to = static_cast<float>(Remainder(channel.m_ElapsedMs, duration));
    // With a duration of 1000, going from 900 to 1100 gives 900 and 100, so 900 to 1000 fires
    // first and then 0 to 100.
    if (from > to)
    {
        motion.FireSequences(this, from, duration);
        motion.FireSequences(this, 0.0f, to);
    }
    else
        motion.FireSequences(this, from, to);
}

void sgActor::ApplyMotion(const motActorMotion& motion, float timeMs)
{
    sgNode::ApplyMotion(motion, timeMs);
    // SetMotionBlend reads m_RootPosition right after this call and depends on the rebuild.
    BuildBoundingBox();
}

void sgActor::BlendMotion(const motActorMotion& a, float timeA, const motActorMotion& b, float timeB, float weight)
{
    // The root makes the new motion gain weight early: a weight of 0.25 blends as 0.5, while 0 and
    // 1 stay as they are.
    const float w = weight > 0.0f ? std::sqrt(weight) : 0.0f;
    sgNode::BlendMotion(a, timeA, b, timeB, w);
    BuildBoundingBox();
    Invalidate();
    if (m_BlendingNode != nullptr && m_RootCompensation)
    {
        // Slides the offset from the old root position to the new one. At w = 0 the node lies at
        // minus the old position and at w = 1 at minus the new; with x of 6 and 2 and w = 0.5, d
        // is 2 and the node is at -4.
        const P3f d = (m_BlendFromRootPosition - m_StartRootPosition) * (1.0f - w);
        m_BlendingNode->SetLocalPosition(-m_StartRootPosition.x - d.x, -m_StartRootPosition.y - d.y,
                                         -m_StartRootPosition.z - d.z);
        // The first rebuild saw the node at its former place.
        BuildBoundingBox();
    }
}

// Hides or shows the graphics below the actor with a stack instead of recursion. Nodes that are no
// graphics are left as they are, but their sons are still visited.
void sgActor::ForBody(bool hide)
{
    qkVector<sgNode*> work;
    for (uint32_t i = GetNbSons(); i-- > 0;)
        work.push_back(GetSon(i));
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(Type_Graphic))
        {
            if (hide)
                node->Hide();
            else
                node->Show();
            // A nested actor took it by its own rule, its body with it.
            if (node->GetType() == Type_Actor)
                continue;
        }
        for (uint32_t i = node->GetNbSons(); i-- > 0;)
            work.push_back(node->GetSon(i));
    }
}

void sgActor::Hide()
{
    // An actor already hidden in either way returns before its body is walked.
    if (IsHidden() || IsHiddenByMotion())
        return;
    sgGraphic::Hide();
    ForBody(true);
}

void sgActor::Show()
{
    if (!IsHidden() && !IsHiddenByMotion())
        return;
    sgGraphic::Show();
    ForBody(false);
}

bool sgActor::ActionRender(sgNode* node, qgRenderContext* context, sgActionRender& action)
{
    const sgActor& actor = *static_cast<const sgActor*>(node);
    // The visible mark comes from ActionCulling, so culling has to run before the draw.
    if (!IsShown(node) || !actor.IsVisible())
        return false;
    // The graphic's draw, as every graphic is drawn in a pass (its pass mask, the node attribute, the count).
    sgActionRender::DrawVisible(node, context, action);
    return true;
}

bool sgActor::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list)
{
    sgActor& actor = *static_cast<sgActor*>(node);
    // Cleared first, so that an actor that is not shown does not keep the mark of an earlier
    // culling.
    actor.SetVisible(false);
    if (!IsShown(node))
        return false;
    sgGraphic::ActionCulling(node, volume, action, list);
    return actor.IsVisible();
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
    // The place of the nearest point in units of the direction, which need not have length 1. With
    // d = (0, 0, 2) and w = (3, 0, 8) it is 16 / 4 = 4, the point lies at (0, 0, 8) from the
    // origin and the distance is 3. A zero direction tests the origin alone.
    float along = length2 > 0.0f ? (w.x * d.x + w.y * d.y + w.z * d.z) / length2 : 0.0f;
    const P3f closest(query.m_Origin.x + d.x * along, query.m_Origin.y + d.y * along, query.m_Origin.z + d.z * along);
    const P3f off = sphere.m_Center - closest;
    // Comparing squares spares the square root; a line that just touches the sphere is a hit.
    return off.x * off.x + off.y * off.y + off.z * off.z <= sphere.m_Radius * sphere.m_Radius;
}

bool sgActor::ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort&)
{
    // A node that is refused leaves with -1, which no distance can be.
    priority = -1.0f;
    if (!IsShown(node) || !node->IsType(Type_Graphic))
        return false;
    const sgGraphic& graphic = *static_cast<const sgGraphic*>(node);
    if (!graphic.IsVisible())
        return false;
    priority = (graphic.GetWorldBoundingSphere().m_Center - eye).Length();
    return true;
}
