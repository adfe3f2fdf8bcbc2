// tcBrushModule's strokes: the mouse and key actions, the stroke of a painting frame or a click, the ground's
// part of a stroke, the frame's layout and the spot test of the forest brushes.
#include "tcBrushModule.h"

#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "tcBrush.h"
#include "tcBrushHooks.h"
#include "tcFoam.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"

#include <cmath>

namespace {

// Turns mouse and key actions into brush strokes on the terrain. An action reaches tcBrushModule
// through RunAction: moves store the picked cursor, while painting and clicking fill a
// tcBrushStroke from the current brush, the cursor and the mask. SendStroke passes it to the
// m_ApplyStroke hook when that is filled, or else straight to ApplyStrokeToGround, which works
// from the stroke's own brush id and footprint instead of the editor's selection. Process lays the
// brush out at the cursor and clears m_Painting, which Paint sets again.
tcBrushModule* Module()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetBrushModule() : nullptr;
}

float RealFrameMilliseconds()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? float(chrono->GetRealFrameTime()) : 0.0f;
}

void Increase(tcBrushModule& module)
{
    module.NextTreePrototype();
}
void Decrease(tcBrushModule& module)
{
    module.PreviousTreePrototype();
}
void Move(tcBrushModule& module)
{
    module.OnMouseMove(false);
}
void MoveShift(tcBrushModule& module)
{
    module.OnMouseMove(true);
}
void PaintAction(tcBrushModule& module)
{
    module.OnMousePaint();
}
void ClickLeft(tcBrushModule& module)
{
    module.OnMouseClickLeft(false);
}
void ClickLeftShift(tcBrushModule& module)
{
    module.OnMouseClickLeft(true);
}
void ClickUpLeft(tcBrushModule& module)
{
    module.OnMouseClickUpLeft();
}
void MoveEditPolygon(tcBrushModule& module)
{
    module.OnMouseMoveEditPolygon();
}
void ClicEditPolygon(tcBrushModule& module)
{
    module.OnMouseClicEditPolygon();
}

// A null brush is of no kind, so callers can pass m_Current without testing it first.
bool IsKind(const tcBrush* brush, int32_t kind)
{
    return brush != nullptr && brush->GetKind() == kind;
}

// The brush's actions, declared to the input bindings: two key actions, then the mouse actions.
const struct BrushAction
{
    const char* m_Name;
    tcBrushAction m_Handler;
    // Decides whether RegisterActions uses SetActionEventCallback or SetActionCallback for this
    // entry.
    bool m_Event;
} s_Actions[] = {
    {"IncreaseBrushPrototype", &Increase, false},
    {"DecreaseBrushPrototype", &Decrease, false},
    {"tcBrushModule::MouseMove", &Move, true},
    {"tcBrushModule::MouseMove_Shift", &MoveShift, true},
    {"tcBrushModule::MousePaint", &PaintAction, true},
    {"tcBrushModule::MouseClickLeft", &ClickLeft, true},
    {"tcBrushModule::MouseClickLeft_Shift", &ClickLeftShift, true},
    {"tcBrushModule::MouseClickUpLeft", &ClickUpLeft, true},
    {"OnMouseMoveEditPolygon", &MoveEditPolygon, true},
    {"OnMouseClicEditPolygon", &ClicEditPolygon, true},
};

// Runs the action given as user data on the terrain's brush module.
bool RunAction(const void*, void* user)
{
    // The module is looked up at each call and not kept from registration, so an action that
    // arrives while there is no terrain or brush module just reports false.
    tcBrushModule* module = Module();
    if (module == nullptr)
        return false;
    static_cast<const BrushAction*>(user)->m_Handler(*module);
    return true;
}

} // namespace

void tcBrushModule::RegisterActions()
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    for (const BrushAction& action : s_Actions)
    {
        // The callback keeps a pointer into s_Actions, which has static storage and so outlives
        // the registration. The cast only fits the void* parameter: RunAction reads the entry as
        // const again.
        void* user = const_cast<BrushAction*>(&action);
        if (action.m_Event)
            events->SetActionEventCallback(action.m_Name, RunAction, user);
        else
            events->SetActionCallback(action.m_Name, RunAction, user);
    }
}

