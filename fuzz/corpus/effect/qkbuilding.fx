// QKBuilding.fx: the city's buildings. The program compiles it in variants: the material decides _USE_OPACITY,
// _OPA_COEFF, _OPA_MAP, _SELF_MAP, _SPEC_MAP, _DIRT_MAP, _REFL_CUBEMAP and _B_CLOUDS at load time, each draw's
// key _B_SHADOW_CAST, _B_SHADOW_RECEIVE, _ATI_SHADOW, _NV_SHADOW, _HIGHLIGHT_COLOR, _LERP_COLOR, _TSM and
// _BURNING. t0 is the full path (the sun colour comes halved and is doubled here, the reflection cube is
// added), t1 the reduced one of shading level 0. The vertex stream: position, the normal packed in a colour,
// texture set 0, texture set 1 with a dirt map, and the vertex colour whose alpha is the height in the part
// (0 at its foot, 1 at its top). In a shadow-casting variant the pass writes the depth into the shadow map
// (plus the float path's bias), nothing else.
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float4 EyePos = 0 0 0 1;
parameter float4 SunDir = 0 0 1 1;
parameter float4 SunAmbient = 0.3 0.3 0.3 1;
parameter float4 SunColor = 0.5 0.5 0.5 1;
parameter float4 MaterialSpecular = 0 0 0 4;
parameter float4 MaterialDiffuse = 1 1 1 1;
parameter float4 SelfIllumCoeff = 0 0 0 0;
parameter float OpaCoeff = 1;
parameter float OpaFade = 1;
parameter float4x4 ShadowWorldViewProj;
parameter float4x4 Tsm;
parameter float4x4 TsmViewport;
parameter texture ShadowTex;
parameter float ShadowAlpha = 0;
parameter float4 CloudScaleOffset0 = 0 0 0.00001 1;
parameter float4 CloudScaleOffset1 = 0 0 0.00001 1;
parameter float4 CloudColor0 = 1 1 1 1;
parameter float4 CloudColor1 = 1 1 1 1;
parameter texture CloudTex;
parameter texture DiffTex;
parameter texture DirtTex;
parameter texture SelfTex;
parameter cubetexture ReflCubeTex;
parameter float4 ShadowCasterPos = 0 0 0 1;
parameter float AtiShadowBias = 0;
parameter float4 HighlightColor = 1 1 1 0;
parameter float BurnCoeff = 0;

