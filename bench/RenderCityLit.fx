// RenderCityLit.fx: the city frame benchmark's meshes lit by the frame's lights, which the effect shader hands over
// in object space through its light array: the vertex colour by an ambient floor plus each light's share, faded
// linearly from its near distance over its reach.
struct Light
{
    float4 PosObj;
    float4 Pos;
    float4 Color;
    float4 Attn;
}
parameter Light LightArray[8];
parameter float LightCount = 0;
parameter float4x4 WorldViewProj;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec4 vColour;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vec3 n = normalize(vh_Normal.xyz);
                vec4 sum = vec4(0.3, 0.3, 0.3, 1.0);
                for (int i = 0; i < 8; ++i)
                {
                    if (float(i) >= LightCount)
                        break;
                    vec3 toLight = LightArray[i].PosObj.xyz - vh_Position.xyz;
                    float d = length(toLight);
                    float fade = clamp(1.0 - (d - LightArray[i].Attn.x) * LightArray[i].Attn.y, 0.0, 1.0);
                    sum += LightArray[i].Color * max(dot(n, toLight / max(d, 1e-6)), 0.0) * fade;
                }
                vColour = vec4(vh_Color.rgb * sum.rgb, vh_Color.a);
            }
        }
        fragment
        {
            in vec4 vColour;
            out vec4 colour;
            void main() { colour = vColour; }
        }
    }
}
