// simDemography: the demography of the city: births, deaths and ages, so far its place among the city's objects.
#pragma once

// The demography of the city, the first object the city makes; the parameters take it at their construction. Its
// figures come with the demography parameters. The one instance is published through a global pointer while it lives.
class simDemography
{
public:
    simDemography();
    ~simDemography();
    simDemography(const simDemography&) = delete;
    simDemography& operator=(const simDemography&) = delete;

    // The published instance, or null.
    static simDemography* Get();
};