bool tcBrushModule::PickUnderMouse(P3f& out) const
{
    int32_t x = 0, y = 0;
    const tcTerrainController* terrain = tcTerrainController::Get();
    // The tests run in this order because the pick needs the mouse position. Callers may read the
    // point only after a true result.
    return terrain != nullptr && tcGetBrushHooks().m_GetMousePosition(x, y) && terrain->PickScreenPoint(x, y, out);
}

void tcBrushModule::OnMouseMove(bool preview)
{
    SetPreview(preview);
    int32_t x = 0, y = 0;
    const bool known = tcGetBrushHooks().m_GetMousePosition(x, y);
    const bool still = known && x == m_LastMouseX && y == m_LastMouseY;
    if (known)
    {
        m_LastMouseX = x;
        m_LastMouseY = y;
    }
    // A height brush changes the ground under a resting mouse, so picking again on the same pixel
    // could shift the cursor during the stroke. The last pick and its on-terrain flag are kept
    // instead.
    if (IsKind(m_Current, tcBrush::KIND_HEIGHT) && still)
        return;
    P3f hit;
    const tcTerrainController* terrain = tcTerrainController::Get();
    // A miss clears the flag but leaves the cursor's coordinates where they were; OnMousePaint
    // then does nothing until a pick succeeds.
    m_CursorOnTerrain = known && terrain != nullptr && terrain->PickScreenPoint(x, y, hit);
    if (m_CursorOnTerrain)
        MoveCursorTo(hit);
}

void tcBrushModule::MoveCursorTo(const P3f& hit)
{
    m_CursorOnTerrain = true;
    // The old cursor must be saved before it is overwritten: Process lays the brush out between
    // these two points.
    m_PreviousX = m_CursorX;
    m_PreviousY = m_CursorY;
    m_CursorX = hit.x;
    m_CursorY = hit.y;
    m_PickPoint = hit;
}

void tcBrushModule::OnMousePaint()
{
    if (genCameraModule::Get() == nullptr || !m_CursorOnTerrain)
        return;
    Paint(RealFrameMilliseconds());
}

// Fills the fields common to the brushes, then lets the current brush add its own in
// PrepareStroke. The stroke is reset first, so nothing of an earlier frame, such as its trees, is
// carried over. Returns false without a current brush.
bool tcBrushModule::MakeStroke(tcBrushStroke& stroke, float frameMilliseconds)
{
    if (m_Current == nullptr)
        return false;
    stroke = tcBrushStroke();
    stroke.m_Player = tcGetBrushHooks().m_GetCurrentPlayer();
    stroke.m_Cursor = P2f(m_CursorX, m_CursorY);
    stroke.m_LevelHeight = m_LevelHeight;
    stroke.m_Mask = m_Mask;
    m_Current->PrepareStroke(stroke, frameMilliseconds);
    const int32_t kind = m_Current->GetKind();
    // Set after PrepareStroke, so the brush's kind has the last word on whether buildings go.
    stroke.m_RemoveBuildings = kind == tcBrush::KIND_HEIGHT || kind == tcBrush::KIND_TOOL;
    return true;
}

bool tcBrushModule::Paint(float frameMilliseconds)
{
    tcBrushStroke stroke;
    if (!MakeStroke(stroke, frameMilliseconds))
        return false;
    // A forest frame that chose no tree changes nothing: no edit is sent.
    const bool forest = IsKind(m_Current, tcBrush::KIND_FOREST);
    const bool applied = forest && stroke.m_Trees.empty() ? false : SendStroke(stroke);
    // Set even when no edit was sent or the edit was refused: it marks that painting went on in
    // this frame. Process clears it after its next layout.
    m_Painting = true;
    RelaxPolygon();
    return applied;
}

