// proPuppetMaster: a puppet walker: its node, its path and walking, its waits and its stack of states.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class proPlacedEntity;
class proPuppetState;
class sgNode;

// Walker modes.
enum : int32_t
{
    proWALKER_HIDDEN = 0,
    proWALKER_WALKING = 1,
    proWALKER_VISIBLE = 2,
};

// A walker follows a stack of behaviour states (at most 8 deep); the current state is the one at the depth,
// with its step counter beside it. The states call the walker's operations; the path following itself, the
// walker's evaluation rate and its creation belong to the walkers' owner.
class proPuppetMaster
{
public:
    static constexpr int32_t STACK_SIZE = 8;

    proPuppetMaster(sgNode* node, proPlacedEntity* home) : m_Node(node), m_Home(home) {}

    // The node that a walking or visibly waiting walker is attached under (the sector graph's root).
    static void SetSectorRoot(sgNode* root);
    static sgNode* GetSectorRoot();

    // Pushes a state and enters it; refused, with a report, when the stack is full.
    void PushState(proPuppetState* state);
    // Empties the stack (deleting temporary states) and enters the state at depth 0.
    void ResetStates(proPuppetState* state);
    // Drops the current state.
    void PopState();
    proPuppetState* GetState() const { return m_States[m_Depth]; }
    int32_t& Step() { return m_Steps[m_Depth]; }
    int32_t GetDepth() const { return m_Depth; }

    // Starts walking the path; a speed or radius of 0 keeps the current one.
    void Walk(float speed, float radius, int32_t argument);
    void WaitVisible(int64_t milliseconds);
    void WaitHidden(int64_t milliseconds);
    // Turns the node about z to face the point, unless it already does within 0.01 radians.
    void TurnTowards(const P3f& point);
    // The walk animation request (the drawing of puppets is not part of the puppets yet: it is counted).
    void RequestAnimation(const char* name);
    // The node's world position.
    P3f GetPosition() const;
    // The positions of the home's graphic and of its "dum_door" dummy; false when the home has no graphic
    // or no door.
    bool GetHomeGraphicAndDoor(P3f& graphic, P3f& door) const;
    // The game time now (milliseconds), from the game clock; 0 without one.
    static int64_t GetGameTime();

    sgNode* m_Node;
    int32_t m_Mode = proWALKER_HIDDEN;
    int64_t m_WakeTime = 0;
    qkVector<P3f> m_Path;
    uint8_t m_Walking = 0;
    float m_Speed = 0.0f;
    int32_t m_WalkArgument = 0;
    float m_ArrivalRadiusSquared = 0.0f;
    uint8_t m_WalkVariant = 0;
    int32_t m_Steps[STACK_SIZE] = {};
    proPuppetState* m_States[STACK_SIZE] = {};
    int32_t m_Depth = 0;
    proPlacedEntity* m_Home;
    P3f m_SavedPoint;
    uint32_t m_AnimationRequests = 0;
    qkString m_LastAnimation;
};
