// fxLensFlare: the sun's lens flare: elements along the line through the sun and the centre, faded as it hides.
#pragma once

#include "fxOcclusionQuery.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "qpPoint.h"

#include <cstdint>

struct fxLensFlareElement;
class fxLensFlareShader;
class qgTextureDx;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The flare's own random numbers: the classic 15-bit generator from state 1, turned into [-1, 1].
class fxLensFlareRandom
{
public:
    // The next 15-bit draw.
    uint32_t Next();
    // (draw / 32767 - 0.5) x 2, in single precision.
    float NextSigned();

private:
    uint32_t m_State = 1;
};

// 27 quads (20 random ones of the sun glow, 7 fixed rings) placed along the line from the sun's screen
// position through the screen centre, larger and brighter as the sun nears the centre, dimmed by how much of a
// small disc around the sun is hidden: two occlusion queries count the disc's pixels drawn at the near depth
// (all of them) and at the far depth (those nothing covers); the answers of an earlier frame are used, never
// waited for. The environment's flare control owns it: three textures, Init, then Update and Render every
// frame. Published as "Enable", "ForceVisible", "SunPos" and "GlobalOpacity".
class fxLensFlare : public qpIteratorMaster
{
public:
    static constexpr uint32_t RANDOM_ELEMENTS = 20;
    static constexpr uint32_t ELEMENTS = 27;

    fxLensFlare();
    ~fxLensFlare() override;
    fxLensFlare(const fxLensFlare&) = delete;
    fxLensFlare& operator=(const fxLensFlare&) = delete;

    static qpPropertySet<fxLensFlare>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // Texture 0 is the sun glow, 1 and 2 the flare rings: loaded by name preferring the file's DXT5 form.
    void SetTexture(uint32_t index, const char* fileName);
    void SetTexture(uint32_t index, const boost::shared_ptr<qgTextureDx>& texture);
    qgTextureDx* GetTexture(uint32_t index) const { return index < 3 ? m_Textures[index].get() : nullptr; }
    bool AreTexturesReady() const { return m_TexturesReady; }
    void SetEnable(bool enable) { m_Enable = enable; }
    bool IsEnabled() const { return m_Enable && m_TexturesReady; }

    // The shader (its effect from the path given, else the flare's own file name), then the elements; false
    // when the effect did not compile (the elements are made all the same).
    bool Init(const char* effectPath = nullptr);
    bool CreateShader(const char* effectPath);
    // Appends the 20 random elements (all 100 draws of the process's generator first) and the 7 fixed ones.
    void BuildElements();
    void BuildElements(fxLensFlareRandom& random);

    // The frame's flare: the sun's world position projected through the view and the given projection, every
    // element placed for it, the shader told the sun's screen position. The projection drawn with is the one
    // given (an off-centre one while a frame is rendered in tiles), else the 2 x 2 orthographic one.
    void Update(const float* sunPosition, bool hidden, const float* projectionOrNull, const float* viewToClip);
    // Places one element for the sun's screen position, an occlusion and the global opacity.
    static void ElementUpdate(fxLensFlareElement& element, float x, float y, float occlusion, float globalOpacity);
    // The elements (when enabled, textured and the sun in front or forced), then the occlusion test when asked;
    // nothing at all on a device without occlusion queries.
    void Render(bool withOcclusionTest);
    // Reads the answers that came, computes the occlusion, and issues the next pair when none is in flight.
    void OcclusionTest();
    void FetchResults();
    void ComputeOcclusion();

    const qkVector<fxLensFlareElement*>& GetElements() const { return m_Elements; }
    fxLensFlareShader* GetShader() const { return m_Shader; }
    const fxOcclusionQuery& GetVisibleQuery() const { return m_VisibleQuery; }
    const fxOcclusionQuery& GetTotalQuery() const { return m_TotalQuery; }
    float GetOcclusion() const { return m_Occlusion; }
    void SetOcclusion(float occlusion) { m_Occlusion = occlusion; }
    // The pixel counts of the latest and the previous answers.
    void SetPixelCounts(uint32_t visibleLatest, uint32_t visiblePrevious, uint32_t totalPrevious, uint32_t totalLatest)
    {
        m_VisibleLatest = visibleLatest;
        m_VisiblePrevious = visiblePrevious;
        m_TotalPrevious = totalPrevious;
        m_TotalLatest = totalLatest;
    }
    uint32_t GetVisibleLatest() const { return m_VisibleLatest; }
    uint32_t GetVisiblePrevious() const { return m_VisiblePrevious; }
    uint32_t GetTotalLatest() const { return m_TotalLatest; }
    uint32_t GetTotalPrevious() const { return m_TotalPrevious; }
    void SetForceVisible(bool on) { m_ForceVisible = on; }
    bool IsForceVisible() const { return m_ForceVisible; }
    void SetOcclusionTest(bool on) { m_OcclusionTest = on; }
    bool IsOcclusionTest() const { return m_OcclusionTest; }
    bool IsSunInFront() const { return m_SunInFront; }
    bool IsHidden() const { return m_Hidden; }
    void SetGlobalOpacity(float opacity) { m_GlobalOpacity = opacity; }
    float GetGlobalOpacity() const { return m_GlobalOpacity; }
    const qpP3f& GetSunPos() const { return m_SunPos; }
    // The sun's screen position of the last update.
    const float* GetSunScreen() const { return m_SunScreen; }

private:
    static void AddProperties(qpPropertySet<fxLensFlare>& set);

    boost::shared_ptr<qgTextureDx> m_Textures[3];
    bool m_TexturesReady = false;
    fxOcclusionQuery m_VisibleQuery;
    fxOcclusionQuery m_TotalQuery;
    uint32_t m_VisibleLatest = 0;
    uint32_t m_VisiblePrevious = 0;
    uint32_t m_TotalPrevious = 1;
    uint32_t m_TotalLatest = 1;
    float m_Occlusion = 0.5f;
    fxLensFlareShader* m_Shader = nullptr;
    qkVector<fxLensFlareElement*> m_Elements;
    bool m_Enable = true;
    bool m_ForceVisible = false;
    bool m_OcclusionTest = true;
    bool m_SunInFront = true;
    float m_GlobalOpacity = 1.0f;
    qpP3f m_SunPos{{0.0f, 0.0f, 0.0f}};
    bool m_Hidden = true;
    float m_SunScreen[2] = {0.0f, 0.0f};
};
