// smoMobilier: one piece of street furniture: its graphic built from a furniture prototype, kind, side and place.
#pragma once

#include "P3f.h"

#include <cstdint>

class proPrototype;
class qmMatrix;
class secGraphicVH;

// One piece of street furniture. It owns the sector graphic built from its prototype (null when the model did not
// load) and records what the rule that placed it gave: its kind (0 standards, 1 traffic lights and stop signs,
// 3 lamps, 5 road ends, 6 trees, 8 decoration), the kind it had before a decoration took it over, its side
// (0 right kerb edge, 1 left, 2 on the road's axis) and its along and lateral distances, kept so that a
// prototype swap can make it again; nothing repositions an item from them.
class smoMobilier
{
public:
    // The graphic class that furniture asks the graphic loader for.
    static constexpr int32_t GRAPHIC_CLASS = 10;

    smoMobilier() = default;
    ~smoMobilier();
    smoMobilier(const smoMobilier&) = delete;
    smoMobilier& operator=(const smoMobilier&) = delete;

    // Stores the fields and builds the prototype's graphic at the transform, detached from any father; a
    // prototype without a model that loads leaves the item without graphic (nothing is reported).
    void Init(int32_t kind, proPrototype* prototype, const qmMatrix& transform, int32_t side, float along,
              float lateral);
    // Lets go of the graphic (it is detached and destroyed).
    void Release();
    // Makes the item again with another prototype at its graphic's current world transform, keeping its kind,
    // side, along and lateral distances. An item without graphic has no transform, and a prototype whose model
    // does not load would leave the item without one: both are skipped, the item left as it was (false).
    bool ReplacePrototype(proPrototype* prototype);

    secGraphicVH* GetGraphic() const { return m_pGraphic; }
    bool HasGraphic() const { return m_pGraphic != nullptr; }
    // The graphic's world position, the origin without graphic.
    P3f GetPosition() const;
    proPrototype* GetPrototype() const { return m_pPrototype; }

    secGraphicVH* m_pGraphic = nullptr;
    proPrototype* m_pPrototype = nullptr;
    int32_t m_nKind = 0;
    int32_t m_nSavedKind = 0;
    // The prototype a decoration theme took the item over from, null for an item no theme took over.
    proPrototype* m_pSavedPrototype = nullptr;
    int32_t m_nSide = 0;
    float m_fAlong = 0.0f;
    float m_fLateral = 0.0f;
};
