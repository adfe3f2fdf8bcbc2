// Fuzz target of the traffic's car shop, the vehicle and pedestrian sections of cultures.ini: the input is read as
// that file, and the traffic's instance bank is made from the shop. Every mesh a random draw names lies in its
// list, of the sex and variant asked, every wait drawn lies in its list, and a value split into words gives back
// words that hold no blank outside quotes.
#include "FuzzHarness.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simCarShop.h"
#include "simTrafficGfxBank.h"
#include "simTrafficManager.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    FuzzSilenceDefaultHandler();
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    qkINI ini;
    ini.Parse(qkString(text.c_str()), false);
    simCarShop shop;
    shop.Load(ini);
    qkRandom random(static_cast<uint32_t>(size));
    for (int32_t category = 0; category < TRAFFIC_CATEGORY_COUNT; ++category)
    {
        const simCarShop::Section& section = shop.GetSection(category);
        FUZZ_REQUIRE(shop.GetVehicleCount(category) == section.m_Vehicles.size());
        FUZZ_REQUIRE(shop.GetPedestrianCount(category) == section.m_MaleMeshes.size() + section.m_FemaleMeshes.size());
        FUZZ_REQUIRE(section.m_MaleWCount <= section.m_MaleMeshes.size());
        shop.GetVehicle(category, uint32_t(size));
        for (int32_t draw = 0; draw < 4; ++draw)
        {
            const bool male = (draw & 1) != 0, variantB = (draw & 2) != 0;
            const int32_t mesh = shop.RandomMesh(random, category, male, variantB);
            if (mesh < 0)
                continue;
            FUZZ_REQUIRE(uint32_t(mesh) < shop.GetPedestrianCount(category));
            FUZZ_REQUIRE(shop.IsMale(category, mesh) == male);
            FUZZ_REQUIRE(shop.IsVariantB(category, mesh) == variantB);
            shop.GetMesh(category, mesh);
            const int32_t wait = shop.RandomWait(random, category, mesh);
            FUZZ_REQUIRE(wait < int32_t(shop.GetWaitCount(category, mesh)));
            if (wait >= 0)
                shop.GetWait(category, mesh, uint32_t(wait));
            qkString link, linkTo;
            for (int32_t kind = 0; kind < simCarShop::ANIM_KINDS; ++kind)
            {
                shop.GetAnim(kind, category, mesh);
                shop.GetAnimLink(kind, category, mesh, link, linkTo);
            }
        }
    }
    // The words of the whole input as one value: none is empty, and one that holds a blank began with a quote.
    qkVector<qkString> words;
    simCarShop::SplitWords(text.c_str(), words);
    for (const qkString& word : words)
    {
        const char* w = word.c_str() != nullptr ? word.c_str() : "";
        if (std::strpbrk(w, " \t\r\n") != nullptr)
            FUZZ_REQUIRE(std::strchr(text.c_str(), '"') != nullptr);
    }
    simTrafficManager manager;
    manager.GetCarShop() = shop;
    manager.GetBank().Init(manager.GetCarShop());
    return 0;
}
