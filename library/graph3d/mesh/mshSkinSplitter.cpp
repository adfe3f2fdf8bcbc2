// mshSkinSplitter: the shaders' skin questions answered by the skin model and its splits.
#include "mshSkinSplitter.h"

#include "mshSkinMdl.h"
#include "mshSkinSplit.h"
#include "qgIBDx.h"
#include "qgVBDx.h"

// Gives shaders one process-wide, stateless object through which they split a skin and fetch the
// results. Split comes first; the piece methods then look up a split by its number in the skin and
// forward to it, so the piece number must be below GetPieceCount. All state lives in the skin
// model passed in, which is why the methods can be const.
const mshSkinSplitter& mshSkinSplitter::Get()
{
    static const mshSkinSplitter s_Splitter;
    return s_Splitter;
}

bool mshSkinSplitter::Split(mshSkinMdl& skin, uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first,
                            uint32_t end) const
{
    return skin.Split(boneLimit, meshData, first, end);
}

uint32_t mshSkinSplitter::GetPieceCount(const mshSkinMdl& skin) const
{
    return skin.GetSplitCount();
}

// Returns the split's own palette rather than a copy, so the reference must not be kept beyond the
// split's life.
const qkVector<uint32_t>& mshSkinSplitter::GetPieceBones(const mshSkinMdl& skin, uint32_t piece) const
{
    return skin.GetSplit(piece)->m_Palette;
}

void mshSkinSplitter::AddSkinElements(qgVBDeclaration& declaration, uint32_t stream) const
{
    mshSkinSplit::AddSkinDeclaration(declaration, stream);
}

// The split holds only source vertex numbers, so the influences must come from the same skin that
// was split.
boost::shared_ptr<qgVBDx> mshSkinSplitter::CreateSkinBuffer(const mshSkinMdl& skin, uint32_t piece) const
{
    return skin.GetSplit(piece)->CreateSkinStream(skin.GetInfluences());
}

boost::shared_ptr<qgVBDx> mshSkinSplitter::CreateGeometryBuffer(const mshSkinMdl& skin, uint32_t piece,
                                                                VertexFiller filler, void* parameter,
                                                                const qgVBDeclaration& declaration,
                                                                uint32_t stream) const
{
    return skin.GetSplit(piece)->CreateGeometryBuffer(filler, parameter, declaration, stream);
}

boost::shared_ptr<qgIBDx> mshSkinSplitter::CreateIndexBuffer(const mshSkinMdl& skin, uint32_t piece) const
{
    return skin.GetSplit(piece)->CreateIndexBuffer();
}

void mshSkinSplitter::ClearPieces(mshSkinMdl& skin) const
{
    skin.ClearSplits();
}

void mshSkinSplitter::HandToCard(mshSkinMdl& skin) const
{
    // A skin marked as kept on the processor stays as it is; any other is made inactive.
    if (!skin.IsKeptOnProcessor())
        skin.SetActive(false);
}

void mshSkinSplitter::KeepOnProcessor(mshSkinMdl& skin) const
{
    skin.KeepOnProcessor();
}
