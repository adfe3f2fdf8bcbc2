// sayChoreEltDscr: reading one element of a choreography from its section.
#include "sayChoreEltDscr.h"

#include "qkINI.h"
#include "qkVector.h"

#include <cstdio>

namespace {

// Turns one section of a choreography file into an element description. Read takes each key with a
// default, converts frames to seconds and degrees to radians, and maps words to enum values with
// exact, case-sensitive matches that fall back on a default. Values left at their unset marks are
// completed later, by the track loader or when the element starts.
int32_t KindOf(const qkString& text)
{
    if (text == "translation")
        return sayChoreEltDscr::KIND_TRANSLATION;
    if (text == "idle")
        return sayChoreEltDscr::KIND_IDLE;
    return sayChoreEltDscr::KIND_CDS; // "cds", any other text and none
}

int32_t BehaviourOf(const qkString& text)
{
    if (text == "RUN_PANIC")
        return sayChoreEltDscr::BEHAVIOUR_RUN_PANIC;
    if (text == "INTEREST")
        return sayChoreEltDscr::BEHAVIOUR_INTEREST;
    if (text == "NORMAL")
        return sayChoreEltDscr::BEHAVIOUR_NORMAL;
    return sayChoreEltDscr::BEHAVIOUR_NONE;
}

// The text of the key, empty when the key is missing.
qkString TextOf(qkINI& ini, const char* section, const char* key)
{
    ini.GetValue(section, key, "");
    return ini.GetCurrentValue();
}

} // namespace

void sayChoreEltDscr::Read(qkINI& ini, const char* section, int32_t& actor)
{
    // Handed back unchecked; the caller must test the range before using it as an index.
    actor = ini.GetInt(section, "Actor", 0);
    m_AnimName = TextOf(ini, section, "AnimName");
    m_SoundName = TextOf(ini, section, "SoundName");
    m_Kind = KindOf(TextOf(ini, section, "Type"));

    m_StartTime = ini.GetFloat(section, "StartTime", -1.0f);
    if (m_StartTime == -1.0f)
    {
        // The frame is used only without a StartTime: StartFrame 45 gives 1.5 s. With neither key
        // the time stays -1, which the loader takes as "after the previous element".
        const float frame = ini.GetFloat(section, "StartFrame", -1.0f);
        if (frame != -1.0f)
            m_StartTime = frame * SECONDS_PER_FRAME;
    }
    qkVector<float> numbers;
    // A list without exactly three numbers counts as missing, and the position stays unset.
    if (ini.GetFloatList(section, "StartPos", numbers) == 3)
        for (uint32_t i = 0; i < 3; ++i)
            m_StartPos[i] = numbers[i];
    m_StartAngle = ini.GetFloat(section, "StartAngle", 0.0f) * RADIANS_PER_DEGREE;

    // An element with neither EndTime nor EndFrame ends at -1/30 s, as the files have always been read.
    m_EndTime = ini.GetFloat(section, "EndTime", -1.0f);
    if (m_EndTime == -1.0f)
        m_EndTime = ini.GetFloat(section, "EndFrame", -1.0f) * SECONDS_PER_FRAME;
    // Without an end the element stays at its start. If that is unset too, the mark is copied and
    // Start resolves both.
    if (ini.GetFloatList(section, "EndPos", numbers) == 3)
        for (uint32_t i = 0; i < 3; ++i)
            m_EndPos[i] = numbers[i];
    else
        for (uint32_t i = 0; i < 3; ++i)
            m_EndPos[i] = m_StartPos[i];
    m_EndAngle = ini.GetFloat(section, "EndAngle", 0.0f) * RADIANS_PER_DEGREE;

    m_Links.clear();
    for (uint32_t n = 0;; ++n)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "Link%u", n);
        // The first missing number ends the list: with Link0 and Link2, only Link0 is read.
        if (!ini.GetValue(section, key, nullptr))
            break;
        m_Links.push_back(ini.GetCurrentValue());
        std::snprintf(key, sizeof(key), "LinkTo%u", n);
        // A missing LinkTo still adds an empty text, which keeps the pairs in step.
        m_Links.push_back(TextOf(ini, section, key));
    }

    m_Flags = 0;
    // The three flags default to true, so an element fades in and out unless its section says
    // otherwise.
    if (ini.GetBool(section, "FadeIn", true))
        m_Flags |= FLAG_FADE_IN;
    if (ini.GetBool(section, "FadeOut", true))
        m_Flags |= FLAG_FADE_OUT;
    if (ini.GetBool(section, "BlendWithPrevious", true))
        m_Flags |= FLAG_BLEND_WITH_PREVIOUS;

    m_Behaviour = BehaviourOf(TextOf(ini, section, "Behavior"));
    m_BehaviourDist = ini.GetFloat(section, "BehaviorDist", -1.0f);
    if (ini.GetFloatList(section, "BehaviorPos", numbers) == 2)
    {
        m_BehaviourPos[0] = numbers[0];
        m_BehaviourPos[1] = numbers[1];
    }
    else
    {
        m_BehaviourPos[0] = -1.0f;
        m_BehaviourPos[1] = -1.0f;
    }
}
