// sgActor: an animated, skinned graphic node built from a scene file, which plays and cross-fades motions.
#pragma once

#include "P3f.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "sgGraphic.h"

#include <cstdint>

struct sgPickQuery;
class qgRenderContext;
class qmFrustum;
class sgActionCulling;
class sgActionPicking;
class sgActionDepthSort;
class sgActionRender;
class sgPriorityList;
class motActorMotion;
class sgGraphEngine;

// How an actor maps the time elapsed since a motion's start to the motion's own time.
enum sgMotionPlayMode : uint32_t
{
    sgMotionPlay_Loop = 0,
    sgMotionPlay_Once = 1,
    sgMotionPlay_LoopReverse = 2,
    sgMotionPlay_OnceReverse = 3,
    sgMotionPlay_PingPong = 4,
};

// The motion an actor plays and the one it fades from.
struct sgMotionChannel
{
    uint32_t m_PlayMode = sgMotionPlay_Loop;
    float m_LocalTime = 0.0f;
    float m_PreviousElapsed = 0.0f;
    float m_Elapsed = 0.0f;
    int64_t m_StartTime = 0;
    boost::shared_ptr<motActorMotion> m_Motion;
    boost::shared_ptr<motActorMotion> m_BlendFrom;
    float m_BlendFromTime = 0.0f;
    float m_BlendDuration = 0.0f;
    // The elapsed times in whole milliseconds, from which the motion times are reduced before they become
    // floats (a late game time keeps every step).
    int64_t m_ElapsedMs = 0;
    int64_t m_PreviousElapsedMs = 0;

    // The motion's own time for an elapsed time (milliseconds) under the play mode; the elapsed time itself
    // without a motion or for an unknown mode. Reduced modulo the duration (twice it for ping-pong) in double
    // precision before it becomes a float.
    float GetLocalTime(int64_t elapsed) const;
    // How far the cross-fade has come: elapsed over the blend duration, clamped to 0..1.
    float GetBlendWeight() const;
};

// An actor: the node of its scene file's name with "#", the imported tree below it (under a plain node
// "MotionBlendingNode" when the file has a skeleton rooted at "Bip01"), the skinned meshes bound to their bones,
// its parts (the marked bones and the body's graphics) and its own bounds over them. It plays one motion at a
// time, fades from the previous one, and moves the skeleton's root travel into its own place between motions.
class sgActor : public sgGraphic
{
public:
    // Builds the scene file's node tree below the actor (the scene import's graph builder): actor, file,
    // engine, father, the builder's options; false when nothing was built.
    using SkeletonReader = bool (*)(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                                    const void* options);

    // The actor's name is the file's title (its name without folders and extension) followed by "#". It hangs
    // under the father (null: it stays free until its owner attaches it), then builds its hierarchy.
    sgActor(const qkString& modelGraphFile, sgGraphEngine* engine, sgNode* parent, const void* options);
    ~sgActor() override;

