#include "common.fxh"
parameter float4 Tint = 1 1 1 1;
technique t0 { pass p0 { vertex { void main() { gl_Position = vh_Position; } } fragment { out vec4 c; void main() { c = Tint * Half(2.0); } } } }
