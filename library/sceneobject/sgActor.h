// sgActor: an animated graphic node built from a model graph file, which plays a motion.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "sgGraphic.h"

struct sgPickQuery;
class sgActionPicking;
class sgActionDepthSort;
class motActorMotion;
class sgGraphEngine;

// An actor: its model graph file, the engine it lives in and the motion it plays (shared with the bank).
class sgActor : public sgGraphic
{
public:
    // Builds an actor's skeleton hierarchy from its file (the scene reader's part): actor, file, engine,
    // parent, the builder's options; false when nothing was built.
    using SkeletonReader = bool (*)(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                                    const void* options);

    // The actor's name is the file's title (its name without folders and extension) followed by "#"; with a
    // parent it is attached there at once. It then builds its skeleton from the file (BuildHierarchy), collects
    // its parts through the engine and builds its bounds from them (BuildBoundingBox). The options are the
    // builder's.
    sgActor(const qkString& modelGraphFile, sgGraphEngine* engine, sgNode* parent, const void* options);
    ~sgActor() override;

    int32_t GetType() const override { return Type_Actor; }
    bool IsType(int32_t type) const override { return type == Type_Actor || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgActor"; }

    const qkString& GetModelGraphFile() const { return m_ModelGraphFile; }
    sgGraphEngine* GetGraphEngine() const { return m_Engine; }
    // Starts the motion at time 0 without blending.
    void SetMotion(const boost::shared_ptr<motActorMotion>& motion);
    const boost::shared_ptr<motActorMotion>& GetMotion() const { return m_Motion; }
    int64_t GetMotionStartTime() const { return m_MotionStart; }
    // Moves the start of the motion playing to another time (milliseconds), its local time back to 0.
    void SetMotionStartTime(int64_t start);
    // Advances the motion to the time (milliseconds): the local time becomes the time elapsed since the start,
    // looped over the motion's length. Nothing without a motion or for a motion of length 0. The skeleton is
    // posed from the local time once motions carry their channels.
    void UpdateMotions(int64_t time);
    // The local time of the motion playing (milliseconds), 0 without a motion.
    float GetMotionTime() const { return m_Motion ? m_MotionTime : 0.0f; }
    // The skeleton's current bone matrices, one per bone in the order of the skin the actor wears: what a skin
    // instance reads as its bone source. The skeleton poses them from the motion once motions carry channels.
    const qkVector<qmMatrix>& GetBoneMatrices() const { return m_BoneMatrices; }
    qkVector<qmMatrix>& GetBoneMatrices() { return m_BoneMatrices; }

    // Builds the actor's skeleton hierarchy from the file through the installed reader; false, with nothing
    // built, while no reader is installed (the scene reader installs itself when it starts).
    static bool BuildHierarchy(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                               const void* options);
    // The nodes the engine's bone collection found below the actor: the marked bones and the graphic nodes
    // of the body. Empty without an engine or when nothing was built.
    const qkVector<sgNode*>& GetParts() const { return m_Parts; }
    // The actor's own bounds from its parts, in its space: each part that is no graphic, or a graphic neither
    // hidden nor hidden by a motion, counts with its sphere and box carried into the actor's space (a part that
    // is no graphic: radius 10, a box of 10 around its origin; the radius is not scaled, the box's two corners
    // are carried as points). Without parts the sphere and the box are all 0: the actor is a point at its place,
    // seen only where that point is. A part without bounds of its own leaves the actor unbounded.
    void BuildBoundingBox();
    static void SetSkeletonReader(SkeletonReader reader);
    // The picking callback: the walk enters an actor that is not hidden when the ray's line (before and behind
    // its origin) passes its world bounding sphere.
    static bool ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action);
    // The depth-sort callback: a hidden actor or one the last cull did not see gets -1 and its attached nodes are
    // not keyed; a seen one gets the distance from the eye to its world bounding sphere's centre.
    static bool ActionDepthSort(float& priority, sgNode* node, const P3f& eye, sgActionDepthSort& action);

private:
    qkString m_ModelGraphFile;
    sgGraphEngine* m_Engine;
    boost::shared_ptr<motActorMotion> m_Motion;
    int64_t m_MotionStart = 0;
    float m_MotionTime = 0.0f;
    qkVector<qmMatrix> m_BoneMatrices;
    qkVector<sgNode*> m_Parts;
};