shared
{
    // The point in the shadow map's coordinates (x, y in 0..1, z the depth) of a point of the part.
    vec4 BuildingShadowMap(vec4 position)
    {
#ifdef _TSM
        return TsmViewport * (Tsm * (World * position));
#else
        return ShadowWorldViewProj * position;
#endif
    }

    // The sun's share on a point: 1 in the sun, ShadowAlpha in the shadow of the map, darker under a cloud.
    float BuildingSunShade(vec4 map, vec3 world)
    {
        float shade = 1.0;
#if defined(_B_SHADOW_RECEIVE)
        vec3 uvz = map.xyz / max(map.w, 0.00001);
        if (uvz.x >= 0.0 && uvz.y >= 0.0 && uvz.x <= 1.0 && uvz.y <= 1.0)
        {
            float stored = texture(ShadowTex, uvz.xy).r;
            if (uvz.z > stored + 0.002)
                shade = ShadowAlpha;
        }
#endif
#ifdef _B_CLOUDS
        float a = texture(CloudTex, world.xy * CloudScaleOffset0.z + CloudScaleOffset0.xy).a;
        float b = texture(CloudTex, world.xy * CloudScaleOffset1.z + CloudScaleOffset1.xy).a;
        shade *= mix(1.0, CloudColor0.x, max(a, b)) * CloudColor1.x;
#endif
        return shade;
    }

    // The lit colour of the building at a point; full: the t0 path.
    vec4 BuildingShade(vec2 uv0, vec2 uv1, vec4 vertexColour, vec3 normal, vec3 world, vec4 map, bool full)
    {
        vec3 n = normalize(normal);
        vec3 toSun = normalize(SunDir.xyz);
        vec4 diffuse = texture(DiffTex, uv0) * MaterialDiffuse;
#ifdef _DIRT_MAP
        // The dirt stays near the foot of the part.
        diffuse.rgb *= mix(texture(DirtTex, uv1).rgb, vec3(1.0), vertexColour.a);
#endif
#ifdef _LERP_COLOR
        diffuse.rgb = mix(diffuse.rgb, vertexColour.rgb, 0.5);
#endif
        float sun = BuildingSunShade(map, world) * max(dot(n, toSun), 0.0);
        vec3 light = SunAmbient.rgb + SunColor.rgb * (full ? 2.0 : 1.0) * sun;
        vec3 colour = diffuse.rgb * light;
        float specularShare = 1.0;
#ifdef _SPEC_MAP
        specularShare = texture(SelfTex, uv0).a;
#endif
        vec3 toEye = normalize(EyePos.xyz - world);
        vec3 halfway = normalize(toEye + toSun);
        colour += MaterialSpecular.rgb * specularShare * sun * pow(max(dot(n, halfway), 0.0), max(MaterialSpecular.w, 1.0));
#ifdef _REFL_CUBEMAP
        if (full)
            colour += texture(ReflCubeTex, reflect(-toEye, n)).rgb * specularShare * 0.25;
#endif
#ifdef _SELF_MAP
        colour += texture(SelfTex, uv0).rgb * SelfIllumCoeff.rgb;
#endif
#ifdef _BURNING
        // Charred towards the foot, glowing embers where the fire is strongest.
        vec3 charred = colour * 0.2 + vec3(0.9, 0.35, 0.05) * (1.0 - vertexColour.a) * 0.6;
        colour = mix(colour, charred, clamp(BurnCoeff, 0.0, 1.0));
#endif
#ifdef _HIGHLIGHT_COLOR
        colour = mix(colour, HighlightColor.rgb, HighlightColor.a);
#endif
        float alpha = OpaFade;
#ifdef _USE_OPACITY
#ifdef _OPA_MAP
        alpha *= diffuse.a;
#endif
#ifdef _OPA_COEFF
        alpha *= OpaCoeff;
#endif
#endif
        return vec4(colour, alpha);
    }

    // The value the shadow map keeps for a fragment of a casting building.
    vec4 BuildingCastValue(float depth)
    {
#ifdef _ATI_SHADOW
        return vec4(depth + AtiShadowBias);
#else
        return vec4(depth);
#endif
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV0;
            out vec2 vUV1;
            out vec4 vColour;
            out vec3 vNormal;
            out vec3 vWorld;
            out vec4 vMap;
            void main()
            {
                vec4 position = vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * position;
                vUV0 = vh_TexCoord0.xy;
#ifdef _DIRT_MAP
                vUV1 = vh_TexCoord1.xy;
#else
                vUV1 = vh_TexCoord0.xy;
#endif
                vColour = vh_Color;
                vNormal = mat3(World) * (vh_Normal.xyz * 2.0 - 1.0);
                vWorld = (World * position).xyz;
                vMap = BuildingShadowMap(position);
            }
        }
        fragment
        {
            in vec2 vUV0;
            in vec2 vUV1;
            in vec4 vColour;
            in vec3 vNormal;
            in vec3 vWorld;
            in vec4 vMap;
            out vec4 colour;
            void main()
            {
#ifdef _B_SHADOW_CAST
                colour = BuildingCastValue(gl_FragCoord.z);
#else
                colour = BuildingShade(vUV0, vUV1, vColour, vNormal, vWorld, vMap, true);
#endif
            }
        }
    }
}

technique t1
{
    pass p0
    {
        vertex
        {
            out vec2 vUV0;
            out vec2 vUV1;
            out vec4 vColour;
            out vec3 vNormal;
            out vec3 vWorld;
            out vec4 vMap;
            void main()
            {
                vec4 position = vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * position;
                vUV0 = vh_TexCoord0.xy;
#ifdef _DIRT_MAP
                vUV1 = vh_TexCoord1.xy;
#else
                vUV1 = vh_TexCoord0.xy;
#endif
                vColour = vh_Color;
                vNormal = mat3(World) * (vh_Normal.xyz * 2.0 - 1.0);
                vWorld = (World * position).xyz;
                vMap = BuildingShadowMap(position);
            }
        }
        fragment
        {
            in vec2 vUV0;
            in vec2 vUV1;
            in vec4 vColour;
            in vec3 vNormal;
            in vec3 vWorld;
            in vec4 vMap;
            out vec4 colour;
            void main()
            {
#ifdef _B_SHADOW_CAST
                colour = BuildingCastValue(gl_FragCoord.z);
#else
                colour = BuildingShade(vUV0, vUV1, vColour, vNormal, vWorld, vMap, false);
#endif
            }
        }
    }
}
