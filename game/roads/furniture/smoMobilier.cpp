// smoMobilier: building, releasing and swapping the graphic of one piece of street furniture.
#include "smoMobilier.h"

#include "qkMem.h"
#include "qmMatrix.h"
#include "secGraphicVH.h"
#include "sgNode.h"

namespace {

// The prototype's model in a new graphic at the transform, with no father; null when nothing loads.
secGraphicVH* BuildGraphic(proPrototype* prototype, const qmMatrix& transform)
{
    if (prototype == nullptr)
        return nullptr;
    secGraphicVH* graphic = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    if (graphic == nullptr)
        return nullptr;
    if (!secGraphicVH::LoadGraphicObject(graphic, prototype, smoMobilier::GRAPHIC_CLASS, 0))
    {
        qkDELETE(graphic);
        return nullptr;
    }
    graphic->SetLocalMatrix(transform);
    return graphic;
}

} // namespace

smoMobilier::~smoMobilier()
{
    Release();
}

void smoMobilier::Init(int32_t kind, proPrototype* prototype, const qmMatrix& transform, int32_t side, float along,
                       float lateral)
{
    Release();
    m_nKind = kind;
    m_pPrototype = prototype;
    m_nSide = side;
    m_fAlong = along;
    m_fLateral = lateral;
    m_pGraphic = BuildGraphic(prototype, transform);
}

void smoMobilier::Release()
{
    if (m_pGraphic == nullptr)
        return;
    // Deleting the node detaches it from its father and takes the loaded model with it.
    qkDELETE(m_pGraphic);
    m_pGraphic = nullptr;
}

bool smoMobilier::ReplacePrototype(proPrototype* prototype)
{
    if (m_pGraphic == nullptr)
        return false;
    const qmMatrix transform = m_pGraphic->GetWorldMatrix();
    secGraphicVH* graphic = BuildGraphic(prototype, transform);
    if (graphic == nullptr)
        return false;
    // The new graphic takes the old one's place in its set's chunk.
    sgNode* father = m_pGraphic->GetFather();
    Release();
    if (father != nullptr)
        graphic->SetFather(father);
    m_pPrototype = prototype;
    m_pGraphic = graphic;
    return true;
}

P3f smoMobilier::GetPosition() const
{
    return m_pGraphic != nullptr ? m_pGraphic->GetWorldPosition() : P3f(0.0f, 0.0f, 0.0f);
}
