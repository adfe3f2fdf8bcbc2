// tcBrushModule: the terrain's editing brushes: their settings, presets, strokes, cursor and polygon mask.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "tcBrushStroke.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <vector>

class qkINI;
class qkIniEditable;
class tcBrush;
class tcForestBrush;
class qgVBDx;

// A named brush setting of the editor: brush id, size and speed; the name is kept lower-cased.
struct tcBrushPreset
{
    qkString m_Name;
    int32_t m_BrushId = 0;
    float m_Size = 0.0f;
    float m_Speed = 0.0f;
};

// The module through which the ground is edited: it owns the 59 brushes (height 0-20, soil 21-26, forest
// 27-50, tool 51-54, texture 55, clear forest 56, passage 57-58), loads their settings, follows the cursor on
// the terrain, sends a stroke for every painting frame, draws the cursor, keeps the presets and holds the
// polygon mask that limits strokes to (or keeps them out of) a drawn area. Each stroke is one world edit
// (tcBrushHooks::m_ApplyStroke), so every machine applies the same.
class tcBrushModule : public wdModuleBase
{
public:
    static constexpr int32_t BRUSH_COUNT = 59;
    static constexpr float SIZE_FACTOR = 100.0f;
    static constexpr int32_t MAX_PRESETS = 100;
    static constexpr int32_t CIRCLE_VERTICES = 200;
    // The distance to a road within which no tree is planted.
    static constexpr float ROAD_CLEARANCE = 1000.0f;
    // The polygon mask: how near the first corner a click closes it, and the corners' lift above the ground.
    static constexpr float CLOSE_DISTANCE = 1000.0f;
    static constexpr float POLYGON_LIFT = 200.0f;

    explicit tcBrushModule(wdControllerBase* controller);
    ~tcBrushModule() override;
    const char* GetName() override { return "tcBrushModule"; }

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override {}
    void Process() override;
    void PrepareRender() override;
    void Render() override;

    // The section name of a brush id; empty for an id outside 0 to 58.
    static void GetBrushName(int32_t id, qkString& out);
    // The brush kind of an id (tcBrush::Kind), or -1.
    static int32_t GetBrushKind(int32_t id);

    // Makes the brush current and lays its footprint out once; null for an unknown id.
    tcBrush* SelectBrush(int32_t id);
    void StopBrush();
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    bool IsPainting() const { return m_Painting; }
    tcBrush* GetCurrentBrush() const { return m_Current; }
    tcBrush* GetBrush(int32_t id) const;
    float GetSize() const;
    // Clamps to [1, 4096] and sets the current brush's size.
    void SetSize(float size);
    float GetSizeFactor() const { return m_SizeFactor; }
    void SetPreview(bool preview);
    bool IsPreview() const { return m_Preview; }
    void NextTreePrototype();
    void PreviousTreePrototype();
    // Group 0 the height brushes, 1 the soil brushes: the first whose name equals the given one.
    tcBrush* FindBrushByName(const qkString& name, int32_t group) const;

    // Forest sets: the number, the file of the current set, and the reloads.
    void SetForestSet(int32_t set);
    int32_t GetForestSet() const { return m_ForestSet; }
    const qkString& GetForestSetFile() const { return m_ForestSetFile; }
    qkINI* GetForestSetIni() const { return m_ForestSetIni; }
    void Reload(bool readDefaultSet);
    void ReloadForestSets();

    // Presets.
    tcBrushPreset* FindPreset(const qkString& name);
    bool GetPreset(const qkString& name, int32_t& id, float& size, float& speed);
    void SetPreset(const qkString& name, int32_t id, float size, float speed);
    const std::vector<tcBrushPreset>& GetPresets() const { return m_Presets; }
    // Reads the presets of the file (at most 100 sections "BRUSH_PRESET0", ... in a row); false, with no file
    // kept and no presets, when it cannot be read.
    bool LoadPresetsFile(const qkString& path);
    // Writes the presets into their file (saved with a ".bak" copy) and forgets both.
    void SavePresets();
    // The data folder whose "terrain" folder a new presets file goes into ("..\data" by default).
    static void SetDataFolder(const char* folder);

