// proPuppetModel: a puppet model: the motions of its actions, its pick weight and whether it stands still.
#pragma once

#include "proActionIds.h"
#include "qkString.h"

#include <cstdint>

class qkINI;

// One kind of puppet (a farmer, a soldier...): per puppet action the motion it plays, how often the manager
// picks it for a puppet of its own, and whether it stays static. The manager's model registry owns it.
class proPuppetModel
{
public:
    // Reads the model of an INI section of the puppet model file: "Weight", "Static" and one key per action
    // name ("walk", "wait", ... "idle1", "idle2") naming its motion file.
    void LoadIni(qkINI& ini, const char* section);
    // The load hook: returns at once when the model is loaded; otherwise marks it loaded. The motions
    // themselves are played by the scene graph's actors, which resolve the file names.
    void Load();

    bool HasMotion(int32_t action) const
    {
        return action >= 0 && action < proACTION_COUNT && m_MotionRefs[action] != 0;
    }
    // Gives the action a motion (a reference of 0 is none).
    void SetMotion(int32_t action, const qkString& file);

    qkString m_Name;
    // Per action: a reference number (non-zero when the action has a motion) and the motion file.
    int32_t m_MotionRefs[proACTION_COUNT] = {};
    qkString m_MotionFiles[proACTION_COUNT];
    uint8_t m_Loaded = 0;
    int32_t m_PickWeight = 0;
    uint8_t m_Static = 0;
};
