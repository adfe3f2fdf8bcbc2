// qgVBCtrl: the engine's bank of vertex buffers.
#pragma once

#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// Every vertex buffer is made through the bank and held by it through a shared reference, in creation
// order, so that the engine releases and restores the dynamic ones around device loss and drops those that
// nobody else holds. A new buffer is handed out still locked.
class qgVBCtrl
{
public:
    using Ref = boost::shared_ptr<qgVBDx>;

    qgVBCtrl() = default;
    virtual ~qgVBCtrl();
    qgVBCtrl(const qgVBCtrl&) = delete;
    qgVBCtrl& operator=(const qgVBCtrl&) = delete;

    // An empty reference when the buffer cannot be made (a refused layout, no device buffer).
    Ref CreateVB(uint32_t count, uint32_t usage, uint32_t mask, uint32_t primitiveType);
    Ref CreateVBFromDeclaration(uint32_t count, uint32_t usage, const qgVBDeclaration& declaration,
                                uint32_t primitiveType)
    {
        return CreateVBFromDeclarationStream(count, usage, declaration, 0, primitiveType);
    }
    Ref CreateVBFromDeclarationStream(uint32_t count, uint32_t usage, const qgVBDeclaration& declaration,
                                      uint32_t streamIndex, uint32_t primitiveType);
    // A buffer loaded from a "QGVB" block; empty when the block is refused.
    Ref CreateVBFromStream(qkStreamIO& stream);
    // Saves the buffer, or replaces the reference's buffer by the one loaded; false when that fails.
    bool SerializeVB(Ref& reference, qkStreamIO& stream);
    void Destroy(const Ref& reference);
    void RemoveUnused();
    void OnLostDevice();
    void OnResetDevice();
    // Every buffer gives its device buffer back (the device goes).
    void ReleaseAll();

    uint32_t GetCount() const { return uint32_t(m_Buffers.size()); }

private:
    Ref Adopt(const Ref& buffer, bool made);

    qkVector<Ref> m_Buffers;
};
