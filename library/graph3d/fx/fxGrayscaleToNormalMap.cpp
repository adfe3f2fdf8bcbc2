// fxGrayscaleToNormalMap: the grayscale-to-normal-map effect's pass and draw.
#include "fxGrayscaleToNormalMap.h"

#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdFXShader.h"

fxGrayscaleToNormalMap::~fxGrayscaleToNormalMap()
{
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
}

bool fxGrayscaleToNormalMap::CreateEffect(const char* path)
{
    if (m_Effect == nullptr)
        m_Effect = qkNEW(7, shdFXShader);
    if (!m_Effect->LoadFile(path != nullptr ? path : SHADER_FILE, static_cast<const pfEffectDefine*>(nullptr)))
        return false;
    pfEffectHandle technique = m_Effect->GetEffect()->GetTechniqueByName("t0");
    if (technique == nullptr)
        return false;
    m_Effect->GetEffect()->SetTechnique(technique);
    m_Effect->GetHandles();
    return true;
}

void fxGrayscaleToNormalMap::BeginDraw()
{
    fxCopyLayer::BeginDraw();
    m_Begun = m_Effect != nullptr && m_Effect->Begin(nullptr);
    if (!m_Begun)
        return;
    m_Effect->BeginPass(0);
    pfEffect* effect = m_Effect->GetEffect();
    qgTextureDx* source = GetSource().get();
    m_Effect->SetTexture(effect->GetParameterByName(nullptr, "Source"), source);
    const float w = source != nullptr && source->GetWidth() != 0 ? float(source->GetWidth()) : 256.0f;
    const float h = source != nullptr && source->GetHeight() != 0 ? float(source->GetHeight()) : 256.0f;
    m_Effect->SetVector(effect->GetParameterByName(nullptr, "TexelSize"), 1.0f / w, 1.0f / h, w, h);
    if (effect->IsInPass())
        effect->CommitChanges();
}

void fxGrayscaleToNormalMap::Draw()
{
    fxCopyLayer::Draw();
    if (m_Begun)
        m_Effect->End();
    m_Begun = false;
}
