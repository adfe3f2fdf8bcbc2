// entBuilding: a building, the base of workplaces, houses, decorations and hotels.
#pragma once

#include "entBase.h"
#include "qkVector.h"

#include <cstdint>

class entHelicoInst;
template <class T> class qpPropertySet;

// A building: it reaches the road network through its door, lays its ground carpet and its terrain marks,
// draws a random graphic variant, and burns. The base of workplaces, houses, decorations and hotels.
class entBuilding : public entBase
{
public:
    static constexpr uint32_t BUILDING_VERSION = 6;
    // A door links to a new segment only when nearer than this (the bound is strict), squared.
    static constexpr float CONNECT_DISTANCE_SQUARED = 2250000.0f;
    static constexpr float NEAREST_ROAD_LIMIT = 10000.0f;
    // The dummy of a building's model that marks its door.
    static constexpr const char* DOOR_DUMMY = "dum_door";

    entBuilding() = default;
    ~entBuilding() override;

    // The property set of the class, "User/Pickeable" ("Bool"), built on first use while a property manager runs
    // and owned by it; a path it does not hold is looked up in the entity's set.
    static qpPropertySet<entBuilding>* GetPropertyTable();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    uint32_t GetClassID() const override { return entCLASS_BUILDING; }
    void GetClassName(qkString& out) const override { out = "entbuilding"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_BUILDING || entBase::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;

    // Draws the random variant (1 to n when the prototype has n variants, else 0), then builds the graphic.
    void CreateGraphicAndNotify(uint32_t variant) override;
    void CreateGraphicWithVariant(uint32_t variant) { CreateGraphicAndNotify(variant); }
    // The road link to the nearest road, the ground carpet, the terrain marks and the sight angle.
    void ApplyCustomGraphic() override;
    // Unlinks from the road, releases the carpet and the marks, then goes as any entity.
    void Remove() override;
    bool Serialize(qkStreamIO& stream) override;
    bool LinkSituation() override;
    void DetachRoad(srdMeshSegment* segment) override { OnSegmentRemoved(segment); }
    // "Seg ID:0x%x" with the serial number of the road segment (0 unlinked); with the debug switch
    // "DEBUG/ShowDebugEntBase" on, a blue sphere at the door and a cyan one at the road link point.
    void GetDebugLines(qkVector<qkString>& out) const override;
    // The road link: its segment and the door point on it.
    void GetPositionRecord(entRoadLink& out) const override { out = GetRoadLink(); }
    // Enters the simulation maps that the prototype names (its map-influence records: the map names of its first
    // name list, which the prototype cache carries), and leaves them.
    void SetPrototype(proPrototype* prototype, bool makeRecords) override;
    void ReleasePrototypeData() override;

    // The road link.
    srdMeshSegment* GetRoadSegment() const { return entBase::GetRoadSegment(); }
    const P3f& GetRoadLinkPoint() const { return GetRoadLink().GetAccessPoint(); }
    using entBase::SetRoadLink;
    void SetRoadLink(srdMeshSegment* segment, const P3f& point);
    // The door: the world position of the model's door dummy, else the middle of the building's front.
    sgNode* GetDoorDummy() const;
    P3f GetDoorPosition() const;
    // -1, 0, 1 or 2 by the door's direction; 0 without a door.
    int32_t GetDoorSide() const;
    static int32_t GetDoorSideOfDirection(float x, float y);
    virtual void RelinkToNearestRoad();
    // Links to the new segment when the door is nearer than 1500 units, else keeps no segment.
    virtual void ConnectToSegment(srdMeshSegment* segment);
    void OnSegmentRemoved(srdMeshSegment* segment);
    // The attractivity of an activity for a culture (kind) at the door on the road link, in mode 4 (flag set:
    // the kind's job values) or 3; false with value 0 without a segment or when the road brings no value.
    bool GetAttractivityAtDoor(int32_t kind, float& value, bool flag) const;
    // The building becomes the subject of the formulas and scripts: its ground position and its road segment go
    // into the map manager's query context, and the script's current entity becomes the building.
    void SetAsCurrentSubject();

    // The ground carpet and the terrain marks.
    void MarkTerrain() override;
    void UnmarkTerrain() override;
    void CreateGroundCarpet() override;
    void ReleaseGroundCarpet() override;

    // Fire, in simulated milliseconds.
    void StartFire();
    void StopFire(bool notify);
    int64_t GetFireElapsed() const;
    float GetFireDuration() const;
    float GetFireProgress() const;
    void UpdateFireLook();
    void SetBurntLook(bool on);
    bool IsBurning() const { return m_Burning; }
    // A training building trains while it has workers of its target culture (the simulation writes it).
    bool IsTrainingActive() const { return m_TrainingActive; }
    void SetTrainingActive(bool active) { m_TrainingActive = active; }
    // The roof-scene flag of the city hall: the media report requests set it on every tick, the street scenes
    // read it. Not saved.
    bool HasRoofScene() const { return m_RoofScene; }
    void SetRoofScene(bool on) { m_RoofScene = on; }
    bool IsBurntLook() const { return m_BurntLook; }
    uint32_t GetFireHeat() const { return m_FireHeat; }
    void SetFireHeat(uint32_t heat) { m_FireHeat = heat; }
    uint64_t GetCollapseStart() const { return m_CollapseStart; }
    void SetCollapseStart(uint64_t start) { m_CollapseStart = start; }
    uint64_t GetRuinTime() const { return m_RuinTime; }
    void SetRuinTime(uint64_t time) { m_RuinTime = time; }

    // The building's helicopter (owned by the helicopter module), or null.
    entHelicoInst* GetHelico() const { return m_HelicoLink; }
    void SetHelico(entHelicoInst* helico) { m_HelicoLink = helico; }

    uint32_t GetPrototypeLevel() const;
    void AppendPrototypeName(qkString& out) const;
    bool IsPickeable() const { return m_Flags[2] != 0; }
    void SetPickeable(bool pickeable) { m_Flags[2] = pickeable ? 1 : 0; }
    uint32_t GetRandomVariant() const { return m_RandomVariant; }
    uint8_t GetFirstByte() const { return m_FirstByte; }
    uint8_t GetSecondByte() const { return m_SecondByte; }
    void SetSecondByte(uint8_t value) { m_SecondByte = value; }
    qkVector<uint32_t>& GetIdentifiers() { return m_Identifiers; }
    uint32_t GetCounter1() const { return m_Counter1; }
    uint32_t GetCounter2() const { return m_Counter2; }
    void SetCounters(uint32_t counter1, uint32_t counter2, uint8_t flag)
    {
        m_Counter1 = counter1;
        m_Counter2 = counter2;
        m_CounterFlag = flag;
    }
    const uint8_t* GetFlags() const { return m_Flags; }

private:
    bool SerializeBuilding(qkStreamIO& stream, uint32_t version);
    void LinkTo(srdMeshSegment* segment, const P3f& point);

    uint8_t m_Flags[4] = {0, 0, 1, 0};
    qkVector<uint32_t> m_Identifiers;
    uint32_t m_Counter1 = 0;
    uint32_t m_Counter2 = 0;
    uint8_t m_CounterFlag = 0;
    entHelicoInst* m_HelicoLink = nullptr;
    bool m_Burning = false;
    bool m_TrainingActive = false;
    bool m_RoofScene = false;
    int64_t m_FireStart = 0;
    void* m_FireEmitters[2] = {nullptr, nullptr};
    bool m_BurntLook = false;
    uint32_t m_FireHeat = 0;
    uint64_t m_CollapseStart = 0;
    uint64_t m_RuinTime = 0;
    uint8_t m_FirstByte = 1;
    uint8_t m_SecondByte = 0;
    uint32_t m_RandomVariant = 0;
};
