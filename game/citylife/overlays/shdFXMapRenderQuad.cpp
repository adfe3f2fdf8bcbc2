// shdFXMapRenderQuad: the layer quad effect's layout, pass and values.
#include "shdFXMapRenderQuad.h"

#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"

// Puts a finished layer texture on the screen as one additive quad. LoadFile builds the vertex
// layout and the pass, loads the effect and then fetches the handles that SetParameters writes to.
// The layer texture is a plain pointer handed in through SetLayerTexture; it must be set before
// SetParameters and stay alive while the shader uses it, as nothing here holds or releases it.
shdFXMapRenderQuad::shdFXMapRenderQuad() = default;

shdFXMapRenderQuad::~shdFXMapRenderQuad()
{
    m_Layout.ReleaseD3DDeclaration();
}

shdFXMapRenderQuad* shdFXMapRenderQuad::Create()
{
    return qkNEW(7, shdFXMapRenderQuad);
}

void shdFXMapRenderQuad::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    const auto* quad = dynamic_cast<const shdFXMapRenderQuad*>(&other);
    if (quad == nullptr)
        return;
    // Both shaders then point at the same layer texture.
    m_LayerTexture = quad->m_LayerTexture;
    m_hLayerTex = quad->m_hLayerTex;
    m_hWindowSize = quad->m_hWindowSize;
}

void shdFXMapRenderQuad::GetHandles()
{
    shdFXShader::GetHandles();
    pfEffect* effect = GetEffect();
    m_hLayerTex = effect != nullptr ? effect->GetParameterByName(nullptr, "LayerTex") : nullptr;
    m_hWindowSize = effect != nullptr ? effect->GetParameterByName(nullptr, "v2WindowSize") : nullptr;
}

void shdFXMapRenderQuad::SetParameters(qgRenderContext*)
{
    if (GetEffect() == nullptr)
        return;
    SetMatrices();
    // Without a layer the matrices are already set, while the texture and size parameters stay
    // untouched.
    if (m_LayerTexture == nullptr)
        return;
    SetTexture(m_hLayerTex, m_LayerTexture);
    // The size goes out in texels, not inverted: a 1024 by 512 layer sends (1024, 512, 0, 0).
    SetVector(m_hWindowSize, float(m_LayerTexture->GetWidth()), float(m_LayerTexture->GetHeight()), 0.0f, 0.0f);
}

bool shdFXMapRenderQuad::LoadFile(const char* name)
{
    m_Layout.Reset();
    m_Layout.Add(3, 0); // clip-space position: 4 floats
    m_Layout.Add(1, 5); // texture coordinate: 2 floats
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        SetDeclaration(m_Layout.GetD3DDeclaration());

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 0);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(2, 2);
    pass->SetRenderState(22, 1);
    pass->ResetTexCoordIndices();
    AddPass(pass);

    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    GetHandles();
    return loaded;
}
