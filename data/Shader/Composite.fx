// Composite.fx: the composite materials' effect: two neighbouring textures of the material's list blended by
// Coeff, lit by the frame's first light (its position in the object's space) over the ambient and the
// self-illumination, each given at a quarter so that the effect can brighten up to four times. The shadow
// techniques write the casters into the sun's map: tGF3ShadowMap on the depth-buffer path (the depth alone),
// tR9700ShadowMap on the float-surface path (the depth as the colour).
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter texture DiffTex0;
parameter texture DiffTex1;
parameter float4 Coeff = 0 0 0 0;
parameter float4 Ambient = 0.25 0.25 0.25 0.25;
parameter float4 SelfIllum = 0 0 0 0;
parameter float4 LightPosObjSpace = 0 0 100000 1;
parameter float4 LightColor = 0 0 0 0;
parameter float4 EyePos = 0 0 0 1;
parameter float R9700ShadowMapBias = 1.015;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec3 vNormal;
            out vec3 vToLight;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vUV = vh_TexCoord0.xy;
                vNormal = vh_Normal.xyz;
                vToLight = LightPosObjSpace.xyz - vh_Position.xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in vec3 vToLight;
            out vec4 colour;
            void main()
            {
                vec4 texel = mix(texture(DiffTex0, vUV), texture(DiffTex1, vUV), Coeff.x);
                float n = dot(vNormal, vNormal) > 0.0 && dot(vToLight, vToLight) > 0.0
                              ? max(dot(normalize(vNormal), normalize(vToLight)), 0.0)
                              : 1.0;
                vec3 light = (Ambient.rgb + SelfIllum.rgb + LightColor.rgb * n) * 4.0;
                colour = vec4(texel.rgb * light, texel.a);
            }
        }
    }
}

technique tGF3ShadowMap
{
    pass p0
    {
        vertex
        {
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
            }
        }
        fragment
        {
            out vec4 colour;
            void main()
            {
                colour = vec4(1.0);
            }
        }
    }
}

technique tR9700ShadowMap
{
    pass p0
    {
        vertex
        {
            out float vDepth;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vDepth = gl_Position.z / max(gl_Position.w, 0.000001);
            }
        }
        fragment
        {
            in float vDepth;
            out vec4 colour;
            void main()
            {
                colour = vec4(vDepth);
            }
        }
    }
}
