// RoadCommon.fxh: what the road techniques share: the normal of a road vertex, the shadow, the clouds and the fog.
shared
{
    // The edge normals are two-dimensional, scaled by 32767: kerbs and skirts face sideways, the rest faces up.
    vec3 RoadNormal(vec2 stored)
    {
        vec2 n = stored / 32767.0;
        return dot(n, n) > 0.0001 ? vec3(n, 0.0) : vec3(0.0, 0.0, 1.0);
    }

    // 1 in the sun, ShadowDensity's complement in the sun's shadow (path 1: a depth map compared here).
    float RoadShadow(vec4 shadowPosition)
    {
#if defined(_B_SHADOW_RECEIVE) && defined(_NV_SHADOW)
        // The shadow matrix ends in the map's coordinates (u, v, then the depth moved by the receive bias); the
        // map is the casters' depth texture, read as depth.
        vec3 p = shadowPosition.xyz / max(shadowPosition.w, 1e-6);
        vec2 uv = p.xy;
        // Outside the map, and beyond its depth range (past the farthest caster), nothing casts a shadow.
        if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0 || p.z >= 1.0)
            return 1.0;
        float stored = texture(ShadowTex, uv).r;
        return p.z - AtiShadowBias.x > stored ? 1.0 - ShadowDensity : 1.0;
#else
        return 1.0;
#endif
    }

    // Linear fog by the distance in front of the eye: start, then the range's inverse.
    vec3 RoadFog(vec3 lit, float depth)
    {
#ifdef _FOG_D
        float f = clamp((depth - FogDepthConstant.x) * FogDepthConstant.y, 0.0, 1.0);
        return mix(lit, FogColor.rgb, f);
#else
        return lit;
#endif
    }
}
