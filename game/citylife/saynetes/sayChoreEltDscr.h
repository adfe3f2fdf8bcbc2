// sayChoreEltDscr: one timed element of a saynete choreography track, as read from a section of a .cho file.
#pragma once

#include "qkString.h"
#include "qkVString.h"

#include <cstdint>

class qkINI;

// One element of an actor's track: what the actor plays (an animation, a sound), where it goes from and to,
// the objects hung on it and how pedestrians nearby behave. Read-only once its file is loaded.
struct sayChoreEltDscr
{
    enum Kind : int32_t
    {
        KIND_CDS = 0,
        KIND_TRANSLATION = 1,
        KIND_IDLE = 2,
        KIND_FADE_OUT = 3, // added by the loader after a track that fades out
    };
    enum Flag : uint32_t
    {
        FLAG_FADE_IN = 1u << 0,
        FLAG_FADE_OUT = 1u << 1,
        FLAG_BLEND_WITH_PREVIOUS = 1u << 2,
    };
    enum Behaviour : int32_t
    {
        BEHAVIOUR_NONE = -1,
        BEHAVIOUR_NORMAL = 0,
        BEHAVIOUR_RUN_PANIC = 1,
        BEHAVIOUR_INTEREST = 2,
    };
    // The coordinate of a position the file does not give.
    static constexpr float UNSET_POSITION = -100000.0f;
    // Frames of the .cho files are thirtieths of a second; angles are written in degrees.
    static constexpr float SECONDS_PER_FRAME = 0.033333335f;
    static constexpr float RADIANS_PER_DEGREE = 0.017453292f;

    // Reads the element from the section; the track it belongs to is left in actor.
    void Read(qkINI& ini, const char* section, int32_t& actor);
    bool HasStartPosition() const { return m_StartPos[0] != UNSET_POSITION; }

    int32_t m_Kind = KIND_CDS;
    float m_StartTime = -1.0f;
    float m_StartPos[3] = {UNSET_POSITION, UNSET_POSITION, UNSET_POSITION};
    float m_StartAngle = 0.0f;
    float m_EndTime = -1.0f;
    float m_EndPos[3] = {UNSET_POSITION, UNSET_POSITION, UNSET_POSITION};
    float m_EndAngle = 0.0f;
    // Pairs: the attached file, then the node it hangs from.
    qkVString m_Links;
    qkString m_AnimName;
    qkString m_SoundName;
    uint32_t m_Flags = 0;
    float m_BehaviourDist = -1.0f;
    int32_t m_Behaviour = BEHAVIOUR_NONE;
    float m_BehaviourPos[2] = {-1.0f, -1.0f};
};
