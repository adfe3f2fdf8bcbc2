// simCityLandscapeParam: one set of landscape parameters of the city, and the per-map override of them.
#pragma once

// A set of landscape parameters (the sets "TOPOGRAPHY/Env", "Leisure" and "Health" of the city parameters); its
// values come with the city parameters.
struct simCityLandscapeParam
{
    float m_Values[4] = {};
};

// The per-map landscape override: used instead of the parameters' sets while OverrideDefault is set.
struct EnvBonusSpecificToLevel
{
    bool m_OverrideDefault = false;
    simCityLandscapeParam m_Env;
    simCityLandscapeParam m_Leisure;
    simCityLandscapeParam m_Health;
};
