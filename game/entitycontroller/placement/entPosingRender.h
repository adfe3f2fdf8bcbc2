// entPosingRender: the drawing of the placement preview: decals, rings, ribbons, cost texts and floating costs.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qgEngineDx.h"
#include "qkSharedRef.h"
#include "qkVector.h"
#include "shdStateSet.h"

#include <cstdint>

class entBase;
class entPosing;
class pfEffect;
class proPrototype;
class qgFontDx;
class qgTextureDx;
class qgVBDx;
class shdFXPosing;
class shdFXPosingInfluence;

extern template class qkSharedSlot<qgVBDx>;
extern template class qkSharedSlot<qgTextureDx>;
extern template class qkSharedSlot<pfEffect>;

// Draws what the placement object previews, reading its state directly: the ground decals under the ghost
// (with the terrain), the influence rings of the prototype in one 20000-vertex strip buffer, the ribbons along
// the lines being drawn, the per-item and total costs, the error text and the floating costs that rise after a
// payment. Owned by the placement object. The ring buffer follows the device: released at loss, made again at
// reset. Every buffer draw is also kept in the engine's list of draws. Main thread only.
class entPosingRender : public qgDeviceListener
{
public:
    static constexpr uint32_t RING_VERTICES = 20000;
    static constexpr float ERROR_FADE_MAX = 0.3f;
    // The colours of the cost display (packed, alpha in the top byte).
    static constexpr uint32_t COST_COLOUR = 0xC838C200u;
    static constexpr uint32_t FREE_COST_COLOUR = 0xC80F84E3u;
    static constexpr uint32_t ITEM_COLOUR = 0xC8E9A00Au;
    static constexpr uint32_t ERROR_COLOUR = 0xC8EA3509u;
    static constexpr uint32_t MESSAGE_COLOUR = 0xE6D2D2D2u;
    static constexpr uint32_t SHADOW_COLOUR = 0xC80F0F0Fu;

    // A cost that rises from where it was paid: its amount, its screen point and its age in seconds.
    struct FloatingCost
    {
        float m_Cost = 0.0f;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Age = 0.0f;
    };
    // A vertex of the decal buffers (20 bytes) and of the ribbon and ring buffers (24 bytes).
    struct DecalVertex
    {
        P3f m_Position;
        float m_U = 0.5f;
        float m_V = 0.5f;
    };
    struct ColourVertex
    {
        P3f m_Position;
        uint32_t m_Colour = 0;
        float m_U = 0.5f;
        float m_V = 0.5f;
    };

    explicit entPosingRender(entPosing& posing);
    ~entPosingRender() override;
    entPosingRender(const entPosingRender&) = delete;
    entPosingRender& operator=(const entPosingRender&) = delete;

    // The placement object's ignite: the two effects from the engine's effect bank and the posing texture.
    void LoadEffects();
    // Its post-ignite: the times of the cost display and its two fonts ("Can't find posing Font" when missing).
    void InitCostDisplay();
    void ClearEffects();
    // A paid cost above 0 rises from the screen point of the world point.
    void AddFloatingCost(float cost, const P3f& worldPoint);
    // The world's ground pass (decals under the ghost), and the overlay pass of the placement object's render.
    void RenderGround();
    void Render();

    void OnLostDevice() override;
    void OnResetDevice() override;

    // The steps of a ring of the radius: floor(2π × radius / 1000).
    static uint32_t GetRingSteps(float radius);
    // Appends the ring around the centre to the strip buffer (drawn and restarted when full).
    void DrawRing(const P3f& centre, float radius, uint32_t colour);
    // Draws what the strip buffer holds and empties it.
    void FlushRings();
    // The quads of a ribbon along the points (at most 300 units a quad), each piece in its own colour.
    void BuildRibbon(const qkVector<P3f>& points, const qkVector<uint32_t>& colours, float halfWidth);
    void DrawRibbon();

