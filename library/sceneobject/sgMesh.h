// sgMesh: a graphic node that draws a mesh: its file's name and the vertex and index buffers it draws from.
#pragma once

#include "mshLoadParams.h"
#include "qkSharedRef.h"
#include "qkString.h"
#include "qkVector.h"
#include "sgGraphic.h"
#include "sgLightSet.h"
#include "shdLocalShaderSettings.h"

#include <cstdint>

struct sgPickQuery;
class qmFrustum;
class sgActionBoneNames;
class sgActionClearLightset;
class sgActionCulling;
class sgActionLightset;
class sgPriorityList;
class sgActionPicking;
class pfRenderBuffer;

class lgtLightMdl;
class mshMesh;
class sgNode;

extern template class qkSharedSlot<mshMesh>;

// A mesh node: the mesh file it was loaded from and the shared mesh the mesh bank gives for it, its per-object
// drawing options (handed to the mesh's shaders through the render context), its lights with their weights, its
// alpha attribute and its shading record (tint switch, tint colour, flags). A loaded mesh draws through its
// shaders (mshMesh::Render). A mesh built in code takes its geometry by SetGeometry (positions with a packed
// colour, and the triangles' indices) and draws its triangles through the engine's device with its world
// matrix; such a mesh whose alpha is below 1 draws in the translucent pass (kind 2), others in the ordinary pass
// (kind 1). That geometry goes up to the device once, into a vertex and an index buffer made with the geometry
// when a device runs, else at the first draw on one (and filled again when the device lost them); without them
// it is drawn from memory.
class sgMesh : public sgGraphic
{
public:
    sgMesh() = default;
    ~sgMesh() override;

    // One vertex as the device takes it (position, then the colour, alpha in the top byte).
    struct Vertex
    {
        float m_X, m_Y, m_Z;
        uint32_t m_Colour;
    };
    // One light of the mesh and its weight.
    using LightEntry = sgLightSet::Entry;

    int32_t GetType() const override { return Type_Mesh; }
    bool IsType(int32_t type) const override { return type == Type_Mesh || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgMesh"; }

    // The mesh node's published properties, built once: the graphic's under "Graphic" ("Graphic/Node/Name",
    // "Graphic/Hidden" …) and the drawing options under "Shader Settings" ("Shader Settings/Grayed",
    // "Shader Settings/Highlight", "Shader Settings/Highlight Color", "Shader Settings/Opacity"). Null while
    // no property manager runs.
    static qpPropertySet<sgMesh>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    // Names the node by the file title, puts the title and the path into the load parameters and takes the
    // mesh bank's mesh of the file with its bounding sphere and box. Without an engine (and so without its
    // bank) the node keeps the file's name only. False for an empty name.
    bool Load(const qkString& meshFile, const mshLoadParams& params);
    bool Load(const qkString& meshFile) { return Load(meshFile, mshLoadParams()); }
    const qkString& GetMeshFile() const { return m_MeshFile; }
    // The shared mesh of the file, or null (not loaded, or built in code).
    const boost::shared_ptr<mshMesh>& GetMesh() const { return m_Mesh.Get(); }
    shdLocalShaderSettings& GetLocalShaderSettings() { return m_LocalSettings; }
    // A burnt mesh is drawn greyed (its drawing options' Grayed); back, as it was.
    void SetBurnt(bool burnt) { m_LocalSettings.m_Grayed = burnt; }
    const shdLocalShaderSettings& GetLocalShaderSettings() const { return m_LocalSettings; }

    // Copies the vertices and the triangles' indices (three a triangle; an index past the vertices, or a
    // count that is not a multiple of three, is refused with nothing changed). The bounding sphere becomes
    // the one around the vertices; a mesh with triangles is drawable.
    bool SetGeometry(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
    uint32_t GetVertexCount() const { return uint32_t(m_Vertices.size()); }
    uint32_t GetTriangleCount() const { return uint32_t(m_Indices.size() / 3); }

    // Where the query's ray meets the mesh's own triangles, the nearest hit ahead of the origin in world space
    // (the unit normal facing the ray's origin); false without triangles, without a hit, or when the world
    // matrix cannot be inverted.
    bool Pick(const sgPickQuery& query, P3f& point, P3f& normal) const;
    // The same with the world matrix given (the cached one, when the caller knows it is true).
    bool Pick(const sgPickQuery& query, const qmMatrix& world, P3f& point, P3f& normal) const;
    // The picking callback: a hidden mesh prunes its subtree; a mesh that is tested (every one, or the visible
    // ones for a query in view only) and hit is reported, and without all hits nothing below it is tested.
    static bool ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action);

    uint32_t GetPassMask() const override;
    // The node's drawing options go into the context and the graphic's draw runs (node attribute, shadow
    // switches, box); then, only when the last cull saw the node: a loaded mesh hands the node's lights to the
    // device wrapper with the mesh's fixed-function flag (the light set), brings its bones' palette up to date
    // when it has a skin and draws it with the world matrix the last walk kept. A mesh built in code sets that
    // world matrix and draws the triangles as one indexed list from the node's buffers.
    void Draw(qgRenderContext& context) override;
    // The culling callback of meshes: the visible flag is cleared; a hidden mesh prunes its subtree; a mesh
    // whose world sphere meets the view volume is visible when its box carried into the world does too (an
    // unbounded mesh, when its sphere does).
    static bool ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);

