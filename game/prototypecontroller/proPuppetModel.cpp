// proPuppetModel: a puppet model: the motions of its actions, its pick weight and whether it stands still.
#include "proPuppetModel.h"

#include "qkINI.h"

void proPuppetModel::LoadIni(qkINI& ini, const char* section)
{
    m_Name = section;
    m_Name.MakeUpper();
    m_PickWeight = ini.GetInt(section, "Weight", 0);
    m_Static = ini.GetBool(section, "Static", false) ? 1 : 0;
    for (int32_t action = 0; action < proACTION_COUNT; ++action)
        if (ini.GetValue(section, proGetPuppetActionName(action), nullptr) && !ini.GetCurrentValue().IsEmpty())
            SetMotion(action, ini.GetCurrentValue());
}

void proPuppetModel::SetMotion(int32_t action, const qkString& file)
{
    if (action < 0 || action >= proACTION_COUNT)
        return;
    m_MotionFiles[action] = file;
    m_MotionRefs[action] = file.IsEmpty() ? 0 : action + 1;
}

void proPuppetModel::Load()
{
    if (m_Loaded != 0)
        return;
    m_Loaded = 1;
}
