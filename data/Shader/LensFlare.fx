// LensFlare.fx: the sun's lens flare. Pass 0 draws one element: the triangle whose uv square [0, 1]² is the
// element's quad, scaled by Scale about the element's place, its texture outside that square left out, added
// to the frame at the element's opacity. Passes 1 and 2 draw the occlusion disc around the sun without writing
// colour or depth: pass 1 at the near depth, where every pixel passes (the disc's whole size), pass 2 at the
// far depth, where only the pixels that nothing nearer covers pass (the sun's visible part).
parameter float4x4 WorldViewProj;
parameter float Scale = 1;
parameter float Alpha = 1;
parameter float Depth = 0;
parameter texture DiffTex;

technique t0
{
    pass p0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        ColorWriteEnable = 0xF;
        AddressU[0] = Clamp;
        AddressV[0] = Clamp;
        vertex
        {
            out vec2 vUV;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xy * Scale, 0.0, 1.0);
                gl_Position.z = Depth * gl_Position.w;
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                if (vUV.x > 1.0 || vUV.y > 1.0)
                    discard;
                vec4 texel = texture(DiffTex, vUV);
                colour = vec4(texel.rgb, texel.a * Alpha);
            }
        }
    }
    pass p1
    {
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        vertex
        {
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xy * Scale, 0.0, 1.0);
                gl_Position.z = Depth * gl_Position.w;
            }
        }
        fragment
        {
            out vec4 colour;
            void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }
        }
    }
    pass p2
    {
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
        ColorWriteEnable = 0;
        vertex
        {
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xy * Scale, 0.0, 1.0);
                gl_Position.z = Depth * gl_Position.w;
            }
        }
        fragment
        {
            out vec4 colour;
            void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }
        }
    }
}
