// entBase: the placed object of the world, as far as the prototypes and the doodad grid need it so far.
#pragma once

#include <cstdint>

class proPrototype;
class proDoodadQuad;

// Entity kind ids of the kind test.
enum : uint32_t
{
    entKIND_BUILDING = 3,
};

// One placed unit, made from a prototype. It knows its position, its kind, and the doodad quad it is
// filed in; an entity whose exclusion byte is set is kept out of every quad.
class entBase
{
public:
    entBase(proPrototype* prototype, uint32_t kind) : m_Prototype(prototype), m_Kind(kind) {}
    virtual ~entBase() = default;
    entBase(const entBase&) = delete;
    entBase& operator=(const entBase&) = delete;

    proPrototype* GetPrototype() const { return m_Prototype; }
    bool IsKindOf(uint32_t kind) const { return m_Kind == kind; }
    uint32_t GetVariant() const { return m_Variant; }
    void SetVariant(uint32_t variant) { m_Variant = variant; }

    void SetPosition(float x, float y, float z)
    {
        m_Position[0] = x;
        m_Position[1] = y;
        m_Position[2] = z;
    }
    const float* GetPosition() const { return m_Position; }

    proDoodadQuad* GetDoodadQuad() const { return m_DoodadQuad; }
    void SetDoodadQuad(proDoodadQuad* quad) { m_DoodadQuad = quad; }
    bool IsDoodadExcluded() const { return m_DoodadExclusion != 0; }
    void SetDoodadExclusion(bool excluded) { m_DoodadExclusion = excluded ? 1 : 0; }

private:
    proPrototype* m_Prototype;
    uint32_t m_Kind;
    uint32_t m_Variant = 0;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    proDoodadQuad* m_DoodadQuad = nullptr;
    uint8_t m_DoodadExclusion = 0;
};
