// motMotion: a motion channel: key curves that animate one value, or a few, of the node named by text.
#pragma once

#include "qkString.h"

#include <cstdint>

// The kinds of channel: which node value a channel drives and which file list feeds it.
enum motMotionKind : int32_t
{
    motKIND_TRANSFORM = 0,   // node tracks: a node's local transform
    motKIND_CURVE_A = 1,     // curve list A: camera and light value
    motKIND_CURVE_B = 2,     // curve list B: camera value
    motKIND_COMPOUND = 3,    // compound tracks: light parameters
    motKIND_MULTI_CURVE = 4, // multi-curve tracks: morph weights
    motKIND_VISIBILITY = 5,  // curve list C: drawables are hidden at 0.01 and below
    motKIND_MOVIE = 6,       // movie tracks
    motKIND_GRAVITY = 7,     // F1
    motKIND_WIND = 8,        // F2
    motKIND_F3 = 9,
    motKIND_V1 = 10,
    motKIND_V2 = 11,
    motKIND_V3 = 12,
    motKIND_F4 = 13,
    motKIND_F5 = 14,
    motKIND_F6 = 15,
    motKIND_V4 = 16,
    motKIND_V5 = 17,
    motKIND_F7 = 18,
    motKIND_F8 = 19,
    motKIND_F10 = 21,
    motKIND_GROUP = 26, // G1 to G3 and their five sub-channels
};

// The base of the channels. Evaluating a channel at a frame samples its curves into its current value, which
// the node that applies it reads; evaluation changes nothing else.
class motMotion
{
public:
    explicit motMotion(int32_t kind) : m_Kind(kind) {}
    virtual ~motMotion() = default;
    motMotion(const motMotion&) = delete;
    motMotion& operator=(const motMotion&) = delete;

    // True when the curves the class requires produced a value.
    virtual bool Evaluate(float frame) = 0;
    // A query every channel answers false; nodes that ask it get the same answer from every kind.
    virtual bool QueryFlag() const { return false; }
    virtual float GetStartFrame() const = 0;
    virtual float GetEndFrame() const = 0;

    int32_t GetKind() const { return m_Kind; }

    qkString m_NodeName;
    qkString m_SecondName;

private:
    int32_t m_Kind;
};
