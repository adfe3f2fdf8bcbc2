// fxLensFlare: the flare's properties, textures, elements, frame update, drawing and occlusion test.
#include "fxLensFlare.h"

#include "fxLensFlareElement.h"
#include "fxLensFlareShader.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>
#include <cstring>

namespace {

// Draws a lens flare as a row of textured elements along the line through the sun's screen
// position and the screen centre, faded by how much of the sun is covered. Textures are set first,
// then Init creates the shader and the elements. Per frame, Update projects the sun and places the
// elements, and Render draws them and can run the occlusion test. That test feeds m_Occlusion,
// which the next Update turns into opacity, so the fade lags behind the picture.
qpPropertySet<fxLensFlare>* s_FlareProperties = nullptr;

// The process's generator: a second flare of the same run gets other random elements.
fxLensFlareRandom s_FlareRandom;

// a x b, row-major 4 x 4 matrices of row vectors.
void FlareProduct(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            // Results are stored while the inputs are still being read, so out must not overlap a
            // or b.
            out[r * 4 + c] = sum;
        }
}

// The right-handed orthographic projection of width 2, height 2, near 0 and far 1.
const float s_FlareOrtho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// The fixed elements: texture, axis, scale at the edge and the centre, opacity at the edge and the centre.
struct FixedElement
{
    uint32_t m_Texture;
    float m_Axis, m_ScaleEdge, m_ScaleCentre, m_AlphaEdge, m_AlphaCentre;
};
// A positive axis puts the element on the sun's side of the centre and a negative one opposite it:
// -2.0 lies twice as far out on the other side. The first column indexes m_Textures.
const FixedElement s_FixedElements[7] = {
    {2, 0.75f, 0.5f, 1.0f, 0.0f, 1.5f},     {2, 0.5f, 0.5f, 0.75f, 0.0f, 1.5f},  {2, 0.25f, 0.5f, 1.0f, 0.0f, 1.5f},
    {2, -0.25f, 2.25f, 0.75f, 0.0f, 0.75f}, {1, -0.75f, 3.0f, 1.0f, 0.0f, 0.5f}, {1, -1.25f, 3.5f, 1.25f, 0.0f, 0.5f},
    {1, -2.0f, 5.0f, 2.0f, 0.0f, 0.5f},
};

} // namespace

uint32_t fxLensFlareRandom::Next()
{
    // A linear congruential step that wraps modulo 2^32. The upper bits are returned, giving 0 to
    // 32767; a state of 1 becomes 2745024 and yields 41.
    m_State = m_State * 214013u + 2531011u;
    return (m_State >> 16) & 0x7FFFu;
}

float fxLensFlareRandom::NextSigned()
{
    // Maps 0 to -1 and 32767 to 1, both ends included.
    return (float(Next()) / 32767.0f - 0.5f) * 2.0f;
}

fxLensFlare::fxLensFlare() = default;

fxLensFlare::~fxLensFlare()
{
    // The shader and the elements belong to the flare and are deleted here, while the textures are
    // shared and merely released.
    if (m_Shader != nullptr)
        qkDELETE(m_Shader);
    m_Shader = nullptr;
    for (fxLensFlareElement* element : m_Elements)
        qkDELETE(element);
    m_Elements.clear();
    for (boost::shared_ptr<qgTextureDx>& texture : m_Textures)
        texture.reset();
}

void fxLensFlare::AddProperties(qpPropertySet<fxLensFlare>& set)
{
    set.AddProperty("Enable", &fxLensFlare::m_Enable, 0, "Toggle the lens flare effect.");
    set.AddProperty("ForceVisible", &fxLensFlare::m_ForceVisible, 0, "Toggle the lens flare effect.");
    set.AddProperty("SunPos", &fxLensFlare::m_SunPos, 0, "Position of the sun.");
    set.AddProperty("GlobalOpacity", &fxLensFlare::m_GlobalOpacity, 0, "Effect global opacity.");
}

qpPropertySet<fxLensFlare>* fxLensFlare::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_FlareProperties)
            return s_FlareProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<fxLensFlare>);
    set->EnsureRoot();
    AddProperties(*set);
    manager->RegisterClass(set);
    s_FlareProperties = set;
    return set;
}

