// entHelicoCarpets: the ground carpets as the helicopter flight paths climb over them.
#include "entHelicoCarpets.h"

namespace {

entHelicoCarpets* g_entHelicoCarpets = nullptr;

} // namespace

entHelicoCarpets* entHelicoCarpets::Get()
{
    return g_entHelicoCarpets;
}

void entHelicoCarpets::Publish(entHelicoCarpets* carpets)
{
    g_entHelicoCarpets = carpets;
}
