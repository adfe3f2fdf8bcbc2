// sayChoreElt: starting, playing and stopping one element of a choreography.
#include "sayChoreElt.h"

#include "P3f.h"
#include "motActorMotionBank.h"
#include "pfDiskPath.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "sayActorType.h"
#include "sayCastActor.h"
#include "sayChoreEltDscr.h"
#include "sayParticleHooks.h"
#include "saySaynete.h"
#include "saySayneteListener.h"
#include "saySoundHooks.h"
#include "sgActor.h"
#include "sgMesh.h"

#include <cstring>

// Carries one choreography element from waiting through playing to done. Update drives it: at the
// start time it calls Start, which binds the actor, motion, positions, sound and attached nodes,
// then it calls Animate every frame, and Stop once the end time is reached. The posing and sound
// code rely on the actor that Start stores. The description is held by reference, so it must
// outlive the element.
struct sayChoreElt::Animation
{
    boost::shared_ptr<motActorMotion> m_Motion;
};

sayChoreElt::sayChoreElt(const sayChoreEltDscr& description, saySaynete* owner)
    : m_Description(description), m_Duration(description.m_EndTime - description.m_StartTime),
      m_Animation(std::make_unique<Animation>()), m_Owner(owner)
{
}

sayChoreElt::~sayChoreElt()
{
    // An element destroyed in mid-play still holds its sound and attached nodes. Stop also moves
    // the actor of a fade-out, so the actor has to be alive here.
    if (m_State == STATE_PLAYING)
        Stop();
}

qkString sayChoreElt::GetAnimationFile(const qkString& name, const sayActorType* type)
{
    if (name.IsEmpty())
        return qkString();
    qkString file(ANIMATION_FOLDER);
    // The text is searched for anywhere in the name, not just at its end.
    if (std::strstr(name.c_str(), ".anim") != nullptr)
    {
        file.Append(name);
        return file;
    }
    // The match is case-sensitive. The type's animation names must come without an extension,
    // because ".anim" is added to them below.
    if (type != nullptr && std::strcmp(name.c_str(), "WALK_NEU") == 0)
        file.Append(type->m_WalkAnimation);
    else if (type != nullptr && std::strcmp(name.c_str(), "RUN") == 0)
        file.Append(type->m_RunPanicAnimation);
    else
        file.Append(name);
    file.Append(".anim");
    return file;
}

void sayChoreElt::SetWeight(float weight)
{
    // The weight is stored as well as applied, because Animate reads it back to compute the next
    // fade step.
    m_Actor->m_Weight = weight;
    for (sgNode* node : m_Actor->m_Meshes)
        static_cast<sgMesh*>(node)->SetAlpha(weight);
}

bool sayChoreElt::Update(float elapsed, sayCastActor* actor, saySayneteListener* listener)
{
    if (m_State == STATE_DONE)
        return false;
    if (m_State == STATE_WAITING)
    {
        if (elapsed >= m_Description.m_StartTime)
        {
            // Control falls through to Animate after Start, so the element is already posed in the
            // update that starts it.
            m_State = STATE_PLAYING;
            Start(actor);
        }
        else
        {
            // Only an actor that is practically invisible is sent away. One still showing from an
            // earlier element keeps its place during a gap between elements.
            if (actor->m_Weight < 0.1f)
                actor->m_Node->SetLocalPosition(0.0f, 0.0f, WAIT_HEIGHT);
            return true;
        }
    }
    Animate(elapsed, listener);
    // The end is tested after animating, so the last pose is reached before anything is released.
    // With start 2 and end 3, an update at 3.4 gives a ratio of 1 - 1.4 = -0.4, clamped to 0, the
    // second pose. An element whose end is already past starts, poses and stops in a single
    // update.
    if (elapsed >= m_Description.m_EndTime)
    {
        m_State = STATE_DONE;
        Stop();
        return false;
    }
    PlaceSound();
    return true;
}

namespace {

void SetSoundPosition(qsSound3DParams& params, const P3f& at)
{
    params.m_Position[0] = at.x;
    params.m_Position[1] = at.y;
    params.m_Position[2] = at.z;
}

} // namespace

void sayChoreElt::PlaceSound()
{
    saySoundHooks& sounds = sayGetSoundHooks();
    qsSound3DParams params;
    // The current parameters are fetched first so that only the position changes when they are
    // written back.
    if (m_Sound == -1 || m_Actor == nullptr || !sounds.m_Get3DParams(m_Sound, params))
        return;
    // The sound follows the actor's biped root, or the actor when it has none.
    const sgNode* bone = m_Actor->m_Node->FindNode("Bip01");
    SetSoundPosition(params, (bone != nullptr ? bone : m_Actor->m_Node)->GetWorldPosition() * SOUND_SCALE);
    sounds.m_Set3DParams(m_Sound, params);
}