qpIterator fxLensFlare::GetIterator()
{
    qpPropertySet<fxLensFlare>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* fxLensFlare::FindVariable(const char* path)
{
    qpPropertySet<fxLensFlare>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void fxLensFlare::SetTexture(uint32_t index, const char* fileName)
{
    if (index >= 3)
        return;
    boost::shared_ptr<qgTextureDx> texture;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && fileName != nullptr && fileName[0] != '\0')
    {
        qgTextureCtrl& textures = engine->GetTextureCtrl();
        textures.LoadTextureDXT5(texture, qkString(fileName), 0);
        // A file that could not be read gives the controller's stand-in (reported): the flare stays off.
        if (texture == textures.GetMissingTexture())
            texture.reset();
    }
    // A null texture is passed on too, which empties the slot and clears m_TexturesReady.
    SetTexture(index, texture);
}

void fxLensFlare::SetTexture(uint32_t index, const boost::shared_ptr<qgTextureDx>& texture)
{
    if (index >= 3)
        return;
    // A texture object that was not created counts as none. Elements copy these pointers when they
    // are built, so the slots have to be filled before Init.
    m_Textures[index] = texture && texture->IsCreated() ? texture : boost::shared_ptr<qgTextureDx>();
    m_TexturesReady = m_Textures[0] && m_Textures[1] && m_Textures[2];
}

bool fxLensFlare::Init(const char* effectPath)
{
    const bool shader = CreateShader(effectPath);
    // The elements are built even when the shader failed to load; the return value reports the
    // shader alone.
    BuildElements();
    return shader;
}

bool fxLensFlare::CreateShader(const char* effectPath)
{
    // A second call does not load again, whatever path it gets; it reports whether the first load
    // produced an effect.
    if (m_Shader != nullptr)
        return m_Shader->GetEffect() != nullptr;
    m_Shader = qkNEW(qkMEM_CAT_DEFAULT, fxLensFlareShader);
    return m_Shader->LoadFlare(effectPath != nullptr ? effectPath : fxLensFlareShader::EFFECT_FILE);
}

void fxLensFlare::BuildElements()
{
    BuildElements(s_FlareRandom);
}

void fxLensFlare::BuildElements(fxLensFlareRandom& random)
{
    // All numbers are drawn up front, five per element in order, so a generator in the same state
    // gives the same elements.
    float draws[RANDOM_ELEMENTS][5];
    for (auto& element : draws)
        for (float& draw : element)
            draw = random.NextSigned();
    for (const auto& s : draws)
    {
        auto* element = qkNEW(qkMEM_CAT_DEFAULT, fxLensFlareElement);
        element->m_RotationFactor = s[0];
        // With draws from -1 to 1 the axis lies in 0.95 to 1.05, around the sun itself. The centre
        // scale spans 1.5 to 2.5, the edge opacity 0.2 to 0.6 and the centre opacity 0.8 to 1.0.
        element->m_Axis = s[1] * 0.05f + 1.0f;
        element->m_ScaleEdge = 1.0f;
        element->m_ScaleCentre = s[2] * 0.5f + 2.0f;
        element->m_AlphaEdge = s[3] * 0.2f + 0.4f;
        element->m_AlphaCentre = s[4] * 0.1f + 0.9f;
        element->m_Texture = m_Textures[0];
        // Elements are appended to the list, so a further call adds another set beside the
        // existing one.
        m_Elements.push_back(element);
    }
    for (const FixedElement& fixed : s_FixedElements)
    {
        auto* element = qkNEW(qkMEM_CAT_DEFAULT, fxLensFlareElement);
        element->m_RotationFactor = 1.0f;
        element->m_Axis = fixed.m_Axis;
        element->m_ScaleEdge = fixed.m_ScaleEdge;
        element->m_ScaleCentre = fixed.m_ScaleCentre;
        element->m_AlphaEdge = fixed.m_AlphaEdge;
        element->m_AlphaCentre = fixed.m_AlphaCentre;
        element->m_Texture = m_Textures[fixed.m_Texture];
        m_Elements.push_back(element);
    }
}

void fxLensFlare::ElementUpdate(fxLensFlareElement& element, float x, float y, float occlusion, float globalOpacity)
{
    element.m_PosX = element.m_Axis * x;
    element.m_PosY = element.m_Axis * y;
    // The angle follows the element's own position, so a negative axis turns it by half a circle.
    // The factor then scales it, which makes the random elements rotate at differing rates and
    // directions.
    element.m_Rotation = std::atan2(element.m_PosY, element.m_PosX) * element.m_RotationFactor;
    // t is 1 with the sun at the centre and 0 from distance 1 outwards. For a sun at (0.5, 0) it
    // is 0.75, so the first fixed element sits at x 0.375 with scale 0.875 and alpha 1.125 before
    // opacity and occlusion are applied.
    float t = 1.0f - (x * x + y * y);
    if (t < 0.0f)
        t = 0.0f;
    element.m_Scale = element.m_ScaleEdge + (element.m_ScaleCentre - element.m_ScaleEdge) * t;
    element.m_Alpha =
        globalOpacity * (1.0f - occlusion) * (element.m_AlphaEdge + (element.m_AlphaCentre - element.m_AlphaEdge) * t);
}

void fxLensFlare::Update(const float* sunPosition, bool hidden, const float* projectionOrNull, const float* viewToClip)
{
    // Stored ahead of the early return, because ComputeOcclusion reads it even while the flare is
    // disabled or lacks textures.
    m_Hidden = hidden;
    if (!m_Enable || !m_TexturesReady)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    // This projection goes to the shader for drawing and plays no part in projecting the sun
    // below.
    if (m_Shader != nullptr)
        m_Shader->SetProjection(projectionOrNull != nullptr ? projectionOrNull : s_FlareOrtho);
    // A null position keeps the present one, which can also be set through the "SunPos" property.
    if (sunPosition != nullptr)
        m_SunPos = qpP3f{{sunPosition[0], sunPosition[1], sunPosition[2]}};
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (engine != nullptr)
        std::memcpy(view, engine->GetViewMatrix().GetElements(), sizeof view);
    float m[16];
    // Without a projection the view matrix alone is used, and the view-space position then serves
    // as the clip position.
    if (viewToClip != nullptr)
        FlareProduct(view, viewToClip, m);
    else
        std::memcpy(m, view, sizeof m);
    const float p[4] = {m_SunPos[0], m_SunPos[1], m_SunPos[2], 1.0f};
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + p[3] * m[12 + c];
    // Taken before the divide by w, which would change the sign of z for a point with negative w.
    m_SunInFront = clip[2] > 0.0f;
    float x = clip[0], y = clip[1];
    // A w of zero leaves x and y undivided instead of producing infinities.
    if (clip[3] != 0.0f)
    {
        x /= clip[3];
        y /= clip[3];
    }
    for (fxLensFlareElement* element : m_Elements)
        ElementUpdate(*element, x, y, m_Occlusion, m_GlobalOpacity);
    m_SunScreen[0] = x;
    m_SunScreen[1] = y;
    if (m_Shader != nullptr)
        m_Shader->SetSunScreenPosition(x, y);
}

void fxLensFlare::Render(bool withOcclusionTest)
{
    // Without the visible query neither the elements nor the test run.
    if (!m_VisibleQuery.IsCreated())
        return;
    // Begin stands last so that it is called only when the other conditions hold; each successful
    // Begin is then matched by the End below.
    if (m_Enable && m_TexturesReady && (m_SunInFront || m_ForceVisible) && m_Shader != nullptr &&
        m_Shader->Begin(nullptr) != 0)
    {
        for (const fxLensFlareElement* element : m_Elements)
        {
            m_Shader->SetCurrentElement(element);
            // The pass is begun with the element's parameters and drawn here: the shader's element buffer has
            // no indices of its own.
            if (m_Shader->BeginPass(0))
            {
                m_Shader->Draw(0);
                m_Shader->EndPass();
            }
        }
        m_Shader->End();
    }
    // Runs after the End above because it opens the shader again itself. It does not depend on the
    // flare being enabled or in front.
    if (withOcclusionTest)
        OcclusionTest();
}

void fxLensFlare::FetchResults()
{
    uint32_t visible = 0, total = 0;
    m_VisibleQuery.GetData(&visible, sizeof visible);
    m_TotalQuery.GetData(&total, sizeof total);
    // A query still waiting leaves its stored counts untouched. Otherwise the latest count moves
    // to previous, and each query shifts independently of the other.
    if (!m_VisibleQuery.IsWaiting())
    {
        m_VisiblePrevious = m_VisibleLatest;
        m_VisibleLatest = visible;
    }
    if (!m_TotalQuery.IsWaiting())
    {
        m_TotalPrevious = m_TotalLatest;
        m_TotalLatest = total;
    }
}

void fxLensFlare::ComputeOcclusion()
{
    // Hidden outranks forced visibility, and both outrank the measurement. If none applies, the
    // last value stays.
    if (m_Hidden)
        m_Occlusion = 1.0f;
    else if (m_ForceVisible)
        m_Occlusion = 0.0f;
    else if (m_OcclusionTest)
        m_Occlusion = m_TotalLatest == 0 || m_TotalPrevious == 0
                          ? 1.0f
                          : 1.0f - float(m_VisiblePrevious) / float(m_TotalPrevious);
}

void fxLensFlare::OcclusionTest()
{
    // Earlier results are collected before the queries are issued again below.
    FetchResults();
    ComputeOcclusion();
    // While the visible query is pending nothing new is issued, so the test skips frames rather
    // than stalling for the GPU.
    if (m_VisibleQuery.IsWaiting() || m_Shader == nullptr || m_Shader->Begin(nullptr) == 0)
        return;
    // Both queries count the same disc, drawn with pass 2 here and pass 1 below, so their counts
    // can be divided. IssueEnd follows even if the pass could not begin, keeping each query's
    // begin and end paired.
    m_VisibleQuery.IssueBegin();
    if (m_Shader->BeginPass(2))
    {
        m_Shader->DrawDisc();
        m_Shader->EndPass();
    }
    m_VisibleQuery.IssueEnd();
    m_TotalQuery.IssueBegin();
    if (m_Shader->BeginPass(1))
    {
        m_Shader->DrawDisc();
        m_Shader->EndPass();
    }
    m_TotalQuery.IssueEnd();
    m_Shader->End();
}
