// mshSkinInstance: the bone matrix palette of one skinned mesh, from its skeleton's current bone matrices.
#pragma once

#include "qkVString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class mshSkinMdl;

// The skin's bind matrix, the inverse of each bone's matrix, and the palette that skinning reads (on the
// processor through the influences' pointers, on the card as shader constants). The bone source is the
// skeleton's list of current bone matrices in the skin's bone order (an actor's, not owned).
class mshSkinInstance
{
public:
    mshSkinInstance() = default;
    virtual ~mshSkinInstance();
    mshSkinInstance(const mshSkinInstance&) = delete;
    mshSkinInstance& operator=(const mshSkinInstance&) = delete;

    // Takes the skin's bind matrix, bone names and inverse bone matrices, and points every influence of the
    // skin at its bone's palette entry (the palette must then outlive the skin's skinning).
    void Setup(mshSkinMdl& skin);
    void SetBoneSource(const qkVector<qmMatrix>* source) { m_BoneSource = source; }
    const qkVector<qmMatrix>* GetBoneSource() const { return m_BoneSource; }
    uint32_t GetBoneCount() const { return uint32_t(m_BoneNames.size()); }
    const qkString& GetBoneName(uint32_t i) const { return m_BoneNames[i]; }
    // palette[i] = bind x inverse bone i x current bone i x inverse world (a vertex goes through the bind
    // matrix first), so that skinned vertices come out in the mesh's object space. Nothing without bones,
    // without a bone source, with a source of fewer matrices than bones, or for a singular world matrix.
    void ComputeBoneMatrices(const qmMatrix& world);

    const qkVector<qmMatrix>& GetPalette() const { return m_Palette; }
    const qmMatrix& GetBindMatrix() const { return m_BindMatrix; }

private:
    qmMatrix m_BindMatrix;
    qkVector<qmMatrix> m_InverseBones;
    qkVector<qmMatrix> m_Palette;
    const qkVector<qmMatrix>* m_BoneSource = nullptr;
    qkVString m_BoneNames;
};
