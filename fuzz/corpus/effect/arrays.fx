// Structure arrays and float arrays, set by element.
struct Light { float4 Pos; float4 Color; float4 Attn; }
parameter Light LightArray[8];
parameter float4 Offsets[4];
parameter float4x4 WorldViewProj;
technique t0 { pass p0 {
    vertex { void main() { gl_Position = WorldViewProj * vh_Position + Offsets[3] + LightArray[7].Pos; } }
    fragment { out vec4 c; void main() { c = LightArray[0].Color * LightArray[0].Attn.x; } } } }
