// scaCarpetParameters: the atlas layout and the reading of CarpetParameters.ini.
#include "scaCarpetParameters.h"

#include "proFindPrototype.h"
#include "qkINI.h"
#include "qkString.h"

scaCarpetParameters::scaCarpetParameters()
{
    // Tiles run eight to a row and are inset from their cell's edge. Tile 10 is column 2, row 1,
    // so its origin is (0.25 + 1/2048, 0.25 + 1/1024).
    for (uint32_t i = 0; i < scaCARPET_TILE_COUNT; ++i)
        m_TileOrigins[i] = P2f(float(i % 8) * 0.125f + 1.0f / 2048.0f, float(i / 8) * 0.25f + 1.0f / 1024.0f);
    // The cell of 0.125 by 0.25 less the inset on both sides: 0.125 - 2/2048 and 0.25 - 2/1024.
    m_TileSize = P2f(0.1240234375f, 0.248046875f);
}

void scaCarpetParameters::Load(qkINI& ini)
{
    m_AutoPrototypes.clear();
    const char* section = "CARPETPARAMETERS";
    // Areas are in square metres, the unit of a region's m_Area.
    m_MinAutoCarpetArea = ini.GetFloat(section, "MinAutoCarpetArea_M2", 200.0f);
    m_MaxAutoCarpetArea = ini.GetFloat(section, "MaxAutoCarpetArea_M2", 6400.0f);
    m_MinManualCarpetArea = ini.GetFloat(section, "MinManualCarpetArea_M2", 200.0f);
    m_MaxManualCarpetArea = ini.GetFloat(section, "MaxManualCarpetArea_M2", 6400.0f);
    m_TimerUpdateAutoCarpet = ini.GetFloat(section, "TimerUpdateAutoCarpet_Sec", 30.0f);
    m_MinTimeBetweenAutoCarpet = ini.GetFloat(section, "MinTimeBetweenAutoCarpet_Sec", 1.0f);
    // Just a missing key ends this list; names without a prototype are skipped, so positions may
    // differ from key numbers.
    for (uint32_t i = 0;; ++i)
    {
        qkString key;
        key.Sprintf("Proto%u", i);
        qkString name;
        if (!ini.GetValueIn("AUTOCARPET_PROTO", key.c_str(), name))
            break;
        if (proPrototype* prototype = proFindPrototype(name.c_str()))
            m_AutoPrototypes.push_back(prototype);
    }
}