bool tcBrushModule::ApplyOnce(const P2f& at)
{
    if (m_Current == nullptr)
        return false;
    const tcTerrainController* terrain = tcTerrainController::Get();
    MoveCursorTo(P3f(at.x, at.y, terrain != nullptr ? terrain->GetHeight(at.x, at.y) : 0.0f));
    // Both ends of the stroke at the point, and the brush laid out there as a first painting frame lays it out
    // at the cursor: the footprint of the last layout may lie anywhere (the map's corner after a selection).
    m_PreviousX = at.x;
    m_PreviousY = at.y;
    // The flag is lowered just for the layout and then put back, so a single application leaves a
    // painting in progress as it was.
    const bool painting = m_Painting;
    m_Painting = false;
    m_Current->Layout(at, at, 0.0f);
    m_Painting = painting;
    tcBrushStroke stroke;
    // A fixed duration replaces the frame time, so the strength of the stroke does not depend on
    // the frame rate.
    return MakeStroke(stroke, APPLY_ONCE_MILLISECONDS) && SendStroke(stroke);
}

void tcBrushModule::OnMouseClickLeft(bool preview)
{
    // Picks just in the cases where Click takes the level height from the hit.
    const bool pick = IsKind(m_Current, tcBrush::KIND_HEIGHT) || (preview && IsKind(m_Current, tcBrush::KIND_FOREST));
    P3f hit;
    const bool hitTerrain = pick && PickUnderMouse(hit);
    Click(preview, hitTerrain ? &hit : nullptr);
}

bool tcBrushModule::Click(bool preview, const P3f* hit)
{
    SetPreview(preview);
    if (m_Current == nullptr)
        return false;
    const bool height = IsKind(m_Current, tcBrush::KIND_HEIGHT);
    const bool forest = IsKind(m_Current, tcBrush::KIND_FOREST);
    // The clicked ground's height becomes the level for this click and for later strokes; without
    // a hit the former level stays.
    if (hit != nullptr && (height || (preview && forest)))
        m_LevelHeight = hit->z;
    tcBrushStroke stroke;
    stroke.m_Player = tcGetBrushHooks().m_GetCurrentPlayer();
    stroke.m_Cursor = P2f(m_CursorX, m_CursorY);
    stroke.m_LevelHeight = m_LevelHeight;
    stroke.m_Mask = m_Mask;
    const bool planted = m_Current->PrepareClick(stroke);
    stroke.m_BrushId = m_Current->GetId();
    stroke.m_Footprint = m_Current->GetFootprint();
    stroke.m_Click = true;
    stroke.m_RemoveBuildings = height || forest;
    bool applied = false;
    // Height and forest clicks are sent even when PrepareClick reports false, because they still
    // remove buildings.
    if (planted || stroke.m_RemoveBuildings)
        applied = SendStroke(stroke);
    RelaxPolygon();
    return applied;
}

void tcBrushModule::OnMouseClickUpLeft()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr || !IsKind(m_Current, tcBrush::KIND_HEIGHT) || !terrain->IsFoamUpdateOn())
        return;
    // The foam is rebuilt on release and not per painted frame, since a rebuild samples the ground
    // over the whole map.
    if (tcWaterModule* water = terrain->GetWaterModule())
        if (tcFoam* foam = water->GetFoam())
            foam->Rebuild();
}

void tcBrushModule::RemoveEntitiesUnderBrush()
{
    if (m_Current == nullptr)
        return;
    tcBrushStroke stroke;
    stroke.m_Player = tcGetBrushHooks().m_GetCurrentPlayer();
    stroke.m_BrushId = m_Current->GetId();
    stroke.m_Footprint = m_Current->GetFootprint();
    stroke.m_Cursor = P2f(m_CursorX, m_CursorY);
    stroke.m_Mask = m_Mask;
    // Marked as a click so that ApplyStrokeToGround returns before the brush alters a sample.
    stroke.m_Click = true;
    stroke.m_RemoveBuildings = true;
    SendStroke(stroke);
}

