// mshSkinSplitter: the skin splits offered to the shaders that skin on the card.
#pragma once

#include "shdSkinSplitter.h"

// The mesh library's answer to the shaders' skin questions, over mshSkinMdl and mshSkinSplit; one for the
// process, handed to every shader context of a skinned mesh.
class mshSkinSplitter : public shdSkinSplitter
{
public:
    static const mshSkinSplitter& Get();

    bool Split(mshSkinMdl& skin, uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first,
               uint32_t end) const override;
    uint32_t GetPieceCount(const mshSkinMdl& skin) const override;
    const qkVector<uint32_t>& GetPieceBones(const mshSkinMdl& skin, uint32_t piece) const override;
    void AddSkinElements(qgVBDeclaration& declaration, uint32_t stream) const override;
    boost::shared_ptr<qgVBDx> CreateSkinBuffer(const mshSkinMdl& skin, uint32_t piece) const override;
    boost::shared_ptr<qgVBDx> CreateGeometryBuffer(const mshSkinMdl& skin, uint32_t piece, VertexFiller filler,
                                                   void* parameter, const qgVBDeclaration& declaration,
                                                   uint32_t stream) const override;
    boost::shared_ptr<qgIBDx> CreateIndexBuffer(const mshSkinMdl& skin, uint32_t piece) const override;
    void ClearPieces(mshSkinMdl& skin) const override;
    void HandToCard(mshSkinMdl& skin) const override;
    void KeepOnProcessor(mshSkinMdl& skin) const override;
};
