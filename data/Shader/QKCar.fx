// QKCar.fx: the cars. One car a call takes World; with _INSTANCING each copy of the mesh in the buffer carries its
// copy number in its blend indices and takes its world matrix from InstancingMatrix. The car is lit by the sun
// and darkened by the terrain light map under it (LightmapTex over the world ground plane scaled by
// UVTerrainScale, weighted by LightMapFactor), and faded by OpaCoef. _SPEC_MAP adds the sun's highlight masked by
// the diffuse alpha and the reflection ReflTex by the same mask; _SELF_MAP adds SelfTex weighted by
// SelfIllumCoeff; _ADD_BLEND makes the colour the additive part's own (its alpha only fades it).
#include "Common.fxh"

parameter float4x4 InstancingMatrix[10];
parameter float4 InstancingValue[10];
parameter float4x4 View;
parameter float4x4 ViewProj;
parameter float4x4 World;
parameter float4 SunDir = 0 0 1 1;
parameter float4 SunColor = 1 1 1 1;
parameter float4 SunAmbient = 0.3 0.3 0.3 1;
parameter float4 UVTerrainScale = 1 1 0 1;
parameter float LightMapFactor = 0;
parameter float OpaCoef = 1;
parameter float4 SelfIllumCoeff = 0 0 0 0;
parameter texture DiffTex;
parameter texture ReflTex;
parameter texture SelfTex;
parameter texture LightmapTex;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec3 vNormal;
            out vec3 vWorld;
            out vec3 vEye;
            void main()
            {
#ifdef _INSTANCING
                mat4 world = InstancingMatrix[CommonBlendIndex(vh_BlendIndices)];
#else
                mat4 world = World;
#endif
                vec4 point = world * vec4(vh_Position.xyz, 1.0);
                gl_Position = ViewProj * point;
                vUV = vh_TexCoord0.xy;
                vNormal = mat3(world) * vh_Normal.xyz;
                vWorld = point.xyz;
                vEye = (View * point).xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in vec3 vWorld;
            in vec3 vEye;
            out vec4 colour;
            void main()
            {
                vec4 diffuse = texture(DiffTex, vUV);
                vec3 n = normalize(vNormal);
                vec3 toSun = normalize(SunDir.xyz);
                float sun = max(dot(n, toSun), 0.0);
                vec3 ground = texture(LightmapTex, vWorld.xy * UVTerrainScale.xy).rgb;
                vec3 shade = mix(vec3(1.0), ground, clamp(LightMapFactor, 0.0, 1.0));
                vec3 lit = diffuse.rgb * (SunAmbient.rgb + SunColor.rgb * sun) * shade;
                float alpha = OpaCoef;
#ifdef _SPEC_MAP
                vec3 toEye = normalize(-vEye);
                vec3 halfway = normalize(toSun + toEye);
                float highlight = sun > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) : 0.0;
                vec3 reflected = texture(ReflTex, reflect(-toEye, n).xy * 0.5 + 0.5).rgb;
                lit += (SunColor.rgb * highlight + reflected * 0.25) * diffuse.a * shade;
#else
                alpha *= diffuse.a;
#endif
#ifdef _SELF_MAP
                lit += texture(SelfTex, vUV).rgb * SelfIllumCoeff.rgb;
#endif
#ifdef _ADD_BLEND
                lit *= alpha;
#endif
                colour = vec4(lit, alpha);
            }
        }
    }
}