bool tcBrushModule::SendStroke(const tcBrushStroke& stroke)
{
    tcBrushHooks& hooks = tcGetBrushHooks();
    if (hooks.m_ApplyStroke.IsFilled())
        return hooks.m_ApplyStroke(stroke);
    // ApplyStrokeToGround takes a stroke it can modify, as the footprint's rectangle is computed
    // anew, so the caller's const stroke is copied.
    tcBrushStroke copy = stroke;
    return ApplyStrokeToGround(copy);
}

// Checks a stroke and applies its ground part. False means it was refused or the brush failed;
// true may also mean that the stroke is valid but touches no sample.
bool tcBrushModule::ApplyStrokeToGround(tcBrushStroke& stroke)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    tcBrushModule* module = Module();
    tcBrush* brush = module != nullptr ? module->GetBrush(stroke.m_BrushId) : nullptr;
    tcHeightField* field = terrain != nullptr ? terrain->GetHeightField() : nullptr;
    if (brush == nullptr || field == nullptr || field->GetHeights().GetData() == nullptr)
        return false;
    // A NaN or infinity would spread into the heights, so such strokes are refused before the
    // brush runs.
    if (!std::isfinite(stroke.m_Amount) || !std::isfinite(stroke.m_LevelHeight) || !std::isfinite(stroke.m_Cursor.x) ||
        !std::isfinite(stroke.m_Cursor.y))
        return false;
    // The rectangle is computed here from the footprint, whatever the sender put in it.
    if (!tcBrush::CheckFootprint(stroke.m_Footprint, field->GetCellSize(), field->GetGridWidth(),
                                 field->GetGridHeight()))
        return false;
    // A click, and the forest brushes' frames, change no sample of the ground.
    const int32_t kind = brush->GetKind();
    if (stroke.m_Click || kind == tcBrush::KIND_FOREST || kind == tcBrush::KIND_CLEAR_FOREST)
        return true;
    if (!brush->Apply(stroke, *terrain))
        return false;
    const tcBrushFootprint& f = stroke.m_Footprint;
    switch (kind)
    {
    case tcBrush::KIND_HEIGHT:
    case tcBrush::KIND_TOOL:
        terrain->OnHeightsChanged(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow, false);
        field->CountLand();
        // A tool stroke is announced twice, as a change of heights and as a change of paint; a
        // height stroke needs just the first.
        if (kind == tcBrush::KIND_TOOL)
            terrain->OnPaintChanged(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow);
        break;
    case tcBrush::KIND_SOIL:
        terrain->OnPaintChanged(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow);
        break;
    case tcBrush::KIND_TEXTURE:
        terrain->OnPaintChangedQuiet(f.m_MinColumn, f.m_MinRow, f.m_MaxColumn, f.m_MaxRow);
        break;
    default:
        break;
    }
    return true;
}

bool tcBrushModule::IsSpotBlocked(const P2f& point) const
{
    return tcGetBrushHooks().m_IsSpotBlocked(point, ROAD_CLEARANCE);
}

void tcBrushModule::Process()
{
    if (m_Active && m_Current != nullptr)
    {
        m_Current->Layout(P2f(m_CursorX, m_CursorY), P2f(m_PreviousX, m_PreviousY), 0.0f);
        m_Painting = false;
    }
    m_RealTime += int64_t(RealFrameMilliseconds());
    // The map is looked at again at most once per 1000 ms of summed frame time: after a check at
    // 5000, a frame at 5990 returns here and one at 6004 goes on.
    if (!IsKind(m_Current, tcBrush::KIND_PASSAGE) || m_RealTime - m_LastWallCheck < 1000)
        return;
    m_LastWallCheck = m_RealTime;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcHeightField* field = terrain != nullptr ? terrain->GetHeightField() : nullptr;
    // The map is shown again only if the heights' change time differs from the one remembered at
    // the last showing.
    if (field != nullptr && field->GetChangeTime() != m_LastChangeTime)
    {
        m_LastChangeTime = field->GetChangeTime();
        tcGetBrushHooks().m_ShowMap("MAP_WALL_FEELING");
    }
}