    // The frame time in seconds the passes age by: the game clock's real time since the last pass, unless given.
    void SetFrameTime(float seconds) { m_FixedFrameTime = seconds; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    float GetPhase() const { return m_Phase; }
    float GetErrorFade() const { return m_ErrorFade; }
    const qkVector<FloatingCost>& GetFloatingCosts() const { return m_FloatingCosts; }
    qgFontDx* GetSmallFont() const { return m_SmallFont; }
    qgFontDx* GetLargeFont() const { return m_LargeFont; }
    float GetDisplayCostTime() const { return m_DisplayCostTime; }
    float GetDisplayMaxDecal() const { return m_DisplayMaxDecal; }
    const qgVBDx* GetRingBuffer() const;
    uint32_t GetRingWritePosition() const { return m_RingWrite; }
    const qkVector<DecalVertex>& GetDecalVertices() const { return m_DecalVertices; }
    const qkVector<ColourVertex>& GetRibbonVertices() const { return m_RibbonVertices; }
    pfEffect* GetPosingEffect() const;
    pfEffect* GetInfluenceEffect() const;
    // The decal's effect object, which sets its colour, pulse, scale and matrices at each draw; null before the
    // effects are loaded or when Posing.fx did not load.
    const shdFXPosing* GetDecalShader() const { return m_DecalShader; }
    // The state sets drawn without the effects: the decals', and the rings' and ribbons'.
    const shdStateSet& GetDecalStates() const { return m_DecalStates; }
    const shdStateSet& GetInfluenceStates() const { return m_InfluenceStates; }

    // The screen point of a world point through the engine's view and projection; false behind the eye.
    static bool Project(const P3f& world, float& x, float& y);

    // The decals: the ghost's footprint over the terrain triangles, the carpet polygon, the road and bridge bands.
    void BuildFootprintDecal();
    void BuildPolygonDecal();
    void BuildRoadDecal(bool bridge);

private:
    struct Buffer;
    float FrameTime(int64_t& last);
    void CreateRingBuffer();
    void ReleaseRingBuffer();
    void DrawDecal(Buffer& buffer, const qkVector<DecalVertex>& vertices, bool depthTest);
    // The decal through its effect object; false when the effect would not begin (the plain states draw it).
    bool DrawDecalWithShader(Buffer& buffer, uint32_t count, bool depthTest);
    void RenderOverlay(float frame);
    void DrawInfluenceRings(const proPrototype* prototype, const P3f& centre, bool placing);
    void DrawSelectedRing();
    void DrawPolygonRibbon();
    void DrawBorderRibbon();
    void DrawResourceCircle();
    void DrawGabarits();
    void DrawCostTexts(float frame);
    void DrawFloatingCosts(float frame);
    void DrawShadowedText(qgFontDx* font, float x, float y, uint32_t colour, const char* text, bool centred);
    void BeginEffect(pfEffect* effect, const shdStateSet& states, bool depthTest);
    void EndEffect(pfEffect* effect);
    static P3f SnapToGround(const P3f& point, float lift);

    entPosing& m_Posing;
    Buffer* m_FootprintBuffer = nullptr;
    Buffer* m_RoadBuffer = nullptr;
    Buffer* m_RibbonBuffer = nullptr;
    qkSharedSlot<qgVBDx> m_RingBuffer;
    uint32_t m_RingWrite = 0;
    uint32_t m_RingCapacity = 0;
    uint32_t m_RingColour = 0;
    qkSharedSlot<pfEffect> m_PosingEffect;
    qkSharedSlot<pfEffect> m_InfluenceEffect;
    shdFXPosing* m_DecalShader = nullptr;
    shdFXPosingInfluence* m_InfluenceShader = nullptr;
    bool m_InfluenceInPass = false;
    qkSharedSlot<qgTextureDx> m_InfluenceTexture;
    qkSharedSlot<qgTextureDx> m_PosingTexture;
    shdStateSet m_DecalStates;
    shdStateSet m_InfluenceStates;
    float m_Phase = 0.0f;
    qkVector<P3f> m_Triangles;
    qkVector<P2f> m_Footprint;
    qkVector<P2f> m_Triangle;
    qkVector<P2f> m_Clipped;
    qkVector<P2f> m_Triangulation;
    qkVector<DecalVertex> m_DecalVertices;
    qkVector<ColourVertex> m_RibbonVertices;
    qkVector<ColourVertex> m_RingVertices;
    // The cosines and sines of a ring's steps, kept for the step count they were made for.
    qkVector<P2f> m_RingTurns;
    uint32_t m_RingTurnSteps = 0;
    qkVector<P3f> m_Points;
    qkVector<uint32_t> m_Colours;
    bool m_Enabled = true;

    qgFontDx* m_SmallFont = nullptr;
    qgFontDx* m_LargeFont = nullptr;
    float m_DisplayCostTime = 2.0f;
    float m_DisplayMaxDecal = 150.0f;
    float m_ErrorFade = 0.0f;
    qkVector<FloatingCost> m_FloatingCosts;
    float m_FixedFrameTime = -1.0f;
    int64_t m_LastGroundTime = -1;
    int64_t m_LastOverlayTime = -1;
};
