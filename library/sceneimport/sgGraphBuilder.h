// sgGraphBuilder: builds the scene-graph nodes of an imported scene file under a father node.
#pragma once

#include "qkStringHashTable.h"
#include "qkVector.h"
#include "sgBuildOptions.h"

#include <cstdint>

class qkString;
class sgActor;
class sgGraphEngine;
class sgNode;
class siGraph;
class siNode;

// One node per imported node, by its kind, each loading its own data file from the scene file's folder; then
// the references the data files name are resolved below the father: camera and spot-light targets, the force
// fields of particle emitters, the levels of level-of-detail nodes, the morph targets of meshes. A builder is
// short-lived and owns nothing it built. A node name that is not a plain file name ('/', '\', "..", ':' or a
// control character) builds a plain node without data file, warned once per scene file, so that a model never
// opens a file outside its folder.
class sgGraphBuilder
{
public:
    sgGraphBuilder();
    virtual ~sgGraphBuilder();
    sgGraphBuilder(const sgGraphBuilder&) = delete;
    sgGraphBuilder& operator=(const sgGraphBuilder&) = delete;

    // The node of the imported node, or null (refused by the filter, or a mesh of a skipped level). A node the
    // node map holds under the name is answered as it is.
    virtual sgNode* CreateNode(const qkString& file, const siNode& node);

    // Builds the scene file's tree under the father: the options (when given) replace the builder's, the node
    // map and the level name sets start empty, the level-of-detail nodes are made first, then the tree, then
    // the five resolution steps. False for a file that could not be opened or stopped short (what was read is
    // built), or when nothing could be attached.
    bool BuildHierarchy(const qkString& file, sgNode* father, sgGraphEngine* engine,
                        const sgBuildOptions* options = nullptr);
    // The same with the graph given (read by the caller from the file's bytes): BuildHierarchy after the bank's
    // lookup.
    bool BuildGraph(const qkString& file, const siGraph& graph, sgNode* father, sgGraphEngine* engine,
                    const sgBuildOptions* options = nullptr);
    // The sons of the imported node built under the father, each with its own sons; a son that gives no node
    // is skipped with its subtree.
    bool AddNode(const qkString& file, const siNode& node, sgNode* father);

    void AssignTargetToCamera();
    void AssignTargetToSpotLight();
    void AssignForceField(sgNode* father);
    void AssignLod(const qkString& file, const siGraph& graph, sgNode* father);
    void HideMorphTarget(sgNode* father);

    const sgBuildOptions& GetOptions() const { return m_Options; }
    void SetOptions(const sgBuildOptions& options) { m_Options = options; }
    bool IsInLevelSet(uint32_t level, const qkString& name) const;

    // Whether a node name can name a data file beside the scene file: none of '/', '\', "..", ':' or a control
    // character.
    static bool IsPlainName(const qkString& name);
    // The data file the imported node loads: the scene file's folder ("." when it has none), "/", the node name
    // with its extension replaced by the kind's. False, with the path empty, for a kind that loads no file or
    // a name that is no plain file name.
    static bool DataFilePath(const qkString& file, const siNode& node, qkString& path);

    // The actors' skeleton reader: the actor's scene file built below the actor with a builder of its own, the
    // options (a pointer to sgBuildOptions, or null) passed through.
    static bool ReadSkeleton(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent,
                             const void* options);

protected:
    void Collect(int32_t kind, qkVector<sgNode*>& out, sgNode* under) const;
    sgNode* Find(const qkString& name, sgNode* under) const;

private:
    sgNode* MakeNode(const qkString& file, const siNode& node);

    sgNode* m_Father = nullptr;
    sgGraphEngine* m_Engine = nullptr;
    sgBuildOptions m_Options;
    qkStringHashTable<sgNode*> m_NodeMap;
    qkStringHashTable<bool> m_LevelSets[sgBuildOptions::LEVELS];
};
