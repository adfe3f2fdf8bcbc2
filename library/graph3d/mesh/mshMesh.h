// mshMesh: a drawable mesh loaded from a mesh folder: its tri-mesh, a shader per sub-mesh, deformers and hull.
#pragma once

#include "mshLoadParams.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmBox3f.h"
#include "qmMatrix.h"
#include "qmSphere.h"

#include <cstdint>

class mshMorph;
class mshPickingHull;
class mshSkinInstance;
class mshSkinMdl;
class mshTriMesh;
class qgRenderContext;
class qmRay;
class shdShader;
struct P3f;
struct shdSettings;

// A mesh as the scene graph draws it: a triangle mesh with one shader per sub-mesh (from the engine's shader
// bank), a picking hull, bounds, and the optional deformers that change its vertices every frame, a morph and a
// skin model. A deformer that every shader runs on the card is dropped after loading; the others run on the
// processor and their output is what the shaders draw. The mesh makes no buffers: each shader builds its own
// from the mesh data and the ranges of its shader context.
class mshMesh
{
public:
    mshMesh();
    // Loads the mesh of the tri-mesh file (mshMesh::Load).
    mshMesh(const char* path, const mshLoadParams& params);
    virtual ~mshMesh();
    mshMesh(const mshMesh&) = delete;
    mshMesh& operator=(const mshMesh&) = delete;

    // The tri-mesh with its mesh data, the morph and skin model it names, a shader per sub-mesh from the folder's
    // "Shaders/", the picking hull and the deformers' chain. A missing tri-mesh gives a mesh without sub-meshes
    // and false.
    bool Load(const char* path, const mshLoadParams& params);
    // Asks the engine's shader bank for every sub-mesh's shader ("Main", index 0) and notes which deformers must
    // run on the processor; deformers no shader needs there are dropped.
    bool LoadShader(const qkString& shaderFolder, const mshLoadParams& params, const mshTriMesh& triMesh);
    // Draws every sub-mesh shader that takes part in the context's pass, with the world matrix.
    void Render(qgRenderContext& context, const qmMatrix& world);

    void MarkDeformersDirty();
    // A record of kind 4 gives the morph its weights (the record's weight list); kinds 5, 9 to 18 and 20 to 26
    // go to every shader's OnSetting; others are ignored.
    void ApplySetting(const shdSettings& record);
    // Hands the record to every shader's ApplySettings.
    void ApplyShaderSettings(const shdSettings& record);
    // The picking hull's ray test (false without a hull).
    bool IntersectRay(P3f& hit, P3f& normal, const qmRay& ray, bool nearest, bool twoSided) const;

    bool HasSkin() const { return m_SkinInstance != nullptr; }
    uint32_t GetBoneCount() const;
    const qkString& GetBoneName(uint32_t i) const;
    void SetBoneSource(const qkVector<qmMatrix>* source);
    bool HasMorph() const { return m_Morph != nullptr; }
    uint32_t GetMorphTargetCount() const;
    const qkString& GetMorphTargetName(uint32_t i) const;

    const qkString& GetFolder() const { return m_Folder; }
    const qkString& GetMeshDataName() const { return m_MeshDataName; }
    const qmSphere& GetBoundingSphere() const { return m_Sphere; }
    const qmBox3f& GetBoundingBox() const { return m_Box; }
    const qkVector<boost::shared_ptr<shdShader>>& GetShaders() const { return m_Shaders; }
    bool IsFixedFunction() const { return m_FixedFunction; }
    bool IsDeformedOnCPU() const { return m_DeformedOnCPU; }
    uint32_t GetPassMask() const { return m_PassMask; }
    const boost::shared_ptr<mshTriMesh>& GetTriMesh() const { return m_TriMesh; }
    const boost::shared_ptr<mshPickingHull>& GetPickingHull() const { return m_Hull; }
    const mshSkinMdl* GetSkinModel() const { return m_SkinModel; }
    const mshMorph* GetMorph() const { return m_Morph; }
    const mshSkinInstance* GetSkinInstance() const { return m_SkinInstance; }

    // The program-wide night lighting: on while the day effect in force is not the day (the weather module
    // sets it before the scene is drawn); off at start.
    static void SetNightLighting(bool on) { s_NightLighting = on; }
    static bool GetNightLighting() { return s_NightLighting; }

private:
    static inline bool s_NightLighting = false;

    void Clear();

    qkString m_Folder;
    boost::shared_ptr<mshTriMesh> m_TriMesh;
    boost::shared_ptr<mshPickingHull> m_Hull;
    mshSkinInstance* m_SkinInstance = nullptr;
    qmSphere m_Sphere;
    qmBox3f m_Box;
    mshSkinMdl* m_SkinModel = nullptr;
    mshMorph* m_Morph = nullptr;
    qkString m_MeshDataName;
    uint32_t m_PassMask = 0;
    qkVector<boost::shared_ptr<shdShader>> m_Shaders;
    bool m_FixedFunction = false;
    bool m_DeformedOnCPU = false;
};
