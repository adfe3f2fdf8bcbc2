// qoGraphicCtrl: reading the graphics INI, its graphics and scene-graph descriptions, with the values checked.
#include "qoGraphicCtrl.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cmath>

namespace {

// The report of a refused section: the file, the section and the key.
void Refuse(const qkINI& ini, const qkString& section, const char* key, const char* why)
{
    qkREPORT(qkERR_WARNING, "qoGraphicCtrl::Load () : %s [%s] %s : %s", ini.GetFileName().c_str(), section.c_str(), key,
             why);
}

} // namespace

// True means only that the file was read: sections refused by ReadGraphic are reported and left
// out without changing the result. A failed load leaves the graphics already held as they were.
bool qoGraphicCtrl::Load(const qkString& fileName)
{
    qkINI ini;
    if (!ini.Load(fileName, true, true))
    {
        qkREPORT(0, "qoGraphicCtrl::Load () : Cannot load file : %s", fileName.c_str());
        return false;
    }
    LoadSection(ini);
    // The shader is made once, by the first load that succeeds; later loads find it set and keep
    // it.
    if (!m_Shader)
        CreateShader();
    return true;
}

// Fills the entry field by field while checking, so after false it is only partly filled and the
// caller must discard it, as LoadSection does.
bool qoGraphicCtrl::ReadGraphic(qkINI& ini, const qkString& section, qoGraphicEntry& entry) const
{
    const char* name = section.c_str();
    if (ini.HasKey(name, "SIZE"))
    {
        qkVector<float> size;
        ini.GetFloatList(name, "SIZE", size);
        if (size.size() != 4)
        {
            Refuse(ini, section, "SIZE", "four numbers are needed");
            return false;
        }
        // Checked while still floats, because converting NaN or a value beyond int32 to an integer
        // is undefined in C++.
        for (float value : size)
            if (!std::isfinite(value) || std::fabs(value) > 1.0e7f)
            {
                Refuse(ini, section, "SIZE", "a number is out of range");
                return false;
            }
        // The casts cut toward zero, so a SIZE width of 0.9 becomes 0 and is refused by the side
        // check below.
        entry.m_X = static_cast<int32_t>(size[0]);
        entry.m_Y = static_cast<int32_t>(size[1]);
        entry.m_Width = static_cast<int32_t>(size[2]);
        entry.m_Height = static_cast<int32_t>(size[3]);
    }
    else
    {
        entry.m_X = ini.GetInt(name, "X", 0);
        entry.m_Y = ini.GetInt(name, "Y", 0);
        entry.m_Width = ini.GetInt(name, "WIDTH", 1);
        entry.m_Height = ini.GetInt(name, "HEIGHT", 1);
    }
    if (entry.m_Width < 1 || entry.m_Height < 1 || entry.m_X < -10000000 || entry.m_Y < -10000000 ||
        entry.m_X > 10000000 || entry.m_Y > 10000000 || entry.m_Width > 10000000 || entry.m_Height > 10000000)
    {
        Refuse(ini, section, ini.HasKey(name, "SIZE") ? "SIZE" : "WIDTH", "a side below 1 or out of range");
        return false;
    }
    if (ini.GetValue(name, "FILENAME", "NULL"))
        entry.m_FileName = ini.GetCurrentValue();
    // At most 32 frames, since the skip mask has one bit for each.
    const int32_t frames = ini.GetInt(name, "NB_OBJECTS", 1);
    if (frames < 1 || frames > 32)
    {
        Refuse(ini, section, "NB_OBJECTS", "the frame count must lie between 1 and 32");
        return false;
    }
    entry.m_FrameCount = static_cast<uint32_t>(frames);
    qkVector<int32_t> skipped;
    ini.GetIntList(name, "SKIP_LIST", skipped);
    entry.m_SkipMask = 0;
    for (int32_t frame : skipped)
    {
        // The limit is the width of the mask, not the frame count: shifting a 32-bit value by 32
        // or more is undefined. A list of 0 and 2 gives 1 | 4 = 5.
        if (frame < 0 || frame > 31)
        {
            Refuse(ini, section, "SKIP_LIST", "a frame number must lie between 0 and 31");
            return false;
        }
        entry.m_SkipMask |= 1u << frame;
    }
    entry.m_Exclude = ini.GetBool(name, "EXCLUDE", false);
    return true;
}

// One refused section does not stop the others. The INI's own sections come before those of its
// includes, so the entries are appended in that order.
void qoGraphicCtrl::LoadSection(qkINI& ini, uint32_t depth)
{
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        if (section.IsEmpty() || section[0] == '#')
            continue;
        const char* name = section.c_str();
        // The tables are keyed by the upper-cased name, while the INI is still asked with the
        // section's own spelling.
        qkString key(section);
        key.MakeUpper();
        if (ini.GetInt(name, "SCENEGRAPH", 0) != 0)
        {
            qoSceneGraphDesc description;
            if (ini.GetValue(name, "FILENAME", ""))
                description.m_FileName = ini.GetCurrentValue();
            if (ini.GetValue(name, "ANIM", ""))
                description.m_Animation = ini.GetCurrentValue();
            if (ini.GetValue(name, "USERSTRING", ""))
                description.m_UserString = ini.GetCurrentValue();
            description.m_Speed = ini.GetFloat(name, "SPEED", 1.0f);
            description.m_NvDepthOffset = ini.GetFloat(name, "NV_DEPTH_OFFSET", -0.002f);
            description.m_AtiDepthBias = ini.GetFloat(name, "ATI_DEPTH_BIAS", 1.015f);
            description.m_ShadowDensity = ini.GetFloat(name, "SHADOW_DENSITY", 0.75f);
            // The whole description is assigned, so a later section with the same upper-cased
            // name, also one from an include, replaces the earlier values.
            if (auto* node = m_SceneGraphs.FindOrInsert(key))
                node->m_Value = description;
            continue;
        }
        // Allocated singly because the bank keeps pointers to its entries. Until Append takes it,
        // this function owns it and must delete it on refusal.
        auto* entry = qkNEW(qkMEM_CAT_DEFAULT, qoGraphicEntry);
        if (!ReadGraphic(ini, section, *entry))
        {
            qkDELETE(entry);
            continue;
        }
        Append(entry, key);
    }
    // The includes' own includes are loaded as children of theirs; the depth is the INI's own limit.
    if (depth >= qkINI::MAX_INCLUDE_DEPTH)
        return;
    for (uint32_t i = 0; i < ini.GetIncludeCount(); ++i)
        if (qkINI* include = ini.GetInclude(i))
            LoadSection(*include, depth + 1);
}
