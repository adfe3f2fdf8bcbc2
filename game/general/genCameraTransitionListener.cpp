// genCameraTransitionListener: the camera type one subsystem shows while the camera blends between two types.
#include "genCameraTransitionListener.h"

namespace {

struct Table
{
    genCameraTransitionListener::Entry m_Rows[5];
    int32_t m_Count;
};

// The pairs (from, to) of each listener with the blend at which it shows the new type.
const Table s_Tables[8] = {
    {{{3, 9, 0.7f}, {9, 2, 0.7f}, {2, 1, 0.7f}}, 3},
    {{{3, 9, 0.7f}, {9, 2, 0.7f}, {2, 1, 0.7f}, {6, 1, 0.7f}}, 4},
    {{{2, 1, 0.7f}, {1, 0, 0.6f}, {6, 8, 0.6f}}, 3},
    {{{3, 9, 0.7f}, {9, 2, 0.7f}, {2, 1, 0.7f}, {1, 0, 0.6f}}, 4},
    {{{3, 9, 0.7f}}, 1},
    {{{3, 9, 0.7f}, {9, 2, 0.7f}, {2, 1, 0.15f}, {1, 0, 0.5f}, {6, 8, 0.5f}}, 5},
    {{{3, 9, 0.7f}, {9, 2, 0.7f}, {2, 1, 0.7f}, {1, 0, 0.7f}, {0, 10, 0.7f}}, 5},
    {{{3, 9, 0.5f}, {9, 2, 0.5f}, {2, 1, 0.5f}}, 3},
};

} // namespace

genCameraTransitionListener::genCameraTransitionListener(int32_t index)
{
    const Table& table = s_Tables[index >= 0 && index < 8 ? index : 2];
    m_Entries = table.m_Rows;
    m_EntryCount = table.m_Count;
}

void genCameraTransitionListener::Update(const genCameraParams* previous, const genCameraParams* current, float blend)
{
    m_Type = current != nullptr ? current->GetType() : GCM_CAMERA_GAME;
    if (previous == nullptr || current == nullptr)
        return;
    for (int32_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.m_From == previous->GetType() && entry.m_To == current->GetType())
        {
            m_Type = blend < entry.m_Threshold ? previous->GetType() : current->GetType();
            return;
        }
    }
}
