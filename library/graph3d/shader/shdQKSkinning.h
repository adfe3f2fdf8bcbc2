// shdQKSkinning: a skinned mesh part cut into pieces of a bone limit, each drawn with its bones' matrices.
#pragma once

#include "pfEffect.h"
#include "qkBoost.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "shdQKInstancing.h"
#include "shdSkinSplitter.h"

#include <cstdint>

class qgIBDx;
class qgVBDeclaration;
class qgVBDx;
struct shdContext;

// Embedded by the people shader. Setup cuts the part's triangles into pieces that each use at most the bone limit
// (the vertex shader's matrix palette): per piece a skin stream of blend indices and weights (stream 1), a
// geometry buffer (stream 0) and an index buffer. Draw sends each piece's bone matrices, gathered from the skin
// instance's palette, to the effect's array and draws the piece. A part whose cut drops a triangle is left to
// the processor's skinning and drawn whole, never with holes.
class shdQKSkinning
{
public:
    shdQKSkinning() = default;
    virtual ~shdQKSkinning();
    shdQKSkinning(const shdQKSkinning&) = delete;
    shdQKSkinning& operator=(const shdQKSkinning&) = delete;

    // True when the part is skinned on the card from now on: the skin elements join the declaration on stream 1
    // and every piece's geometry (written by the filler with the part's mesh data as its parameter) and indices
    // are appended to the buffers given. False without a skin, or when a triangle found no piece: then nothing
    // is added and the skin keeps skinning on the processor.
    bool Setup(uint32_t boneLimit, shdSkinSplitter::VertexFiller vertexFiller, const shdContext& meshPart,
               qgVBDeclaration& declaration, qkVector<boost::shared_ptr<qgVBDx>>& vertexBuffers,
               qkVector<boost::shared_ptr<qgIBDx>>& indexBuffers);
    // The piece's bone matrices, in the piece's order, into the bones drawn next.
    void Gather(uint32_t piece);
    // Every piece with its bones in the effect's array of that name; the number of pieces drawn.
    uint32_t Draw(const char* matrixName, pfEffect* effect, const qkVector<boost::shared_ptr<qgVBDx>>& vertexBuffers,
                  const qkVector<boost::shared_ptr<qgIBDx>>& indexBuffers, qgVBDeclaration& declaration);

    uint32_t GetPieceCount() const { return uint32_t(m_PieceBones.size()); }
    const qkVector<uint32_t>& GetPieceBones(uint32_t piece) const { return m_PieceBones[piece]; }
    const qkVector<qmMatrix>& GetBones() const { return m_Bones; }
    bool HasBoneMatrices() const { return m_BoneMatrices != nullptr; }
    // The skin could not be cut: it skins on the processor and the part draws whole.
    bool IsKeptOnProcessor() const { return m_KeptOnProcessor; }

private:
    qkVector<boost::shared_ptr<qgVBDx>> m_SkinBuffers;
    qkVector<qmMatrix> m_Bones;
    const qkVector<qmMatrix>* m_BoneMatrices = nullptr;
    qkVector<qkVector<uint32_t>> m_PieceBones;
    bool m_KeptOnProcessor = false;
    shdQKEffectArrayHandles m_MatrixHandles;
    std::vector<float> m_Floats;
};