void sayChoreElt::StartSound()
{
    saySoundHooks& sounds = sayGetSoundHooks();
    // The handle is about to be overwritten, so a sound still held must be stopped while it can be
    // reached.
    if (m_Sound != -1)
        sounds.m_StopSound(m_Sound);
    // Without a sound name of its own the element plays the sound named as its animation.
    const qkString& name = m_Description.m_SoundName.IsEmpty() ? m_Description.m_AnimName : m_Description.m_SoundName;
    m_Sound = name.IsEmpty() ? -1 : sounds.m_PlaySound(name);
    qsSound3DParams params;
    if (m_Sound == -1 || !sounds.m_Get3DParams(m_Sound, params))
        return;
    // The maximum distance alone decides: when it is unset, both distances are replaced, even if
    // the minimum had a value.
    if (params.m_MaxDistance == saySoundHooks::UNSET_MAX_DISTANCE)
    {
        params.m_MaxDistance = saySoundHooks::MAX_DISTANCE;
        params.m_MinDistance = saySoundHooks::MIN_DISTANCE;
    }
    SetSoundPosition(params, m_Actor->m_Node->GetWorldPosition() * SOUND_SCALE);
    sounds.m_Set3DParams(m_Sound, params);
}

void sayChoreElt::Start(sayCastActor* actor)
{
    // Stored before anything else, since StartSound places the sound at this actor.
    m_Actor = actor;
    sgActor* node = actor->m_Node;
    const qkString file = GetAnimationFile(m_Description.m_AnimName, actor->m_Type);
    motActorMotionBank* bank = m_Owner != nullptr ? m_Owner->GetMotionBank() : nullptr;
    // With an empty name or no bank the motion stays null, and the actor goes on with the one it
    // has.
    if (!file.IsEmpty() && bank != nullptr)
        bank->Get(m_Animation->m_Motion, file, false);

    for (uint32_t i = 0; i < 3; ++i)
    {
        m_StartPos[i] = m_Description.m_StartPos[i];
        m_EndPos[i] = m_Description.m_EndPos[i];
    }
    // Without a start position of its own the element starts where the actor stands.
    if (!m_Description.HasStartPosition())
    {
        const P3f here = node->GetWorldPosition();
        m_StartPos[0] = here.x;
        m_StartPos[1] = here.y;
        m_StartPos[2] = here.z;
    }
    StartSound();
    // Setting the motion the actor already plays would restart it. Its current time is kept as an
    // offset instead, so consecutive elements with the same animation run on without a jump.
    if (m_Animation->m_Motion && m_Animation->m_Motion != node->GetMotion())
    {
        node->SetMotion(m_Animation->m_Motion);
        m_AnimationOffset = 0.0f;
    }
    else
        m_AnimationOffset = node->GetMotionTime();
    // Tested on the description but filled from the completed start, so an element with neither
    // position stays where the actor stands.
    if (m_Description.m_EndPos[0] == sayChoreEltDscr::UNSET_POSITION)
        for (uint32_t i = 0; i < 3; ++i)
            m_EndPos[i] = m_StartPos[i];

    // Links come in pairs, file then parent node. The bound i + 1 ignores a last file without a
    // partner.
    for (size_t i = 0; i + 1 < m_Description.m_Links.size(); i += 2)
    {
        const qkString& linked = m_Description.m_Links[i];
        const qkString& parentName = m_Description.m_Links[i + 1];
        sgNode* parent = node->FindNode(parentName);
        if (parent == nullptr)
        {
            qkREPORT(qkERR_FAILED, "sayChoreElt::Start : Parent node <%s> not found. Skipping.", parentName.c_str());
            continue;
        }
        if (!qkFileExists(linked, true))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "sayChoreElt::Start : Link Element <%s> not found. Skipping.", linked.c_str());
            continue;
        }
        qkString extension;
        // The last dot counts, and the case is folded, so "a.b.SSPRAY" is a particle system. A
        // name without a dot gives an empty extension and is loaded as a mesh.
        const char* dot = std::strrchr(linked.c_str(), '.');
        extension = dot != nullptr ? dot + 1 : "";
        extension.MakeLower();
        // Particle systems come from the linked-particle manager of the entities, which starts them under the
        // parent, so that they follow the actor.
        if (extension == "pcloud" || extension == "sspray")
        {
            if (sgNode* system = sayGetParticleHooks().m_StartParticle(linked, parent))
            {
                // A system goes in both lists: Stop hands it back through the particle list, then
                // detaches and deletes it through the node list.
                m_LinkedNodes.push_back(system);
                m_LinkedParticles.push_back(system);
            }
            continue;
        }
        // The element owns this mesh until Stop deletes it.
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        mesh->Load(linked);
        mesh->SetFather(parent);
        mesh->SetShadowCast(true);
        mesh->CreateAlphaAttribute(1.0f);
        m_LinkedNodes.push_back(mesh);
    }

    if (m_Owner != nullptr)
    {
        // The saynete's behaviour settings are overridden only where the description gives a
        // value; negative defaults leave the earlier ones in force. For the position, the second
        // coordinate decides.
        if (m_Description.m_Behaviour != sayChoreEltDscr::BEHAVIOUR_NONE)
            m_Owner->SetBehavior(m_Description.m_Behaviour);
        if (m_Description.m_BehaviourDist >= 0.0f)
            m_Owner->SetBehaviorDist(m_Description.m_BehaviourDist);
        if (m_Description.m_BehaviourPos[1] >= 0.0f)
            m_Owner->SetBehaviorPos(m_Description.m_BehaviourPos[0], m_Description.m_BehaviourPos[1]);
    }
}

