// saySaynete: a playing saynete: its root node, its cast actors and the choreographies they play.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>
#include <memory>

class motActorMotionBank;
class qmMatrix;
class sayCastActor;
class sayCastingManager;
class sayChoregraphy;
class saySayneteDscr;
class saySayneteListener;
class saySurfaceProvider;
class sayGroundAnchorVisitor;
class sgGraphEngine;
class sgNode;
class simTrafficShadowReceiver;

// One saynete being played: every actor hangs, under a plain node of its own, below the saynete's root node,
// and actor i plays track i of the first choreography; a choreography that has ended is dropped and the next
// one plays. The behaviour fields tell the pedestrians of a street site how to react to the scene.
class saySaynete
{
public:
    saySaynete();
    virtual ~saySaynete();
    saySaynete(const saySaynete&) = delete;
    saySaynete& operator=(const saySaynete&) = delete;

    virtual void SetBehavior(int32_t behaviour) { m_Behaviour = behaviour; }
    virtual void SetBehaviorDist(float distance) { m_BehaviourDist = distance; }
    virtual void SetBehaviorPos(float x, float y)
    {
        m_BehaviourPos[0] = x;
        m_BehaviourPos[1] = y;
    }

    // Casts the actors of the description (name i of the list in place of an actor type's name, when the list
    // has one), hangs them under the root node in the casting manager's engine and builds the choreographies.
    void Init(const saySayneteDscr& description, const sayCastingManager* casting, const qkVString* names);
    // Plays the step (seconds); false when no choreography is left.
    bool Update(float step);
    // Sets the matrix as the root node's local matrix; nothing else.
    void SetTransform(const qmMatrix& matrix);
    // Hands the visitor, for each part in order that is anchored (its shadow flag), in view, more than half
    // opaque and skinned, the point below it (the skeleton's world x and y, the part's world z) and the ground's
    // axes there: (1, 0, 0) and (0, 1, 0), or with a surface of normal n, v = u x n and then u = n x v.
    void VisitGroundAnchors(sayGroundAnchorVisitor& visitor) const;
    // Hands the receiver, for each actor in order that casts a shadow, carries the shadow pass's flag and a
    // shadow anchor (its skeleton, else its "Bip01" node) and is more than half opaque: the actor, the anchor's
    // world x and y at the actor's world height, and the axes (1, 0, 0) and (0, 1, 0), which the listener may
    // adjust first.
    void RenderShadows(simTrafficShadowReceiver& receiver) const;
    // The surface the parts stand on (not owned; null: flat ground).
    void SetSurfaceProvider(const saySurfaceProvider* surface) { m_Surface = surface; }

    // The bank animations are fetched from; without one the actors keep the animation they play.
    void SetMotionBank(motActorMotionBank* bank) { m_MotionBank = bank; }
    motActorMotionBank* GetMotionBank() const { return m_MotionBank; }
    void SetListener(saySayneteListener* listener) { m_Listener = listener; }

    sgNode* GetRootNode() const { return m_Root; }
    uint32_t GetActorCount() const { return static_cast<uint32_t>(m_Actors.size()); }
    sayCastActor& GetActor(uint32_t index) const { return *m_Actors[index]; }
    uint32_t GetChoregraphyCount() const { return static_cast<uint32_t>(m_Choregraphies.size()); }
    const sayChoregraphy& GetChoregraphy(uint32_t index) const { return *m_Choregraphies[index]; }
    int32_t GetBehavior() const { return m_Behaviour; }
    float GetBehaviorDist() const { return m_BehaviourDist; }
    float GetBehaviorPosX() const { return m_BehaviourPos[0]; }
    float GetBehaviorPosY() const { return m_BehaviourPos[1]; }
    uint8_t IsInStreet() const { return m_InStreet; }

private:
    sgNode* m_Root = nullptr;
    qkVector<std::unique_ptr<sayCastActor>> m_Actors;
    qkVector<std::unique_ptr<sayChoregraphy>> m_Choregraphies;
    int32_t m_Behaviour = 0;
    float m_BehaviourDist = 2000.0f;
    float m_BehaviourPos[2] = {0.0f, 0.0f};
    uint8_t m_InStreet = 0;
    float m_LastStep = -1.0f;
    saySayneteListener* m_Listener = nullptr;
    sgGraphEngine* m_Engine = nullptr;
    motActorMotionBank* m_MotionBank = nullptr;
    const saySurfaceProvider* m_Surface = nullptr;
};
