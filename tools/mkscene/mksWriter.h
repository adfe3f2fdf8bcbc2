// mksWriter: writes a described scene as a scene file and the data file of each of its nodes.
#pragma once

#include "mksDescription.h"

#include <string>

// The scene file "<name>.sg" in the output folder and, per node, its file by its class's write mode: a mesh's
// tri-mesh file "<node>.mesh" over a packed mesh data file of its box (shared by the boxes of one size), a
// level-of-detail node's "<node>.lod" from its sons' distances, a camera's "<node>.cam"; a light's, an
// emitter's, a force field's and a billboard's file from the assetmake description its "data" key names
// (beside the scene's description).
class mksWriter
{
public:
    mksWriter(const std::string& outputFolder, const std::string& descriptionFolder)
        : m_Output(outputFolder), m_Descriptions(descriptionFolder)
    {
    }
    // False, with the error kept, when a node cannot be written.
    bool Write(const std::string& sceneName, const std::vector<mksNode>& nodes);
    const std::string& GetError() const { return m_Error; }

    // The description of a model that has none of its own: a level-of-detail node of the model's name over
    // three box meshes of the footprint and height ("_L1" with its top in the roof material, "_L2", "_L3"),
    // and the door dummy "dum_door" at the middle of the front.
    static std::string RuleDescription(const std::string& name, float width, float depth, float height);

private:
    bool WriteNode(const mksNode& node);
    bool WriteMesh(const mksNode& node);
    // A mesh with "skin ROOT": one block per bone of the skeleton below the node ROOT that has a part ("box W D
    // H" standing on the bone, "hang W D H" below it), each corner held by its bone (at the joint half by the
    // father bone), over its own mesh data "<node>.trdt" and skin model "<node>.skin".
    bool WriteSkinnedMesh(const mksNode& node);
    bool WriteLod(const mksNode& node);
    bool WriteCamera(const mksNode& node);
    bool WriteByAssetmake(const mksNode& node, const char* extension);
    bool Fail(const mksNode& node, const std::string& message);

    const std::vector<mksNode>* m_Nodes = nullptr;
    std::string m_Output;
    std::string m_Descriptions;
    std::string m_Error;
};
