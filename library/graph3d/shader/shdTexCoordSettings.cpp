// shdTexCoordSettings: the stored form of the texture-coordinate settings.
#include "shdTexCoordSettings.h"

#include "qkStreamIO.h"

// Moves 26 bytes in one fixed order in either direction; the chain stops at the first field that
// fails, leaving the later ones as they were.
bool shdTexCoordSettings::Serialize(qkStreamIO& stream)
{
    return stream.Serialize(&m_Set, 4, 1) == 1 && stream.Serialize(&m_OffsetU, 4, 1) == 1 &&
           stream.Serialize(&m_OffsetV, 4, 1) == 1 && stream.Serialize(&m_TileU, 4, 1) == 1 &&
           stream.Serialize(&m_TileV, 4, 1) == 1 && stream.Serialize(&m_Angle, 4, 1) == 1 &&
           stream.Serialize(&m_WrapU, 1, 1) == 1 && stream.Serialize(&m_WrapV, 1, 1) == 1;
}
