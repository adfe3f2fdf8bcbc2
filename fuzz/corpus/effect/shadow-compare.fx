parameter float4x4 ShadowWorldViewProj;
parameter shadowtexture ShadowTex;
technique t { pass p {
    vertex { out vec4 vShadow; void main() { gl_Position = vh_Position; vShadow = ShadowWorldViewProj * vh_Position; } }
    fragment { in vec4 vShadow; out vec4 c; void main() {
        c = vec4(texture(ShadowTex, vec3(vShadow.xy, vShadow.z - 0.002))); } } } }
