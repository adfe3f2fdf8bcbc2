// shdStdmat: the data record of a standard material: colours, gloss, flags and eight texture slots.
#pragma once

#include "qkString.h"
#include "shdStdmatSlot.h"

#include <cstdint>

class qkStreamIO;
class shdTexmap;

// A standard material as the material shaders, the composite loader and the particle shaders read it from
// and write it to material files. The roles of colours A to C and of the plain values belong to the
// shaders that read them; the record keeps, answers and stores them.
class shdStdmat
{
public:
    static constexpr uint32_t Version = 104;
    static constexpr uint32_t SlotCount = 8;

    shdStdmat() = default;
    virtual ~shdStdmat() = default;
    shdStdmat(const shdStdmat&) = delete;
    shdStdmat& operator=(const shdStdmat&) = delete;

    bool HasMap1() const { return m_Slots[1].m_Map != nullptr; }
    bool HasMap2() const { return m_Slots[2].m_Map != nullptr; }
    bool HasMap5() const { return m_Slots[5].m_Map != nullptr; }
    // The map of slot i when it is of the kind (0, 1, 3, 4, 5 respectively), else null.
    shdTexmap* GetBitmapMap(uint32_t i) const { return MapOfKind(i, 0); }
    shdTexmap* GetMapKind1(uint32_t i) const { return MapOfKind(i, 1); }
    shdTexmap* GetMapKind3(uint32_t i) const { return MapOfKind(i, 3); }
    shdTexmap* GetCubeMap(uint32_t i) const { return MapOfKind(i, 4); }
    // The composite map of slot i (kind 5), else null: the composite slot.
    shdTexmap* GetMapKind5(uint32_t i) const { return MapOfKind(i, 5); }
    // 4 x 2^(10 x gloss): 4 for gloss 0, 4096 for the default 1.
    float GetSpecularPower() const;
    // Colour D with its flag set, else the scalar in all four components.
    void GetColorD(float* rgba) const;
    bool UsesScalar() const { return m_Scalar > 0.0f && !m_UseColorD; }
    bool GetUseColorD() const { return m_UseColorD; }

    // Version (104 written), name, colours, values and slots 0 to 5; then by version: above 100 the use of
    // colour D (before the slots), above 101 slot 6, above 103 slot 7, above 102 the second string. False,
    // reported, on a short stream, a version above 104 or a slot that cannot be read.
    bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    float m_ColorA[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_ColorB[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_ColorC[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Value5 = 50.0f;
    float m_Gloss = 1.0f;
    float m_ColorD[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_Scalar = 0.0f;
    shdStdmatSlot m_Slots[SlotCount];
    uint32_t m_Value10 = 0;
    float m_Value11 = 1.0f;
    bool m_Flag = false;
    bool m_UseColorD = false;
    qkString m_Second;

private:
    shdTexmap* MapOfKind(uint32_t i, uint32_t kind) const;
};
