// The cultures of the city: their number, the formulas that cultures.ini names (attractiveness of a place and
// satisfaction of a citizen, on the scale 0 to 100) and the immigration rates (arrivals per game year). Each formula
// reads the city through the game's formula functions: the needs and relations at the place for the attractiveness,
// the current citizen's home and work for its satisfaction, the demography's rates for the immigration.
s32 g_CultureCount;
s32 g_PlayerCulture;

f32 InitCultures()
{
    g_CultureCount = 6;
    g_PlayerCulture = 0;
    PrintStr("cultures: 6");
    ALaLigne();
    return 0.0;
}

f32 CultureSuits()
{
    return GetCultureAttractiveness(0);
}

f32 CulturePreppy()
{
    return GetCultureAttractiveness(1);
}

f32 CultureAllAm()
{
    return GetCultureAttractiveness(2);
}

f32 CultureLowLife()
{
    return GetCultureAttractiveness(3);
}

f32 CultureFringe()
{
    return GetCultureAttractiveness(4);
}

f32 CultureBobos()
{
    return GetCultureAttractiveness(5);
}

f32 SatisfactionSuits()
{
    return GetCitizenSatisfaction();
}

f32 SatisfactionPreppy()
{
    return GetCitizenSatisfaction();
}

f32 SatisfactionAllAm()
{
    return GetCitizenSatisfaction();
}

f32 SatisfactionLowLife()
{
    return GetCitizenSatisfaction();
}

f32 SatisfactionFringe()
{
    return GetCitizenSatisfaction();
}

f32 SatisfactionBobos()
{
    return GetCitizenSatisfaction();
}

// Arrivals of a culture per game year: the Suits, Preppy and Bobos rates once their immigration has started, the
// general rate for the others.
f32 ComputeRateImmigrationByCulture(s32 culture)
{
    return GetCultureImmigrationRate(culture);
}

f32 ComputeRateImmigrationIncoloreWorker()
{
    return GetWorkerImmigrationRate();
}

f32 ComputeRateImmigrationIncoloreHouse()
{
    return GetHouseholdImmigrationRate();
}

// What a culture thinks of the place the construction panel's sniffer looks at: its attractiveness there, each
// need counted from 0 to 100 and the whole kept within -100 and 100.
f32 Link_Interface_Get_Sniffer_Info(s32 culture)
{
    return GetCultureSnifferInfo(culture);
}

// How attractive the selected house is for a culture, for the house panel's six gauges: the culture's
// attractiveness with the house as the formula's subject (the panel keeps it within 0 and 100).
f32 LinkInterface_AttractiviteCulture(s32 culture)
{
    return GetCultureAttractiveness(culture);
}