    // The skin of a loaded mesh and the nodes that drive its bones (not owned: whoever deletes one clears it).
    bool IsSkinned() const;
    uint32_t GetNbBones() const;
    const qkString& GetBoneName(uint32_t index) const;
    // Sets the node of a bone; the first call sizes the bone list and the palette to the skin's bone count.
    // An index at or beyond the bone count is refused (false), nothing changed.
    bool SetBoneNode(uint32_t index, sgNode* node);
    sgNode* GetBoneNode(uint32_t index) const { return index < m_BoneNodes.size() ? m_BoneNodes[index] : nullptr; }
    // Each bone's node's world matrix into its palette entry (a bone without a node: the identity), then the
    // palette handed to the mesh's skin.
    void UpdateBones();
    const qkVector<qmMatrix>& GetPalette() const { return m_Palette; }
    // The graphic's handling of the channel, then the morph takes a multi-curve channel's weights; a skinned
    // mesh's bounds then become the box around its bones' places (and the sphere around that box).
    void ApplyTrack(const motMotion& channel) override;
    // The bones brought up to date when the last cull saw a skinned mesh.
    void UpdateSkin() override;
    // The mesh's morph and skin deformers marked to run again at the next draw.
    void UpdateDeformers() override;
    // The value handed to every shader of the mesh (Slot17).
    void SetShaderValue(uint32_t value) override;
    // Whether the mesh's geometry is held in device buffers.
    bool HasDeviceBuffers() const { return m_Buffers != nullptr; }

    void ClearLight() { m_LightSet.Clear(); }
    void AddLight(sgNode* light, float weight) { m_LightSet.Add(weight, light); }
    const qkVector<LightEntry>& GetLights() const { return m_LightSet.GetEntries(); }
    sgLightSet& GetLightSet() { return m_LightSet; }
    // The light set takes, from the list, the active lights that reach the world bounding sphere.
    void PrepareLightset(const qkVector<sgNode*>& lights);
    // The light-set callback: the set is cleared and prepared from the action's list (none: left empty).
    static bool ActionPrepareLightset(sgNode* node, const qkVector<sgNode*>* lights, sgActionLightset& action);
    // The light-set clearing callback: the set is emptied, and the walk goes on.
    static bool ActionClearLight(sgNode* node, sgActionClearLightset& action);
    // The bone-name callback: a mesh that has no skin is one of the parts that make up an actor's body and is
    // collected; a skinned mesh is not (its bones are). The walk goes on below either.
    static bool ActionVisitUnskinned(sgNode* node, sgActionBoneNames& action);

    // The alpha attribute: absent until made; its value is the mesh's alpha.
    bool HasAlphaAttribute() const { return m_HasAlpha; }
    void CreateAlphaAttribute(float value)
    {
        m_HasAlpha = true;
        m_Alpha = value;
        PassMaskChanged();
    }
    float GetAlpha() const { return m_HasAlpha ? m_Alpha : 1.0f; }
    void SetAlpha(float alpha)
    {
        m_Alpha = alpha;
        PassMaskChanged();
    }

    // The mesh of the farthest level that stands for this one (null: none); the building graphics link their
    // "_L1" and "_L2" meshes to their "_L3" namesakes, which live and die with them.
    sgMesh* GetLevelLink() const { return m_LevelLink; }
    void SetLevelLink(sgMesh* mesh) { m_LevelLink = mesh; }

    // The shading sub-record: present or not, and its flag.
    bool HasSubRecord() const { return m_HasSubRecord; }
    void SetHasSubRecord(bool present) { m_HasSubRecord = present; }
    bool m_SubRecordFlag = false;

    uint8_t m_Tint = 0;
    uint32_t m_TintColor = 0xFFFFFFFF;
    uint8_t m_ShadingFlags = 0;

private:
    // The vertex and index buffers on the device they were made on (sgMesh.cpp).
    struct DeviceBuffers;
    // The draw of a mesh the last cull saw.
    void DrawVisible(qgRenderContext& context);
    // Makes the buffers on the engine's device and fills them with the geometry, or fills them again when the
    // device's buffers are not those filled; false, with no buffers kept, when the device refuses them.
    bool PrepareBuffers();
    void ReleaseBuffers();

    qkString m_MeshFile;
    qkSharedSlot<mshMesh> m_Mesh;
    shdLocalShaderSettings m_LocalSettings;
    qkVector<sgNode*> m_BoneNodes;
    qkVector<qmMatrix> m_Palette;
    qkVector<Vertex> m_Vertices;
    qkVector<uint16_t> m_Indices;
    // The triangles' vertices one after another, as the device draws them from memory.
    qkVector<Vertex> m_DrawList;
    sgLightSet m_LightSet;
    DeviceBuffers* m_Buffers = nullptr;
    // What the last draw bound, kept beside the node's own data so that the next draw binds it without
    // visiting the buffer objects: valid on that device while the buffer epoch is the one read then.
    struct DrawReady
    {
        const void* m_Device = nullptr;
        pfRenderBuffer* m_Vertices = nullptr;
        pfRenderBuffer* m_Indices = nullptr;
        uint32_t m_Stride = 0;
        uint32_t m_FVF = 0;
        uint64_t m_Epoch = 0;
    };
    DrawReady m_Ready;
    float m_Alpha = 1.0f;
    sgMesh* m_LevelLink = nullptr;
    bool m_HasAlpha = false;
    bool m_HasSubRecord = false;
};
