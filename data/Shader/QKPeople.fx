// QKPeople.fx: the citizens. With _SKINNING each vertex is moved by up to four of the piece's bones, whose
// matrices (object space, at most 20 a piece) come in SkinMatrixArray, by the weights of its blend weights; the
// bone numbers arrive as colour bytes. Without it the mesh is drawn as it is. Lit by the sun and darkened by the
// terrain light map under it (LightmapTex over the world ground plane scaled by UVTerrainScale, weighted by
// LightMapFactor); faded by OpaCoef.
#include "Common.fxh"

parameter float4x4 SkinMatrixArray[20];
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float4 SunDir = 0 0 1 1;
parameter float4 SunColor = 1 1 1 1;
parameter float4 SunAmbient = 0.3 0.3 0.3 1;
parameter float4 UVTerrainScale = 1 1 0 1;
parameter float LightMapFactor = 0;
parameter float OpaCoef = 1;
parameter texture DiffTex;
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
            void main()
            {
                vec4 position = vec4(vh_Position.xyz, 1.0);
                vec3 normal = vh_Normal.xyz;
#ifdef _SKINNING
                ivec4 bones = CommonBlendIndices(vh_BlendIndices);
                vec4 skinned = vec4(0.0);
                vec3 turned = vec3(0.0);
                for (int k = 0; k < 4; ++k)
                {
                    // A bone outside the piece's palette (255) moves nothing.
                    if (bones[k] >= 20 || vh_BlendWeight[k] == 0.0)
                        continue;
                    mat4 bone = SkinMatrixArray[bones[k]];
                    skinned += vh_BlendWeight[k] * (bone * position);
                    turned += vh_BlendWeight[k] * (mat3(bone) * normal);
                }
                position = vec4(skinned.xyz, 1.0);
                normal = turned;
#endif
                gl_Position = WorldViewProj * position;
                vUV = vh_TexCoord0.xy;
                vNormal = mat3(World) * normal;
                vWorld = (World * position).xyz;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in vec3 vWorld;
            out vec4 colour;
            void main()
            {
                vec4 diffuse = texture(DiffTex, vUV);
                float sun = max(dot(normalize(vNormal), normalize(SunDir.xyz)), 0.0);
                vec3 ground = texture(LightmapTex, vWorld.xy * UVTerrainScale.xy).rgb;
                vec3 shade = mix(vec3(1.0), ground, clamp(LightMapFactor, 0.0, 1.0));
                vec3 lit = diffuse.rgb * (SunAmbient.rgb + SunColor.rgb * sun) * shade;
                colour = vec4(lit, diffuse.a * OpaCoef);
            }
        }
    }
}
