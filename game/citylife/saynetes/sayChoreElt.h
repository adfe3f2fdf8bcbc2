// sayChoreElt: one element of a playing choreography: its state, its actor, its animation and attached nodes.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <memory>

class sayCastActor;
class saySaynete;
class saySayneteListener;
class sgNode;
struct sayActorType;
struct sayChoreEltDscr;

// The running copy of an element description: it waits for its start time, then moves and animates its
// actor until its end time, fading it in or out, and releases what it attached when it stops.
class sayChoreElt
{
public:
    enum State : int32_t
    {
        STATE_WAITING = 0,
        STATE_PLAYING = 1,
        STATE_DONE = 2,
    };
    // Where an actor waits, out of sight, before its first element starts; where a faded-out actor goes.
    static constexpr float WAIT_HEIGHT = -1000.0f;
    static constexpr float GONE_HEIGHT = -100000.0f;
    // World units to the sound engine's.
    static constexpr float SOUND_SCALE = 0.01f;
    static constexpr const char* ANIMATION_FOLDER = "../Data/Game_data/Civilians_Anim/";

    sayChoreElt(const sayChoreEltDscr& description, saySaynete* owner);
    ~sayChoreElt();
    sayChoreElt(const sayChoreElt&) = delete;
    sayChoreElt& operator=(const sayChoreElt&) = delete;

    // The animation file of the name for an actor of the type: a name holding ".anim" as it is, "WALK_NEU"
    // and "RUN" the type's walk and run-panic animations (the name itself for an actor without a type), any
    // other name followed by ".anim"; all in the animation folder. Empty for an empty name.
    static qkString GetAnimationFile(const qkString& name, const sayActorType* type);

    // Plays the element at the elapsed time of its choreography; false once it is done.
    bool Update(float elapsed, sayCastActor* actor, saySayneteListener* listener);
    void Start(sayCastActor* actor);
    void Stop();
    // One frame of the running element at the saynete clock t (seconds), e = t - its start time: the fade-in
    // (by e x 0.1 with the fade-in flag, at once without it), then by kind: a scene, a move or an idle element
    // poses its actor at 1 - e / duration of the way back from the second pose and advances the animation to
    // e x 1000 + the motion offset milliseconds, telling the listener (when given); a fade-out lowers the
    // opacity by e; a kind below 0 or above 3 does nothing more. Nothing before Start.
    void Animate(float t, saySayneteListener* listener);
    // Poses the actor at a (clamped to 0..1): a = 1 the first pose, a = 0 the second, the position and the
    // angle about the vertical axis mixed linearly. Nothing before Start.
    void InterpolateTransform(float a);

    const sayChoreEltDscr& GetDescription() const { return m_Description; }

    int32_t GetState() const { return m_State; }
    float GetDuration() const { return m_Duration; }
    const qkVector<sgNode*>& GetLinkedNodes() const { return m_LinkedNodes; }
    // The particle systems among the linked nodes.
    const qkVector<sgNode*>& GetLinkedParticles() const { return m_LinkedParticles; }
    // The handle of the element's sound, -1 when none plays.
    int32_t GetSound() const { return m_Sound; }

private:
    void SetWeight(float weight);
    // The element's sound: played at the start (a 3-D one placed at the actor, with the default distances
    // when its own are unset), and following the actor's biped root on every update.
    void StartSound();
    void PlaceSound();

    // The animation the element plays, kept referenced in the engine's motion bank while the element lives.
    struct Animation;

    const sayChoreEltDscr& m_Description;
    int32_t m_State = STATE_WAITING;
    float m_Duration = 0.0f;
    std::unique_ptr<Animation> m_Animation;
    // The animation's time when the element started (milliseconds), when the actor went on with its own.
    float m_AnimationOffset = 0.0f;
    sayCastActor* m_Actor = nullptr;
    qkVector<sgNode*> m_LinkedNodes;
    qkVector<sgNode*> m_LinkedParticles;
    saySaynete* m_Owner = nullptr;
    // The sound engine's handle; -1 is none (any other value may be negative: the serial fills the high half).
    int32_t m_Sound = -1;
    // The positions the element plays between, the unset ones completed when it starts.
    float m_StartPos[3] = {};
    float m_EndPos[3] = {};
};
