// SpeedTreeLowDetail.fx: the trees in billboard state, forty to a draw. Each tree is two or three crossed quads
// in object units (z up) whose vertices carry the tree's number in the batch in their blend indices; the quad
// is scaled by SizeArray[n] (width, depth, height) and moved to PosArray[n] (x, y, z). The position's w is the
// tree's fade: texels whose alpha is below it (or below the pass's reference 8) are dropped, so a tree fades
// in and out as the runtime's billboard alpha moves. The two low-detail texture sets (the previous and the
// current phase of the day) are blended by BlendFactor. t0 draws the scene, lit a little by the side of the
// quad that faces the eye; ATIShadow writes the depth plus AtiShadowBias into the float shadow map, NVShadow
// the depth into the depth map, both through the shadow camera's WorldViewProj.

parameter float4x4 WorldViewProj;
parameter float4x4 Tsm;
parameter float4 PosArray[40];
parameter float4 SizeArray[40];
parameter float4 EyePos = 0 0 0 1;
parameter float4 EyeDir = 0 1 0 0;
parameter float BlendFactor = 0;
parameter float AtiShadowBias = 0;
parameter texture LowDetailTex0;
parameter texture LowDetailTex1;

shared
{
    int TreeIndex(vec4 indices)
    {
        return clamp(int(floor(indices.x * 255.0 + 0.5)), 0, 39);
    }
    // The corner of the tree's quad in the world.
    vec4 TreeCorner(vec4 position, int tree)
    {
        return vec4(PosArray[tree].xyz + position.xyz * SizeArray[tree].xyz, 1.0);
    }
    // The texel of the two sets blended.
    vec4 TreeTexel(vec2 uv)
    {
        return mix(texture(LowDetailTex0, uv), texture(LowDetailTex1, uv), BlendFactor);
    }
    // Whether a texel is fainter than the tree's fade or the pass's reference: the fragment is dropped.
    bool TreeFaded(vec4 texel, float fade)
    {
        return texel.a < max(fade, 8.0 / 255.0);
    }
}

technique t0
{
    pass p0
    {
        CullMode = None;
        vertex
        {
            out vec2 vUV;
            out float vFade;
            out float vShade;
            void main()
            {
                int tree = TreeIndex(vh_BlendIndices);
                vec4 world = TreeCorner(vh_Position, tree);
                gl_Position = WorldViewProj * world;
                vUV = vh_TexCoord0.xy;
                vFade = PosArray[tree].w;
                // The quad seen edge-on is a little darker than the one seen from the front.
                vShade = 0.8 + 0.2 * abs(dot(normalize(vh_Normal.xyz), normalize(EyeDir.xyz)));
            }
        }
        fragment
        {
            in vec2 vUV;
            in float vFade;
            in float vShade;
            out vec4 colour;
            void main()
            {
                vec4 texel = TreeTexel(vUV);
                if (TreeFaded(texel, vFade))
                    discard;
                colour = vec4(texel.rgb * vShade, texel.a);
            }
        }
    }
}

technique ATIShadow
{
    pass p0
    {
        CullMode = None;
        vertex
        {
            out vec2 vUV;
            out float vFade;
            void main()
            {
                int tree = TreeIndex(vh_BlendIndices);
                gl_Position = WorldViewProj * TreeCorner(vh_Position, tree);
                vUV = vh_TexCoord0.xy;
                vFade = PosArray[tree].w;
            }
        }
        fragment
        {
            in vec2 vUV;
            in float vFade;
            out vec4 colour;
            void main()
            {
                if (TreeFaded(TreeTexel(vUV), vFade))
                    discard;
                colour = vec4(gl_FragCoord.z + AtiShadowBias);
            }
        }
    }
}

technique NVShadow
{
    pass p0
    {
        CullMode = None;
        vertex
        {
            out vec2 vUV;
            out float vFade;
            void main()
            {
                int tree = TreeIndex(vh_BlendIndices);
                gl_Position = WorldViewProj * TreeCorner(vh_Position, tree);
                vUV = vh_TexCoord0.xy;
                vFade = PosArray[tree].w;
            }
        }
        fragment
        {
            in vec2 vUV;
            in float vFade;
            out vec4 colour;
            void main()
            {
                if (TreeFaded(TreeTexel(vUV), vFade))
                    discard;
                colour = vec4(gl_FragCoord.z);
            }
        }
    }
}
