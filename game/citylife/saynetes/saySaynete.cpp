// saySaynete: casting a saynete's actors, playing its choreographies and taking it down.
#include "saySaynete.h"

#include "P3f.h"
#include "genModuleChrono.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sayAnchorHooks.h"
#include "sayCastActor.h"
#include "sayCastingManager.h"
#include "sayChoreEltDscr.h"
#include "sayChoregraphy.h"
#include "sayChoregraphyDscr.h"
#include "sayGroundAnchorVisitor.h"
#include "saySayneteDscr.h"
#include "saySayneteListener.h"
#include "saySurfaceProvider.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "simTrafficShadowReceiver.h"

namespace {

// The root bone of the actors' bipeds.
const char* const BONE_ROOT = "Bip01";

} // namespace

// The root node is made here and is this object's to delete. It has no father until Init hangs it
// under an engine's root or a caller attaches it elsewhere.
saySaynete::saySaynete() : m_Root(qkNEW(sgNode::s_MemCategory, sgNode, "Saynete")) {}

saySaynete::~saySaynete()
{
    // The elements release what they attached to the actors before the actors go.
    m_Choregraphies.clear();
    m_Actors.clear();
    // Detached before it is deleted, so that the father is not left with a deleted son.
    m_Root->SetFather(nullptr);
    qkDELETE(m_Root);
}

// Expects a new saynete: actors and choreographies are appended to the lists and neither list is
// cleared first.
void saySaynete::Init(const saySayneteDscr& description, const sayCastingManager* casting, const qkVString* names)
{
    m_Engine = casting != nullptr ? casting->GetGraphEngine() : nullptr;
    if (m_Engine != nullptr)
        m_Root->SetFather(m_Engine->GetRoot());
    m_InStreet = description.m_InStreet;
    for (uint32_t i = 0; i < description.GetActorCount(); ++i)
    {
        const qkString& own = description.GetActorName(i);
        qkString discarded;
        // PickModel serves only as a test here: a result means the name is an actor type, and the
        // model it picks is thrown away. Only types take a name from the list. With a list of one
        // name and three actors, actor 0 takes it if it is a type, and actors 1 and 2 keep their
        // own.
        const bool isType = casting != nullptr && casting->PickModel(own, discarded) != nullptr;
        const qkString& name = isType && names != nullptr && names->size() > i ? (*names)[i] : own;
        std::unique_ptr<sayCastActor> actor;
        if (casting != nullptr)
            actor = casting->CastActor(name);
        else
        {
            // Without a casting manager the actor still gets a node, since the lines below use
            // m_Node without a null test.
            actor = std::make_unique<sayCastActor>();
            actor->m_Node = qkNEW(sgNode::s_MemCategory, sgActor, name, nullptr, nullptr, nullptr);
        }
        sgNode* holder = qkNEW(sgNode::s_MemCategory, sgNode, "SayneteActor");
        actor->m_Node->SetFather(holder);
        holder->SetFather(m_Root);
        actor->m_CastsShadow = description.CastsShadow(i) ? 1 : 0;
        m_Actors.push_back(std::move(actor));
    }
    for (uint32_t c = 0; c < description.GetChoregraphyCount(); ++c)
        m_Choregraphies.push_back(std::make_unique<sayChoregraphy>(description.GetChoregraphy(c), this));
    // Comes after the casting loop because the choreography is handed the whole actor list.
    if (!m_Choregraphies.empty())
        m_Choregraphies.front()->PlaceAtStart(m_Actors);
}

// The call in which the last choreography ends still returns true. If it ends in the third call,
// the results are true, true, true, then false from the fourth on.
bool saySaynete::Update(float step)
{
    if (m_Choregraphies.empty())
        return false;
    // After the first step, what hangs below the root (particles, attached meshes) advances on the game clock.
    const bool first = m_LastStep < 0.0f;
    // Stored after the test above. The field starts at -1, so that test holds until a step of 0 or
    // more has been kept.
    m_LastStep = step;
    sgActionCtrl* actions = m_Engine != nullptr ? m_Engine->GetActionController() : nullptr;
    if (!first && actions != nullptr)
    {
        const genModuleChrono* clock = genModuleChrono::Get();
        sgActionTimeCallback& time = actions->GetTimeAction();
        time.SetFrameStep(clock != nullptr ? clock->GetGameFrameTime() : 0);
        time.SetTime(clock != nullptr ? clock->GetGameTime() : 0);
        time.Traverse(m_Root);
    }
    // A false result drops the front choreography. The next one gets its first step in the
    // following call, and nothing of this step is carried over to it.
    if (!m_Choregraphies.front()->Update(step, m_Actors, m_Listener))
        m_Choregraphies.erase(m_Choregraphies.begin());
    return true;
}

void saySaynete::SetTransform(const qmMatrix& matrix)
{
    // The matrix is relative to the root's current father, so it is local to an object once the
    // root hangs under one.
    m_Root->SetLocalMatrix(matrix);
}

void saySaynete::VisitGroundAnchors(sayGroundAnchorVisitor& visitor) const
{
    sayAnchorHooks& hooks = sayGetAnchorHooks();
    for (const auto& part : m_Actors)
    {
        const sgNode* node = part->m_Node;
        // Written as a negated comparison, so a weight of exactly 0.5 is skipped, and so is one
        // that is not a number.
        if (part->m_CastsShadow == 0 || node == nullptr || !hooks.m_IsInView(node) || !(part->m_Weight > 0.5f))
            continue;
        const sgNode* skeleton = hooks.m_GetSkeleton(node);
        if (skeleton == nullptr)
            continue;
        const P3f bone = skeleton->GetWorldPosition();
        const P3f position(bone.x, bone.y, node->GetWorldPosition().z);
        P3f u(1.0f, 0.0f, 0.0f);
        P3f v(0.0f, 1.0f, 0.0f);
        if (m_Surface != nullptr)
        {
            // v must be computed from the starting u before u is replaced. With n = (0, 0, 1), v
            // is (0, -1, 0) and u is (1, 0, 0). Nothing is normalised: with n = (0.6, 0, 0.8), v
            // is (0, -0.8, 0) and u is (0.64, 0, -0.48), both 0.8 long.
            const P3f n = m_Surface->GetNormal(position);
            v = u.Cross(n);
            u = n.Cross(v);
        }
        visitor.OnGroundAnchor(position, u, v);
    }
}

void saySaynete::RenderShadows(simTrafficShadowReceiver& receiver) const
{
    sayAnchorHooks& hooks = sayGetAnchorHooks();
    for (const auto& actor : m_Actors)
    {
        sgActor* node = actor->m_Node;
        if (actor->m_CastsShadow == 0 || node == nullptr || !node->GetShadowCast() || !(actor->m_Weight > 0.5f))
            continue;
        // The skeleton when the scene graph knows it, else the biped's root bone the sounds follow too.
        const sgNode* anchor = hooks.m_GetSkeleton(node);
        if (anchor == nullptr)
            anchor = node->FindNode(BONE_ROOT);
        if (anchor == nullptr)
            continue;
        const P3f bone = anchor->GetWorldPosition();
        P3f position(bone.x, bone.y, node->GetWorldPosition().z);
        P3f axisX(1.0f, 0.0f, 0.0f);
        P3f axisY(0.0f, 1.0f, 0.0f);
        // Position and axes go by reference, so the receiver below gets whatever the listener
        // leaves in them.
        if (m_Listener != nullptr)
            m_Listener->AdjustShadow(node, position, axisX, axisY);
        receiver.ReceiveShadow(node, position, axisX, axisY);
    }
}
