// shdSkinSplitter: what a shader that skins on the card asks of a mesh's skin model.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

class mshSkinMdl;
class qgIBDx;
class qgTriMeshdata;
class qgVBDeclaration;
class qgVBDx;

// The skin model and its splits live with the meshes, which build on the shaders; a mesh hands its shaders this
// table (through the shader context) so that they can cut its skin into pieces of a bone limit and make each
// piece's buffers without the shader library knowing the mesh library.
class shdSkinSplitter
{
public:
    // Writes one vertex of a piece's geometry buffer: source vertex, piece vertex, the buffer's memory, the
    // caller's parameter.
    using VertexFiller = void (*)(uint32_t source, uint32_t piece, void* memory, void* parameter);

    virtual ~shdSkinSplitter() = default;

    // Cuts the index range [first, end) of the mesh data into pieces of at most boneLimit bones; false when a
    // triangle found no piece (reported and dropped).
    virtual bool Split(mshSkinMdl& skin, uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first,
                       uint32_t end) const = 0;
    virtual uint32_t GetPieceCount(const mshSkinMdl& skin) const = 0;
    // The bones the piece uses; a bone's position here is its blend index in the piece's skin stream.
    virtual const qkVector<uint32_t>& GetPieceBones(const mshSkinMdl& skin, uint32_t piece) const = 0;
    // Blend indices as a colour word and blend weights as four floats, on the stream given.
    virtual void AddSkinElements(qgVBDeclaration& declaration, uint32_t stream) const = 0;
    virtual boost::shared_ptr<qgVBDx> CreateSkinBuffer(const mshSkinMdl& skin, uint32_t piece) const = 0;
    virtual boost::shared_ptr<qgVBDx> CreateGeometryBuffer(const mshSkinMdl& skin, uint32_t piece, VertexFiller filler,
                                                           void* parameter, const qgVBDeclaration& declaration,
                                                           uint32_t stream) const = 0;
    virtual boost::shared_ptr<qgIBDx> CreateIndexBuffer(const mshSkinMdl& skin, uint32_t piece) const = 0;
    virtual void ClearPieces(mshSkinMdl& skin) const = 0;
    // The card skins the mesh: the skin no longer skins on the processor, unless another of the mesh's shaders
    // asked to keep it there.
    virtual void HandToCard(mshSkinMdl& skin) const = 0;
    // A shader that could not cut the skin draws the processor's output: the skin keeps skinning there.
    virtual void KeepOnProcessor(mshSkinMdl& skin) const = 0;
};
