// Common.fxh: what the effect shaders share: the frame's light array, the fog, byte colours and shadow compares.
// The effect shader fills the light array (at most eight lights) and the fog vectors by these names.
struct Light
{
    float4 PosObj;
    float4 Pos;
    float4 Color;
    float4 Attn;
}
parameter Light LightArray[8];
// How many of the eight entries the shader set this draw.
parameter float LightCount = 0;
// (start, 1 / (end - start), density, 1) of the scene fog and of the effects' fog.
parameter float4 FogParams = 10000 0.000025 0 1;
parameter float4 FogColor = 1 1 1 1;
shared
{
    // The sum of the lights' colours on a surface at a point of object space with its normal: each light's
    // colour by the cosine of its angle, faded linearly from its near distance (Attn.x) over its reach
    // (Attn.y is the reach's inverse; a light without attenuation fades nowhere).
    vec4 CommonLit(vec3 position, vec3 normal)
    {
        vec4 sum = vec4(0.0);
        vec3 n = normalize(normal);
        for (int i = 0; i < 8; ++i)
        {
            if (float(i) >= LightCount)
                break;
            vec3 toLight = LightArray[i].PosObj.xyz - position;
            float d = length(toLight);
            float fade = clamp(1.0 - (d - LightArray[i].Attn.x) * LightArray[i].Attn.y, 0.0, 1.0);
            sum += LightArray[i].Color * max(dot(n, toLight / max(d, 1e-6)), 0.0) * fade;
        }
        return sum;
    }

    // The fog's share of a colour at a distance in front of the eye (0: none, 1: only fog).
    float CommonFog(float distance)
    {
        return clamp((distance - FogParams.x) * FogParams.y, 0.0, 1.0);
    }

    vec4 CommonFogged(vec4 colour, float distance)
    {
        return vec4(mix(colour.rgb, FogColor.rgb, CommonFog(distance)), colour.a);
    }

    // A colour given in bytes (0 to 255 a channel: an unnormalised byte input, or a parameter written from a
    // packed colour's bytes) as the 0 to 1 that the stages compute with. D3DCOLOR inputs arrive so already.
    vec4 CommonByteColour(vec4 bytes)
    {
        return clamp(bytes / 255.0, 0.0, 1.0);
    }

    // 1 where a depth in the shadow map's coordinates lies before the stored depth (lit), else the shadow's
    // darkness; outside the map everything is lit.
    float CommonShadowCompare(vec3 mapPosition, float stored, float bias, float density)
    {
        if (mapPosition.x < 0.0 || mapPosition.x > 1.0 || mapPosition.y < 0.0 || mapPosition.y > 1.0 ||
            mapPosition.z >= 1.0)
            return 1.0;
        return mapPosition.z - bias > stored ? 1.0 - density : 1.0;
    }

    // The copy number a batched mesh carries in its blend indices: colour bytes, which arrive as 0 to 1.
    int CommonBlendIndex(vec4 indices)
    {
        return int(floor(indices.x * 255.0 + 0.5));
    }

    // The four bone numbers of a skinned vertex, from its colour bytes in the order they were written (a colour
    // input arrives with its first and third bytes swapped, as blue, green, red, alpha).
    ivec4 CommonBlendIndices(vec4 indices)
    {
        return ivec4(floor(indices.zyxw * 255.0 + 0.5));
    }
}