    int32_t GetType() const override { return Type_Actor; }
    bool IsType(int32_t type) const override { return type == Type_Actor || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgActor"; }

    const qkString& GetModelGraphFile() const { return m_ModelGraphFile; }
    sgGraphEngine* GetGraphEngine() const { return m_Engine; }

    // The tree of the file below the actor, the skeleton root "Bip01" with the blending node above the former
    // sons, the skins bound (BuildSkinInfos), the parts collected and the bounds built.
    void BuildHierarchy(const qkString& file, sgGraphEngine* engine, sgNode* father, const void* options);
    // Every skinned mesh below the actor takes the node of each of its bones' names (null when none); a bone
    // that is a graphic is hidden, so that bone geometry is never drawn.
    void BuildSkinInfos();
    // Builds the file's tree below the actor through the installed reader; false, with nothing built, while no
    // reader is installed (the scene import installs itself when it starts).
    static bool BuildHierarchy(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                               const void* options);
    static void SetSkeletonReader(SkeletonReader reader);

    // Starts a motion (never empty; an empty one changes nothing) at the game time start under the play mode,
    // fading from the motion playing over the blend (milliseconds; at most the new motion's duration; none
    // without a skeleton). Root travel of the motion before is first moved into the actor's place.
    void SetMotionBlend(const boost::shared_ptr<motActorMotion>& motion, sgMotionPlayMode mode, int64_t start,
                        float blendMs);
    // Loops the motion from game time 0: every actor started so with one motion plays in step.
    void SetMotion(const boost::shared_ptr<motActorMotion>& motion);
    const boost::shared_ptr<motActorMotion>& GetMotion() const { return m_Channel.m_Motion; }
    const sgMotionChannel& GetChannel() const { return m_Channel; }
    int64_t GetMotionStartTime() const { return m_Channel.m_StartTime; }
    // Moves the start of the motion playing to another game time (milliseconds); the next update poses it.
    void SetMotionStartTime(int64_t start);
    // Advances the channel to the game time (milliseconds), poses the skeleton (blended while a fade runs) and
    // fires the motion's sequences over the time elapsed since the last update. Nothing without a motion or
    // for a motion of duration 0.
    void UpdateMotions(int64_t time);
    // The local time of the motion playing (milliseconds), 0 without a motion.
    float GetMotionTime() const { return m_Channel.m_Motion ? m_Channel.m_LocalTime : 0.0f; }

    // The motion applied to the subtree, then the bounds rebuilt.
    void ApplyMotion(const motActorMotion& motion, float timeMs) override;
    // The subtree blended by the square root of the weight, the bounds rebuilt and, with root compensation,
    // the blending node placed between the two motions' root positions.
    void BlendMotion(const motActorMotion& a, float timeA, const motActorMotion& b, float timeB, float weight) override;
    // Hides the actor and every graphic of its body (nothing when it is hidden already, or by motion); Show
    // clears its own hidden flag and shows the body (the motion's flag stays).
    void Hide() override;
    void Show() override;

    // Root compensation: on, root travel becomes the actor's own place between motions; the choreography player
    // switches it off for the actors it drives.
    void SetRootCompensation(bool on) { m_RootCompensation = on; }
    bool GetRootCompensation() const { return m_RootCompensation; }
    sgNode* GetSkeletonRoot() const { return m_SkeletonRoot; }
    // The plain node between the actor and the file's nodes; null without a skeleton.
    sgNode* GetBlendingNode() const { return m_BlendingNode; }
    const P3f& GetRootPosition() const { return m_RootPosition; }
    bool IsOffsetPending() const { return m_OffsetPending; }
    // Moves the distance the motion carried the skeleton into the actor's own place (with root compensation).
    void BakeRootOffset();
    // Holds the skeleton root above the actor's place: the blending node takes the opposite of the root's
    // travel along x and y, its height kept, so that a body carried by something else (a pedestrian on its
    // pavement) walks on the spot. Nothing without a skeleton.
    void KeepRootInPlace();

    // The skeleton's current bone matrices, one per bone in the order of the skin the actor wears: what a skin
    // instance reads as its bone source.
    const qkVector<qmMatrix>& GetBoneMatrices() const { return m_BoneMatrices; }
    qkVector<qmMatrix>& GetBoneMatrices() { return m_BoneMatrices; }
    // The nodes the engine's bone collection found below the actor: the marked bones and the graphic nodes
    // of the body. Empty without an engine or when nothing was built.
    const qkVector<sgNode*>& GetParts() const { return m_Parts; }
    // The actor's own bounds from its parts, in its space: each part that is no graphic, or a graphic neither
    // hidden nor hidden by a motion, counts with its sphere and box carried into the actor's space (a part that
    // is no graphic: radius 10, a box of 10 around its origin; the radius is not scaled, the box's two corners
    // are carried as points). Without parts the sphere and the box are all 0: the actor is a point at its place,
    // seen only where that point is. A part without bounds of its own leaves the actor unbounded. The root
    // position follows: the skeleton root's place (else the box's centre) at the marked bones' lowest height.
    void BuildBoundingBox();

    // The callbacks of the actor's type. Render: a hidden actor, or one the last cull did not see, draws
    // nothing and its body is not entered; another draws as a graphic and its meshes draw themselves.
    static bool ActionRender(sgNode* node, qgRenderContext* context, sgActionRender& action);
    // Culling: the visible mark is whether the world bounding sphere meets the view volume (false when hidden);
    // the body is entered only when it does.
    static bool ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    // The picking callback: the walk enters an actor that is not hidden when the ray's line (before and behind
    // its origin) passes its world bounding sphere.
    static bool ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action);
    // The depth-sort callback: a hidden actor or one the last cull did not see gets -1 and its attached nodes are
    // not keyed; a seen one gets the distance from the eye to its world bounding sphere's centre.
    static bool ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort& action);

private:
    void UpdateChannel(int64_t time);
    // Hide or Show on every graphic below the actor, depth first; a nested actor takes it by its own rule.
    void ForBody(bool hide);

    qkString m_ModelGraphFile;
    sgMotionChannel m_Channel;
    sgGraphEngine* m_Engine;
    qkVector<sgNode*> m_Parts;
    sgNode* m_SkeletonRoot = nullptr;
    sgNode* m_BlendingNode = nullptr;
    bool m_RootCompensation = true;
    P3f m_RootPosition = P3f(0.0f, 0.0f, 0.0f);
    bool m_OffsetPending = false;
    P3f m_StartRootPosition = P3f(0.0f, 0.0f, 0.0f);
    P3f m_BlendFromRootPosition = P3f(0.0f, 0.0f, 0.0f);
    qkVector<qmMatrix> m_BoneMatrices;
};
