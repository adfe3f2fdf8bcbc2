// Fuzz target of the saynete files: the input, split at lines "%%", becomes a type list, fuzz.say and
// fuzz.cho in a saynete folder of the process; the type list is loaded, every description checked and every
// playable one played for a few seconds.
#include "FuzzHarness.h"
#include "sayCastActor.h"
#include "sayChoregraphyDscr.h"
#include "sayCommonManager.h"
#include "saySaynete.h"
#include "saySayneteDscr.h"
#include "saySayneteType.h"

#include <cstdint>
#include <string>

namespace {

// The next part of the text from the position up to a line "%%" (or the end); the position moves past it.
std::string NextPart(const std::string& text, size_t& position)
{
    static const std::string SEPARATOR = "\n%%\n";
    if (position >= text.size())
        return std::string();
    const size_t end = text.find(SEPARATOR, position);
    const size_t stop = end == std::string::npos ? text.size() : end;
    std::string part = text.substr(position, stop - position);
    position = end == std::string::npos ? text.size() : end + SEPARATOR.size();
    return part;
}

void CheckDescription(const saySayneteDscr& description)
{
    FUZZ_REQUIRE(description.m_ShadowFlags.size() == description.GetActorCount());
    FUZZ_REQUIRE(description.GetChoregraphyCount() <= 1);
    for (uint32_t a = 0; a < description.GetActorCount(); ++a)
    {
        const int32_t culture = description.GetActorCulture(a);
        FUZZ_REQUIRE(culture >= -1 && culture < saySayneteDscr::NO_CULTURE);
    }
    const int32_t main = description.GetMainCulture(saySayneteDscr::NO_CULTURE);
    FUZZ_REQUIRE(main >= 0 && main <= saySayneteDscr::NO_CULTURE);
    const int32_t second = description.GetMainCulture(main);
    FUZZ_REQUIRE(second == saySayneteDscr::NO_CULTURE || second != main);
    FUZZ_REQUIRE(description.m_ConditionKind >= saySayneteDscr::CONDITION_NONE &&
                 description.m_ConditionKind <= saySayneteDscr::CONDITION_CULTURE_PAIR);
    if (description.m_ConditionKind == saySayneteDscr::CONDITION_NONE)
        FUZZ_REQUIRE(!description.IsPlayable() && description.GetActorCount() == 0);
    for (uint32_t c = 0; c < description.GetChoregraphyCount(); ++c)
    {
        const sayChoregraphyDscr& choregraphy = description.GetChoregraphy(c);
        FUZZ_REQUIRE(choregraphy.GetTrackCount() <= static_cast<uint32_t>(sayChoregraphyDscr::MAX_TRACKS));
        for (uint32_t t = 0; t < choregraphy.GetTrackCount(); ++t)
        {
            const sayChoreTrackDscr& track = choregraphy.GetTrack(t);
            for (size_t e = 0; e < track.size(); ++e)
            {
                const sayChoreEltDscr& element = *track[e];
                // Only the loader adds fade-out elements, and only at the end of a track.
                FUZZ_REQUIRE(element.m_Kind >= sayChoreEltDscr::KIND_CDS &&
                             element.m_Kind <= sayChoreEltDscr::KIND_FADE_OUT);
                const bool last = e + 1 == track.size();
                if (element.m_Kind == sayChoreEltDscr::KIND_FADE_OUT)
                    FUZZ_REQUIRE(e > 0 && last && (track[e - 1]->m_Flags & sayChoreEltDscr::FLAG_FADE_OUT) != 0);
                else if (last)
                    FUZZ_REQUIRE((element.m_Flags & sayChoreEltDscr::FLAG_FADE_OUT) == 0);
                FUZZ_REQUIRE(element.m_Links.size() % 2 == 0);
                FUZZ_REQUIRE(element.m_Flags <= 7u);
                FUZZ_REQUIRE(element.m_Behaviour >= sayChoreEltDscr::BEHAVIOUR_NONE &&
                             element.m_Behaviour <= sayChoreEltDscr::BEHAVIOUR_INTEREST);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > (1u << 16))
        return 0;
    const std::string folder = FuzzProcessFolder("fuzz_saynetetext") + "/";
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t position = 0;
    const std::string types = NextPart(text, position);
    const std::string say = NextPart(text, position);
    const std::string cho = NextPart(text, position);
    FUZZ_REQUIRE(FuzzWriteFile(folder + "types.ini", reinterpret_cast<const uint8_t*>(types.data()), types.size()));
    FUZZ_REQUIRE(FuzzWriteFile(folder + "fuzz.say", reinterpret_cast<const uint8_t*>(say.data()), say.size()));
    FUZZ_REQUIRE(FuzzWriteFile(folder + "fuzz.cho", reinterpret_cast<const uint8_t*>(cho.data()), cho.size()));

    sayCommonManager manager;
    manager.SetFolder(qkString(folder.c_str()));
    // A type list that cannot be read (an include of it missing, say) loads no type.
    if (!manager.LoadTypes(qkString((folder + "types.ini").c_str())))
        FUZZ_REQUIRE(manager.GetTypeCount() == 0);
    for (uint32_t t = 0; t < manager.GetTypeCount(); ++t)
    {
        const saySayneteType& type = manager.GetType(t);
        bool playable = false;
        for (const auto& description : type.m_Descriptions)
        {
            CheckDescription(*description);
            playable = playable || description->IsPlayable();
        }
        FUZZ_REQUIRE(playable == type.HasPlayableDescription());
        for (const auto& description : type.m_Descriptions)
        {
            if (!description->IsPlayable())
                continue;
            saySaynete* saynete = manager.CreateSaynete(*description, nullptr);
            FUZZ_REQUIRE(saynete->GetActorCount() == description->GetActorCount());
            for (int step = 0; step < 16; ++step)
                manager.Update(0.25f);
            for (uint32_t a = 0; a < saynete->GetActorCount(); ++a)
                FUZZ_REQUIRE(saynete->GetActor(a).m_Weight >= 0.0f && saynete->GetActor(a).m_Weight <= 1.0f);
            manager.RemoveSaynete(saynete);
        }
    }
    // The description read by itself, as a street manager reads it, keeps the same promises.
    saySayneteDscr description;
    description.Load(qkString((folder + "fuzz.say").c_str()), qkString(folder.c_str()));
    CheckDescription(description);
    return 0;
}
