// entHelicoInst: one helicopter of a building: its kind, its mode, its orders and its flight.
#pragma once

#include "P3f.h"
#include "entHelicoOrder.h"
#include "entHelicoPath.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class entHelicoType;
class qkStreamIO;
class sgActor;
class sgNode;
class simStateHash;

// A police, SWAT, firemen, media helicopter or a zeppelin, owned by the helicopter module and linked to the building
// that houses it. It works through its queue of orders (turn, fly, act, wait, fly home) on the step clock; acting
// at a target starts a street scene there and, when the stay is over, calms the house, brings down the gang lord or
// puts out the fire. It keeps its own position, so a helicopter without a model flies as one with; its actor, when
// it has one, only shows it.
class entHelicoInst
{
public:
    static constexpr uint32_t VERSION = 3;
    enum Kind : int32_t
    {
        KIND_POLICE = 0,
        KIND_SWAT = 1,
        KIND_FIREMEN = 2,
        KIND_MEDIA = 4,
        KIND_ZEPPELIN = 5,
        KIND_NONE = 6,
    };
    enum Mode : int32_t
    {
        MODE_AUTOMATIC = 0,
        MODE_MANUAL = 1,
        MODE_STAY_AT_BASE = 2,
    };
    enum OrderKind : int32_t
    {
        ORDER_FLY = 0,
        ORDER_ACT = 1,
        ORDER_WAIT = 2,
        ORDER_FLY_HOME = 3,
        ORDER_TURN = 4,
    };
    // Near enough not to fly (3-D, squared), not to turn (x and y, squared), at home (x and y, squared).
    static constexpr float NEAR_SQUARED = 250000.0f;
    static constexpr float HOME_SQUARED = 40000.0f;

    entHelicoInst() = default;
    virtual ~entHelicoInst();
    entHelicoInst(const entHelicoInst&) = delete;
    entHelicoInst& operator=(const entHelicoInst&) = delete;

    // Binds the type and the home building: street scene none, the saved kind and the highlight cleared, a media or
    // firemen helicopter automatic.
    void Link(entHelicoType* type, entBase* home);
    // After loading: the orders relink their targets, then the first order is shown again (a turn towards a
    // flight's point, the street scene of an act order).
    void Relink();
    // One execution of the first order at the step clock's time now.
    void Update(int64_t now);
    // Queues an order (see the module); false when it was not queued.
    bool AddOrder(int32_t kind, const P3f* point, entBase* entity);
    bool AddOrder(int32_t kind) { return AddOrder(kind, nullptr, nullptr); }
    bool AddOrder(int32_t kind, entBase* entity) { return AddOrder(kind, nullptr, entity); }
    // A change of mode drops every order first.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_Mode; }
    void SetHighlight(bool on);
    bool IsHighlighted() const { return m_Highlighted != 0; }
    int32_t GetKind() const;
    bool IsAtHome() const;
    bool IsValidTarget(entBase* entity) const;
    bool CanHandleConflictLevel(uint32_t level) const;
    P3f GetHoverPoint(const entBase* entity) const;
    // The instance record of version 3; reading a kind outside 0 to 5 gives kind 6.
    bool Serialize(qkStreamIO& stream);
    void AddToHash(simStateHash& hash) const;

    // The first act order's target, or null.
    entBase* GetFirstActTarget() const;
    // The current (first) order's act target, or null.
    entBase* GetCurrentActTarget() const;
    void ClearOrders() { m_Orders.clear(); }
    const qkVector<entHelicoOrder>& GetOrders() const { return m_Orders; }
    entHelicoType* GetType() const { return m_Type; }
    entBase* GetHome() const { return m_Home; }
    void SetHome(entBase* home) { m_Home = home; }
    int32_t GetHomeId() const { return m_HomeId; }
    int32_t GetSavedKind() const { return m_SavedKind; }
    const P3f& GetPosition() const { return m_Position; }
    void SetPosition(const P3f& position) { m_Position = position; }
    const P3f& GetSavedPosition() const { return m_SavedPosition; }
    void SetSavedPosition(const P3f& position) { m_SavedPosition = position; }
    float GetHeading() const { return m_Heading; }
    int32_t GetStreetScene() const { return m_StreetScene; }
    const entHelicoPath& GetPath() const { return m_Path; }
    // The actor that draws the helicopter; null without a model or a sector graph.
    const sgActor* GetActor() const { return m_Actor; }

private:
    bool ExecuteFly(entHelicoOrder& order, int64_t now);
    bool ExecuteAct(entHelicoOrder& order, int64_t now);
    bool ExecuteWait(entHelicoOrder& order, int64_t now);
    bool ExecuteTurn(entHelicoOrder& order);
    void StartStreetScene(const entHelicoOrder& order);
    void StopStreetScene();
    void ApplyEffect(entBase* target, int64_t now);
    // The point pulled back from `to` towards `from` by the type's offset.
    P3f PullBack(const P3f& from, const P3f& to) const;
    void TurnTowards(const P3f& point);
    // The actor of the type's model (for a media helicopter the model of its home's culture) and its motion.
    void MakeActor();
    void DestroyActor();
    // The actor at the helicopter's place and heading, scaled by the module's unit scale.
    void PlaceActor() const;

    entHelicoType* m_Type = nullptr;
    entHelicoPath m_Path;
    // The actor that draws the helicopter, built from the type's model below the sector graph; none without
    // the model or the graph.
    sgActor* m_Actor = nullptr;
    entBase* m_Home = nullptr;
    int32_t m_Mode = MODE_AUTOMATIC;
    P3f m_SavedPosition;
    int32_t m_SavedKind = 0;
    int32_t m_HomeId = 0;
    uint8_t m_Highlighted = 0;
    int32_t m_StreetScene = -1;
    qkVector<entHelicoOrder> m_Orders;
    // Where the helicopter is and where it looks (radians about the vertical), kept by the helicopter itself.
    P3f m_Position;
    float m_Heading = 0.0f;
};
