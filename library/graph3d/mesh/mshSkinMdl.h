// mshSkinMdl: a mesh's skin (bones and per-vertex influences), skinning on the processor and split for the card.
#pragma once

#include "P3f.h"
#include "mshDeformer.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class mshSkinSplit;
class qgTriMeshdata;
class qkStreamIO;

extern template class qkSharedSlot<mshSkinSplit>;

// One bone: its name and its matrix.
struct mshSkinBone
{
    qkString m_Name;
    qmMatrix m_Matrix;
};

// One bone's hold on a vertex. The bone matrix points into a skin instance's palette (set by
// mshSkinInstance::Setup, never stored); the offset is stored and read but not used by the skinning.
struct mshSkinInfluence
{
    float m_Weight = 0.0f;
    uint32_t m_Bone = 0;
    const qmMatrix* m_BoneMatrix = nullptr;
    P3f m_Offset;
};

using mshInfluenceList = qkVector<mshSkinInfluence>;

// The skin model file: a version (101 written; 100 and below carry one more byte), the bind matrix, the bones
// and one influence list per vertex. A skin that names a bone beyond its bone count, or whose lists are not
// one per vertex of the mesh it deforms, is refused (reported once) and leaves the mesh unskinned.
class mshSkinMdl : public mshDeformer
{
public:
    static constexpr uint32_t VERSION = 101;

    mshSkinMdl();
    ~mshSkinMdl() override;

    // The file; reading is whole or empty: a cut file, a count the file cannot hold or a bone number at or
    // beyond the bone count is reported, empties the skin and gives false.
    bool Serialize(qkStreamIO& stream);
    // Writes with the version given (tools write 100's layout too).
    bool Serialize(qkStreamIO& stream, uint32_t writeVersion);
    // Skinning on the processor, while active and dirty: positions blended over every influence, normals
    // (and binormals and tangents on cards above pixel shader 1.0) turned by the first influence's matrix.
    void Apply() override;
    // Cuts the triangles of the index range [first, end) of the mesh data's index list into splits of at most
    // boneLimit bones, appended to the split list. True when every triangle found a split; a triangle that no
    // split can take is reported and dropped with the empty split made for it.
    bool Split(uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first, uint32_t end);
    void ClearSplits();

    uint32_t GetSplitCount() const { return uint32_t(m_Splits.size()); }
    const boost::shared_ptr<mshSkinSplit>& GetSplit(uint32_t i) const { return m_Splits[i].Get(); }

    const qmMatrix& GetBindMatrix() const { return m_BindMatrix; }
    void SetBindMatrix(const qmMatrix& matrix) { m_BindMatrix = matrix; }
    qkVector<mshSkinBone>& GetBones() { return m_Bones; }
    const qkVector<mshSkinBone>& GetBones() const { return m_Bones; }
    // The lists to change (a skin instance's Setup points them at its palette); the flat copy that Apply walks is
    // made again at the next Apply.
    qkVector<mshInfluenceList>& GetInfluences()
    {
        m_FlatValid = false;
        return m_Influences;
    }
    const qkVector<mshInfluenceList>& GetInfluences() const { return m_Influences; }
    // Whether the last Apply refused the skin for the mesh it deforms.
    bool IsRefused() const { return m_Refused; }
    // A shader of the mesh could not cut the skin for the card and draws the processor's output: the skin stays
    // active whatever the mesh's other shaders do.
    void KeepOnProcessor()
    {
        m_KeptOnProcessor = true;
        SetActive(true);
    }
    bool IsKeptOnProcessor() const { return m_KeptOnProcessor; }

private:
    bool SerializeBody(qkStreamIO& stream, uint32_t version);
    bool BonesInRange() const;
    void BuildFlatInfluences();

    qmMatrix m_BindMatrix;
    qkVector<mshSkinBone> m_Bones;
    qkVector<mshInfluenceList> m_Influences;
    qkVector<qkSharedSlot<mshSkinSplit>> m_Splits;
    bool m_Refused = false;
    bool m_KeptOnProcessor = false;
    // The influences of every vertex in order, beside the lists (bone matrix pointers and weights apart), the
    // first entry of each vertex and the matrix that turns its normals: the blend streams through them instead of
    // visiting one list allocation per vertex.
    qkVector<const float*> m_FlatMatrices;
    qkVector<float> m_FlatWeights;
    qkVector<uint32_t> m_FlatStart;
    qkVector<const float*> m_Turns;
    bool m_FlatValid = false;
};