    // The cursor and the strokes.
    void OnMouseMove(bool preview);
    void OnMousePaint();
    void OnMouseClickLeft(bool preview);
    void OnMouseClickUpLeft();
    // The cursor on the terrain at the hit point (what a pick of the ground under the mouse gives).
    void MoveCursorTo(const P3f& hit);
    bool IsCursorOnTerrain() const { return m_CursorOnTerrain; }
    P2f GetCursor() const { return P2f(m_CursorX, m_CursorY); }
    float GetLevelHeight() const { return m_LevelHeight; }
    void SetLevelHeight(float height) { m_LevelHeight = height; }
    // The current brush laid out and applied once at the point over its area (one stroke of a second's
    // painting, as the first frame of a stroke there), with what depends on it; false without a current brush
    // or when nothing changed.
    static constexpr float APPLY_ONCE_MILLISECONDS = 1000.0f;
    bool ApplyOnce(const P2f& at);
    // One painting frame of the current brush over the real frame time: the stroke is made and applied.
    bool Paint(float frameMilliseconds);
    // A left click at the pick point with the current brush (the level height taken from the hit when given).
    bool Click(bool preview, const P3f* hit);
    // The stroke of the current brush for this frame, made from the cursor, the mask and the frame time.
    bool MakeStroke(tcBrushStroke& stroke, float frameMilliseconds);
    // Applies a stroke: through the world edit when filled, else the ground's part here.
    bool SendStroke(const tcBrushStroke& stroke);
    // The ground's part of a stroke on this machine (the world edit calls it first): the brush's cells, then
    // the terrain's refresh of the rectangle by kind. False for an unknown brush, a bad footprint or nothing done.
    static bool ApplyStrokeToGround(tcBrushStroke& stroke);
    // A tree or a planted point here would stand in a building or housing footprint, or by a road.
    bool IsSpotBlocked(const P2f& point) const;
    // The building list under the current brush's square: the entity side's edit (kept here for the editor's
    // clicks, through a stroke that removes buildings and changes nothing else).
    void RemoveEntitiesUnderBrush();

    // The polygon mask.
    void SetPolygonMode(bool on);
    bool IsPolygonMode() const { return m_Mask.m_On; }
    void SetPolygonInvert(bool invert) { m_Mask.m_Invert = invert; }
    bool PolygonMaskPasses(float x, float y) const { return m_Mask.Passes(x, y); }
    void RelaxPolygon();
    void OnMouseMoveEditPolygon();
    void OnMouseClicEditPolygon();
    // The two polygon actions at a picked ground point (the pick's hit, before the lift).
    void MovePolygonPoint(const P3f& hit);
    void ClickPolygonPoint(const P3f& hit);
    const tcBrushMask& GetMask() const { return m_Mask; }
    const qkVector<P3f>& GetPolygonPoints() const { return m_PolygonPoints; }
    bool IsPolygonStarted() const { return m_PolygonStarted; }
    const P3f& GetRubberBand() const { return m_RubberBand; }

    // The terrain set the shader module drew with at its last rebuild (the texture brush paints its layers).
    void SetTerrainSet(int32_t set) { m_TerrainSet = set; }
    int32_t GetTerrainSet() const { return m_TerrainSet; }
    // The circle of the last PrepareRender.
    const P3f* GetCircle() const { return m_Circle; }

    // Makes the 59 brushes anew and lets each read its section: the forest brushes from the forest set file,
    // the others from the settings.
    void CreateBrushes(qkINI& settings, qkINI& forestSet);

private:
    void LoadForestSetFile(qkINI& settings);
    void LoadPresets();
    void RegisterActions();
    bool PickUnderMouse(P3f& out) const;
    void DrawPolygon();
    static bool IsForestKind(const tcBrush* brush);

    std::vector<tcBrush*> m_Brushes;
    tcBrush* m_Current = nullptr;
    bool m_Active = false;
    bool m_Painting = false;
    float m_SizeFactor = SIZE_FACTOR;
    bool m_CursorOnTerrain = false;
    P3f m_PickPoint{0.0f, 0.0f, 0.0f};
    float m_CursorX = 0.0f;
    float m_CursorY = 0.0f;
    float m_LevelHeight = 0.0f;
    float m_PreviousX = 0.0f;
    float m_PreviousY = 0.0f;
    int32_t m_LastMouseX = -1;
    int32_t m_LastMouseY = -1;
    bool m_Preview = false;
    bool m_GhostShown = false;
    int32_t m_ForestSet = 0;
    qkString m_ForestSetFile;
    qkINI* m_ForestSetIni = nullptr;
    int32_t m_TerrainSet = 0;
    // The passage brushes' refresh of the wall map.
    uint64_t m_LastChangeTime = 0;
    int64_t m_LastWallCheck = -1000000;
    // The real milliseconds of the frames the module has processed.
    int64_t m_RealTime = 0;

    // The cursor: 200 circle points, the texture brush's marker.
    P3f m_Circle[CIRCLE_VERTICES];
    uint32_t m_CircleColour = 0;
    P3f m_Marker[5];
    qgVBDx* m_CircleBuffer = nullptr;
    qgVBDx* m_MarkerBuffer = nullptr;

    qkIniEditable* m_PresetsFile = nullptr;
    std::vector<tcBrushPreset> m_Presets;

    // The polygon mask and its editing state.
    tcBrushMask m_Mask;
    qkVector<P3f> m_PolygonPoints;
    bool m_PolygonStarted = false;
    P3f m_LastPoint{0.0f, 0.0f, 0.0f};
    P3f m_RubberBand{0.0f, 0.0f, 0.0f};
};
