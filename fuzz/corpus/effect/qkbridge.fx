// QKBridge.fx: the bridges, drawn in batches. Each copy of the mesh in the buffer carries its copy number in its
// blend indices; with _INSTANCING the copy takes its world matrix and its opacity from the arrays InstancingMatrix
// and InstancingValue, else the one instance of the call is element 0. t0 lights the bridge by the sun;
// tNVShadowReceive and tAtiShadowReceive also darken it in the sun's shadow map (the depth map, or the float
// distances); tNVShadowCast and tAtiShadowCast write the depth (plus the float path's bias) into the map.
// _SELFILLUM adds SelfTex weighted by SelfIllumCoeff; _SPECULAR adds the sun's highlight of MaterialSpecPower,
// masked by the diffuse alpha with _SPEC_MASK (the bridge is then opaque).
#include "Common.fxh"

parameter float4x4 InstancingMatrix[10];
parameter float4 InstancingValue[10];
parameter float4x4 ViewProj;
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float4 EyePos = 0 0 0 1;
parameter float4 g_SunDir = 0 0 1 1;
parameter float4 g_SunColor = 1 1 1 1;
parameter float4 g_SunAmbient = 0.3 0.3 0.3 1;
parameter float SelfIllumCoeff = 0;
parameter float MaterialSpecPower = 50;
parameter float4x4 TsmViewport;
parameter float4x4 Tsm;
parameter float4x4 g_ShadowMatrix;
parameter float4 ShadowCasterPos = 0 0 0 1.015;
parameter texture DiffTex;
parameter texture SelfTex;
parameter texture ShadowTex;

shared
{
    // The lit colour of the bridge at the world point; shadowed: 1 in the sun, darker in the map's shadow.
    vec4 BridgeShade(vec2 uv, vec3 normal, vec3 point, float opacity, float shadowed)
    {
        vec4 diffuse = texture(DiffTex, uv);
        vec3 n = normalize(normal);
        vec3 toSun = normalize(g_SunDir.xyz);
        float sun = max(dot(n, toSun), 0.0) * shadowed;
        vec3 colour = diffuse.rgb * (g_SunAmbient.rgb + g_SunColor.rgb * sun);
        float alpha = diffuse.a;
#ifdef _SPECULAR
        vec3 halfway = normalize(toSun + normalize(EyePos.xyz - point));
        float highlight = sun > 0.0 ? pow(max(dot(n, halfway), 0.0), MaterialSpecPower) * shadowed : 0.0;
#ifdef _SPEC_MASK
        highlight *= diffuse.a;
        alpha = 1.0;
#endif
        colour += g_SunColor.rgb * highlight;
#endif
#ifdef _SELFILLUM
        colour += texture(SelfTex, uv).rgb * SelfIllumCoeff;
#endif
        return vec4(colour, alpha * opacity);
    }

    // 1 in the sun, 0.5 in the shadow of the map: depth stored (NV) or distance stored (ATI) compared alike.
    float BridgeShadow(vec4 map, bool ati)
    {
        vec3 uvz = map.xyz / max(map.w, 0.00001);
        if (uvz.x < 0.0 || uvz.y < 0.0 || uvz.x > 1.0 || uvz.y > 1.0)
            return 1.0;
        float stored = texture(ShadowTex, uvz.xy).r;
        float bias = ati ? ShadowCasterPos.w - 1.0 : 0.002;
        return uvz.z > stored + bias ? 0.5 : 1.0;
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec3 vNormal;
            out float vOpacity;
            out vec4 vMap;
            out vec3 vWorld;
            void main()
            {
#ifdef _INSTANCING
                int copy = CommonBlendIndex(vh_BlendIndices);
#else
                int copy = 0;
#endif
                vec4 world = InstancingMatrix[copy] * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * world;
                vUV = vh_TexCoord0.xy;
                vNormal = mat3(InstancingMatrix[copy]) * vh_Normal.xyz;
                vOpacity = InstancingValue[copy].x;
                vMap = TsmViewport * (Tsm * world);
                vWorld = world.xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in float vOpacity;
            in vec4 vMap;
            in vec3 vWorld;
            out vec4 colour;
            void main()
            {
                colour = BridgeShade(vUV, vNormal, vWorld, vOpacity, 1.0);
            }
        }
    }
}

technique tNVShadowReceive
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec3 vNormal;
            out float vOpacity;
            out vec4 vMap;
            out vec3 vWorld;
            void main()
            {
#ifdef _INSTANCING
                int copy = CommonBlendIndex(vh_BlendIndices);
#else
                int copy = 0;
#endif
                vec4 world = InstancingMatrix[copy] * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * world;
                vUV = vh_TexCoord0.xy;
                vNormal = mat3(InstancingMatrix[copy]) * vh_Normal.xyz;
                vOpacity = InstancingValue[copy].x;
                vMap = TsmViewport * (Tsm * world);
                vWorld = world.xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in float vOpacity;
            in vec4 vMap;
            in vec3 vWorld;
            out vec4 colour;
            void main()
            {
                colour = BridgeShade(vUV, vNormal, vWorld, vOpacity, BridgeShadow(vMap, false));
            }
        }
    }
}

technique tAtiShadowReceive
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec3 vNormal;
            out float vOpacity;
            out vec4 vMap;
            out vec3 vWorld;
            void main()
            {
#ifdef _INSTANCING
                int copy = CommonBlendIndex(vh_BlendIndices);
#else
                int copy = 0;
#endif
                vec4 world = InstancingMatrix[copy] * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * world;
                vUV = vh_TexCoord0.xy;
                vNormal = mat3(InstancingMatrix[copy]) * vh_Normal.xyz;
                vOpacity = InstancingValue[copy].x;
                vMap = TsmViewport * (Tsm * world);
                vWorld = world.xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in float vOpacity;
            in vec4 vMap;
            in vec3 vWorld;
            out vec4 colour;
            void main()
            {
                colour = BridgeShade(vUV, vNormal, vWorld, vOpacity, BridgeShadow(vMap, true));
            }
        }
    }
}

technique tNVShadowCast
{
    pass p0
    {
        vertex
        {
            void main()
            {
#ifdef _INSTANCING
                int copy = CommonBlendIndex(vh_BlendIndices);
#else
                int copy = 0;
#endif
                vec4 world = InstancingMatrix[copy] * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * world;
            }
        }
        fragment
        {
            out vec4 colour;
            void main()
            {
                colour = vec4(gl_FragCoord.z);
            }
        }
    }
}

technique tAtiShadowCast
{
    pass p0
    {
        vertex
        {
            void main()
            {
#ifdef _INSTANCING
                int copy = CommonBlendIndex(vh_BlendIndices);
#else
                int copy = 0;
#endif
                vec4 world = InstancingMatrix[copy] * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * world;
            }
        }
        fragment
        {
            out vec4 colour;
            void main()
            {
                colour = vec4(gl_FragCoord.z + ShadowCasterPos.w - 1.0);
            }
        }
    }
}
