// sayCarpetManager: the ground-carpet saynete manager: a walker site for every carpet in view of a close camera.
#pragma once

#include "qkString.h"
#include "sayCommonManager.h"

#include <cstdint>

class qkRandom;
class sayCarpet;
struct sayCarpetNetwork;

// Reads the types of Carpet.ini and its walker ratio ([WALKER] Ratio, 0.5 without it), builds a site for each
// ground carpet in view while the camera is a close one (street, neighbour, first person, free, third person,
// up, FPS), moves their walkers each frame and dismantles a site once its carpet leaves the view. In the
// neighbour camera the walkers move but the saynetes stand still. Nothing here is simulation state.
class sayCarpetManager : public sayCommonManager
{
public:
    static constexpr const char* CARPET_FILE = "Carpet.ini";
    static constexpr float DEFAULT_RATIO = 0.5f;
    // An entrance links to a road nearer than this, whose surface lies within the height gap of the point.
    static constexpr float LINK_DISTANCE = 1100.0f;
    static constexpr float LINK_HEIGHT_GAP = 30.0f;
    // Objects within this distance of a node belong to it; an open end moves this far inwards.
    static constexpr float OBJECT_REACH = 200.0f;
    static constexpr float OPEN_END_PULL = 100.0f;

    sayCarpetManager();
    // The sites' pavement links are withdrawn before the sites go.
    ~sayCarpetManager() override;

    // Reads the folder's Carpet.ini: the types and the walker ratio; false (no types, the ratio kept) without it.
    bool Load(const qkString& folder);

    void Update(float step) override;
    void Reset() override { Clear(); }
    void Clear() override;
    void OnViewChanged() override;
    void DebugDisplay() override;
    // Keeps the sites of the carpets still in view, dismantles the others, builds the new ones.
    void Refresh();
    // A site for the carpet from its walk network (asked of the carpets for the first form); null without one.
    sayCarpet* BuildSite(const void* carpet);
    sayCarpet* BuildSite(const void* carpet, const sayCarpetNetwork& network);

    // The camera type of entry 3 of the camera's list (the game camera without a camera), and whether a type
    // is a close one.
    static int32_t GetCameraType();
    static bool IsCloseUp(int32_t type);

    void SetRandom(qkRandom& random) { m_Random = &random; }
    float GetWalkerRatio() const { return m_Ratio; }
    bool IsRefreshPending() const { return m_Refresh != 0; }
    sayCarpet& GetSite(uint32_t index) const;

private:
    void Dismantle(size_t index);

    float m_Ratio = DEFAULT_RATIO;
    qkRandom* m_Random;
};