void sayChoreElt::Animate(float t, saySayneteListener* listener)
{
    if (m_Actor == nullptr)
        return;
    const float e = t - m_Description.m_StartTime;
    if (m_Actor->m_Weight < 1.0f && e > 0.0f)
    {
        // The step grows with the time played and is added once per frame, so the fade speeds up
        // and depends on the frame rate. From weight 0 at 30 updates a second, the steps 0.1 x n /
        // 30 add up to 1 after 24 frames, about 0.8 s.
        const float weight =
            (m_Description.m_Flags & sayChoreEltDscr::FLAG_FADE_IN) != 0 ? m_Actor->m_Weight + 0.1f * e : 1.0f;
        SetWeight(weight > 1.0f ? 1.0f : weight);
    }
    const int32_t kind = m_Description.m_Kind;
    if (kind == sayChoreEltDscr::KIND_FADE_OUT)
    {
        if (m_Actor->m_Weight > 0.0f && e > 0.0f)
        {
            // The loader's fade-out element has no fade-in flag, so the block above first puts a
            // lowered weight back to 1. The result is therefore 1 - e and does not accumulate:
            // 0.75 at e = 0.25, and 0 from one second on.
            const float weight = m_Actor->m_Weight - e;
            SetWeight(weight < 0.0f ? 0.0f : weight);
        }
        return;
    }
    if (kind < sayChoreEltDscr::KIND_CDS || kind > sayChoreEltDscr::KIND_IDLE)
        return;
    // An element of no duration stands at its second pose (the ratio would divide by 0).
    InterpolateTransform(m_Duration != 0.0f ? 1.0f - e / m_Duration : 0.0f);
    sgActor* node = m_Actor->m_Node;
    node->SetMotionStartTime(0);
    // The time is absolute, not a step: at e = 0.5 with an offset of 700 the motion is set to 1200
    // ms.
    node->UpdateMotions(static_cast<int64_t>(e * 1000.0f + m_AnimationOffset));
    if (listener != nullptr)
        listener->OnActorAnimated(node);
}

void sayChoreElt::InterpolateTransform(float a)
{
    if (m_Actor == nullptr)
        return;
    // Not a number counts as the second pose.
    a = a > 0.0f ? (a > 1.0f ? 1.0f : a) : 0.0f;
    const float b = 1.0f - a;
    qmMatrix matrix;
    // The angles are mixed as plain numbers without wrapping, so going from 350 to 10 degrees
    // turns back through 180 rather than across 0.
    matrix.RotationZ(b * m_Description.m_EndAngle + a * m_Description.m_StartAngle);
    // For example, a = 0.75 between x = 0 and x = 8 gives 0.25 x 8 + 0.75 x 0 = 2.
    matrix.SetTranslation(P3f(b * m_EndPos[0] + a * m_StartPos[0], b * m_EndPos[1] + a * m_StartPos[1],
                              b * m_EndPos[2] + a * m_StartPos[2]));
    m_Actor->m_Node->SetLocalMatrix(matrix);
}

void sayChoreElt::Stop()
{
    // Done only for a fade-out; after any other kind the actor stays in its last pose, where the
    // next element can pick it up.
    if (m_Actor != nullptr && m_Description.m_Kind == sayChoreEltDscr::KIND_FADE_OUT)
        m_Actor->m_Node->SetLocalPosition(0.0f, 0.0f, GONE_HEIGHT);
    if (m_Sound != -1)
        sayGetSoundHooks().m_StopSound(m_Sound);
    // The handle and the lists are emptied as they are released, so a second call finds nothing to
    // free twice.
    m_Sound = -1;
    // A particle system is given back to the manager that started it first, so that it never advances a
    // system that is gone.
    for (sgNode* system : m_LinkedParticles)
        sayGetParticleHooks().m_StopParticle(system);
    m_LinkedParticles.clear();
    for (sgNode* node : m_LinkedNodes)
    {
        // Each node leaves its parent before it is deleted, so it is no longer attached to the
        // actor's skeleton.
        node->SetFather(nullptr);
        qkDELETE(node);
    }
    m_LinkedNodes.clear();
    m_Animation->m_Motion.reset();
}
