// qgVBCtrl: making, loading, dropping and restoring the bank's vertex buffers.
#include "qgVBCtrl.h"

#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkStreamIO.h"

#include <algorithm>

// Keeps the bank's list of shared references and runs the device-loss cycle over it. The create
// methods each make a qgVBDx and pass it through Adopt, which lists only buffers that were really
// made. OnLostDevice gives up the device buffers of the dynamic ones and OnResetDevice makes them
// again; the release must come first, since Restore skips a buffer that still has its device
// buffer.
qgVBCtrl::~qgVBCtrl()
{
    m_Buffers.clear();
}

qgVBCtrl::Ref qgVBCtrl::Adopt(const Ref& buffer, bool made)
{
    // A buffer that failed is not listed, so it dies with the caller's local reference.
    if (!buffer || !made)
        return Ref();
    if (qgEngineDx* engine = qgEngineDx::Get())
        ++engine->GetDeviceCounters().m_VertexBuffers;
    m_Buffers.push_back(buffer);
    return m_Buffers.back();
}

qgVBCtrl::Ref qgVBCtrl::CreateVB(uint32_t count, uint32_t usage, uint32_t mask, uint32_t primitiveType)
{
    Ref buffer = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgVBDx);
    return Adopt(buffer, buffer && buffer->Create(count, usage, mask, primitiveType));
}

qgVBCtrl::Ref qgVBCtrl::CreateVBFromDeclarationStream(uint32_t count, uint32_t usage,
                                                      const qgVBDeclaration& declaration, uint32_t streamIndex,
                                                      uint32_t primitiveType)
{
    Ref buffer = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgVBDx);
    return Adopt(buffer,
                 buffer && buffer->CreateFromDeclaration(count, usage, declaration, streamIndex, primitiveType));
}

qgVBCtrl::Ref qgVBCtrl::CreateVBFromStream(qkStreamIO& stream)
{
    Ref buffer = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgVBDx);
    return Adopt(buffer, buffer && buffer->Serialize(stream));
}

bool qgVBCtrl::SerializeVB(Ref& reference, qkStreamIO& stream)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return reference && reference->Serialize(stream);
    // The old buffer leaves the bank before the load, so a refused block leaves the reference
    // empty.
    if (reference)
        Destroy(reference);
    reference = CreateVBFromStream(stream);
    return bool(reference);
}

void qgVBCtrl::Destroy(const Ref& reference)
{
    // Matched by address; the buffer itself lives on while anyone else holds a reference.
    auto it = std::find_if(m_Buffers.begin(), m_Buffers.end(),
                           [&](const Ref& held) { return held.get() == reference.get(); });
    if (it != m_Buffers.end())
        m_Buffers.erase(it);
}

void qgVBCtrl::RemoveUnused()
{
    // A count of 1 means that only the bank's own reference is left.
    std::erase_if(m_Buffers, [](const Ref& held) { return held.use_count() == 1; });
}

void qgVBCtrl::OnLostDevice()
{
    // Dynamic buffers live in the default pool, which Direct3D 9 requires to be released before a
    // device reset.
    for (const Ref& held : m_Buffers)
        if (held->IsDynamic())
            held->ReleaseBuffer();
}

void qgVBCtrl::OnResetDevice()
{
    for (const Ref& held : m_Buffers)
        if (held->IsDynamic())
            held->Restore();
}

void qgVBCtrl::ReleaseAll()
{
    for (const Ref& held : m_Buffers)
        held->ReleaseBuffer();
}
