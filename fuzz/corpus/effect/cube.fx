// A sky drawn from a cube texture by the direction of its coordinates.
parameter cubetexture Sky;
parameter float4x4 WorldViewProj;
technique t0 { pass p0 {
    vertex { out vec3 direction; void main() { direction = vh_TexCoord0.xyz; gl_Position = WorldViewProj * vh_Position; } }
    fragment { in vec3 direction; out vec4 c; void main() { c = texture(Sky, direction); } } } }
