// mshSkinInstance: the palette set up from a skin and computed from the skeleton every frame.
#include "mshSkinInstance.h"

#include "mshSkinMdl.h"

namespace {

// first x then: a point is transformed by first, then by then.
qmMatrix ThenBone(const qmMatrix& first, const qmMatrix& then)
{
    qmMatrix product;
    product.SetProduct(then, first);
    return product;
}

} // namespace

mshSkinInstance::~mshSkinInstance() = default;

void mshSkinInstance::Setup(mshSkinMdl& skin)
{
    m_BindMatrix = skin.GetBindMatrix();
    const qkVector<mshSkinBone>& bones = skin.GetBones();
    m_Palette.assign(bones.size(), qmMatrix());
    for (mshInfluenceList& list : skin.GetInfluences())
        for (mshSkinInfluence& influence : list)
            influence.m_BoneMatrix = influence.m_Bone < m_Palette.size() ? &m_Palette[influence.m_Bone] : nullptr;
    m_InverseBones.resize(bones.size());
    m_BoneNames.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
    {
        if (!m_InverseBones[i].Inverse(bones[i].m_Matrix))
            m_InverseBones[i].SetIdentity();
        m_BoneNames[i] = bones[i].m_Name;
    }
}

void mshSkinInstance::ComputeBoneMatrices(const qmMatrix& world)
{
    if (m_Palette.empty() || m_BoneSource == nullptr || m_BoneSource->size() < m_Palette.size())
        return;
    qmMatrix inverseWorld;
    if (!inverseWorld.Inverse(world))
        return;
    for (size_t i = 0; i < m_Palette.size(); ++i)
        m_Palette[i] = ThenBone(ThenBone(ThenBone(m_BindMatrix, m_InverseBones[i]), (*m_BoneSource)[i]), inverseWorld);
}
