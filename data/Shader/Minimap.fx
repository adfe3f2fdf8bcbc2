// Minimap.fx: the minimap's ground: the terrain texture (MinimapTex, coordinate set 0) with the entity layer
// (EntityTex, coordinate set 1) blended over it by its alpha. The vertices are screen quads: position in clip
// space, coordinates in the two sets.

parameter float4x4 WorldViewProj;
parameter texture MinimapTex;
parameter texture EntityTex;

shared
{
    vec4 MinimapColour(vec2 ground, vec2 entities)
    {
        vec4 terrain = texture(MinimapTex, ground);
        vec4 layer = texture(EntityTex, entities);
        return vec4(mix(terrain.rgb, layer.rgb, layer.a), terrain.a);
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vGround;
            out vec2 vEntities;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vGround = vh_TexCoord0.xy;
                vEntities = vh_TexCoord1.xy;
            }
        }
        fragment
        {
            in vec2 vGround;
            in vec2 vEntities;
            out vec4 colour;
            void main()
            {
                colour = MinimapColour(vGround, vEntities);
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
            out vec2 vGround;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vGround = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vGround;
            out vec4 colour;
            void main()
            {
                colour = texture(MinimapTex, vGround);
            }
        }
    }
}
