// qpPropertyClasses: small classes with published properties that the property-set tests share.
#pragma once

#include "qkString.h"
#include "qpIteratorMaster.h"
#include "qpPropertySet.h"

#include <cstdint>

// A member object, aggregated embedded and by pointer.
struct qpTestEngine
{
    float m_Power = 1.5f;
    int32_t m_Gears = 4;
};

// A class with plain members, an accessor pair, an embedded and a pointer aggregation, and an iterator master.
class qpTestTruck : public qpIteratorMaster
{
public:
    int32_t m_Wheels = 6;
    qkString m_Name{"Hauler"};
    float m_Speed = 0.f;
    qpTestEngine m_Engine;
    qpTestEngine* m_Spare = nullptr;

    int32_t GetLoad() const { return m_Load; }
    void SetLoad(int32_t load) { m_Load = load * 2; }

private:
    int32_t m_Load = 10;
};

// Builds the sets of the two classes on demand, in the order aggregation needs, and frees them.
class qpTestSets
{
public:
    qpTestSets()
    {
        m_Engine = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qpTestEngine>);
        m_Engine->EnsureRoot();
        m_Engine->AddProperty("Power", &qpTestEngine::m_Power, 0, "Engine power");
        m_Engine->AddProperty("Gears", &qpTestEngine::m_Gears);

        m_Truck = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qpTestTruck>);
        m_Truck->EnsureRoot();
        m_Truck->AddProperty("Body/Wheels", &qpTestTruck::m_Wheels, 0, "Wheel count");
        m_Truck->AddProperty("Body/Name", &qpTestTruck::m_Name);
        m_Truck->AddProperty("Speed", &qpTestTruck::m_Speed, qpEFlag_DEBUG);
        m_Truck->AddProperty<int32_t>("Load", &qpTestTruck::GetLoad, &qpTestTruck::SetLoad);
        m_Truck->AddAggregation(m_Engine, &qpTestTruck::m_Engine, "Engine");
        m_Truck->AddAggregation(m_Engine, &qpTestTruck::m_Spare, "Spare");
    }
    ~qpTestSets()
    {
        qkDELETE(m_Truck);
        qkDELETE(m_Engine);
    }
    qpTestSets(const qpTestSets&) = delete;
    qpTestSets& operator=(const qpTestSets&) = delete;

    qpPropertySet<qpTestEngine>* m_Engine;
    qpPropertySet<qpTestTruck>* m_Truck;
};
