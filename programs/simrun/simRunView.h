// simRunView: the view of the simulation driver: a camera over the generated town and what a drawn frame marks.
#pragma once

#include "P3f.h"

#include <cstdint>
#include <memory>
#include <string>

class genCameraModule;
class genModuleChrono;

// With a view the driver's frames are the game's: a game clock gives every frame its time, a camera of the
// street (or game) kind moves along a fixed path over the town, and after each frame the buildings and road
// segments near the camera's target are marked in view, as the drawing of the frame marks them. The traffic and
// the street scenes then do their cosmetic work every frame; they draw from the effects' stream only and change
// no simulated state, which the driver's hashes show.
class simRunView
{
public:
    enum class Kind
    {
        Street,
        Game,
    };
    // The totals of a run, for the closing line and the tests.
    struct Totals
    {
        uint32_t m_Frames = 0;
        uint32_t m_MostSegmentsInView = 0;
        uint32_t m_MostCars = 0;
        uint32_t m_MostPedestrians = 0;
        uint32_t m_MostBuildingsInView = 0;
        uint32_t m_ScenesStarted = 0;
        // The citizens followed from a selected house.
        uint32_t m_Selections = 0;
    };

    simRunView();
    ~simRunView();
    simRunView(const simRunView&) = delete;
    simRunView& operator=(const simRunView&) = delete;

    // "street" or "game"; false for another name.
    static bool ParseKind(const std::string& name, Kind& kind);

    // The clock and the camera; the traffic's view test, while no other fills it.
    void Start(Kind kind);
    void Stop();
    // Before a frame: the clock advances by the frame's milliseconds and the camera takes its place on the path.
    void BeginFrame(int64_t milliseconds);
    // After the frame: what the camera sees is marked, as a drawing would, and the totals are counted.
    void EndFrame();

    const Totals& GetTotals() const { return m_Totals; }
    // "view street: N frames, at most S segments in view, ..." for the driver's output.
    std::string Describe() const;

private:
    void PlaceCamera();
    // The player's selection at a stop: the building nearest the camera's target is selected as the selection
    // module selects one (the roads' selected entity, the map manager's display marks of the layers it emits) and
    // one of its residents is followed; display work only, which no hash may see.
    void SelectNearTarget();
    static bool IsNear(const P3f& point);

    Kind m_Kind = Kind::Street;
    std::unique_ptr<genModuleChrono> m_Clock;
    std::unique_ptr<genCameraModule> m_Camera;
    bool m_FilledViewTest = false;
    uint32_t m_Stop = UINT32_MAX;
    uint32_t m_Playing = 0;
    Totals m_Totals;
};
