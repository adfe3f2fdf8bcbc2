// simCarShop: the catalogue of vehicle models, pedestrian meshes and pedestrian animations of the traffic.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "simTrafficObjectId.h"

#include <cstdint>

class qkINI;
class qkRandom;

// Per traffic category (the sections "SUITS" .. "ENTERTAINMENT" of cultures.ini): the vehicle models, the male
// and female pedestrian meshes (W variants before B variants), the pedestrian animations of the four kinds
// (0 walk, 1 run in panic, 2 child, 3 packs) per sex, and the waiting animations per sex. A pedestrian is its
// category and an index into the men followed by the women. Names are kept as the file gives them. Every
// lookup into an empty list answers none (an empty name, −1) rather than taking a value modulo zero.
class simCarShop
{
public:
    static constexpr int32_t ANIM_KINDS = 4;

    struct Section
    {
        qkVector<qkString> m_Vehicles;
        qkVector<qkString> m_MaleMeshes;
        uint32_t m_MaleWCount = 0;
        qkVector<qkString> m_FemaleMeshes;
        uint32_t m_FemaleSplit = 0;
        // Per kind, [0] men and [1] women: the animation, its link and its link target.
        qkString m_Anim[ANIM_KINDS][2];
        qkString m_AnimLink[ANIM_KINDS][2];
        qkString m_AnimLinkTo[ANIM_KINDS][2];
        qkVector<qkString> m_Waits[2];
    };

    // The section names in category order.
    static const char* GetSectionName(int32_t category);

    // Reads every section of the culture file; sections and keys that are missing leave empty lists.
    void Load(qkINI& ini);
    void Clear();

    const Section& GetSection(int32_t category) const { return m_Sections[Clamp(category)]; }
    Section& GetSection(int32_t category) { return m_Sections[Clamp(category)]; }
    uint32_t GetVehicleCount(int32_t category) const;
    uint32_t GetPedestrianCount(int32_t category) const;
    // The vehicle n modulo the list's size; empty for an empty list.
    const qkString& GetVehicle(int32_t category, uint32_t n) const;
    const qkString& GetMesh(int32_t category, int32_t index) const;
    bool IsMale(int32_t category, int32_t index) const;
    bool IsVariantB(int32_t category, int32_t index) const;
    // A random mesh index of that sex and variant; −1 when there is none.
    int32_t RandomMesh(qkRandom& random, int32_t category, bool male, bool variantB) const;
    const qkString& GetAnim(int32_t kind, int32_t category, int32_t index) const;
    bool GetAnimLink(int32_t kind, int32_t category, int32_t index, qkString& link, qkString& linkTo) const;
    uint32_t GetWaitCount(int32_t category, int32_t index) const;
    int32_t RandomWait(qkRandom& random, int32_t category, int32_t index) const;
    const qkString& GetWait(int32_t category, int32_t index, uint32_t n) const;

    // A value split into words at blanks, tabs and line ends; a word opening with a double quote reaches to the
    // closing one.
    static void SplitWords(const char* text, qkVector<qkString>& out);

private:
    static int32_t Clamp(int32_t category) { return category < 0 || category >= TRAFFIC_CATEGORY_COUNT ? 0 : category; }

    Section m_Sections[TRAFFIC_CATEGORY_COUNT];
};
