// Fuzz target of the shader assembler: the input is an assembly text, assembled on the null device; a text
// that assembles is set in its stage, given its constants and released, and its translation is checked for
// the stage's entry point.
#include "FuzzHarness.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

pfRenderDevice& GetDevice()
{
    static const pfNullMachine s_Machine = pfDefaultNullMachine();
    static std::unique_ptr<pfDirect3D> s_System = pfCreateNullDirect3D(s_Machine);
    static pfRenderDevice* s_Device = [] {
        pfD3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 4;
        parameters.BackBufferHeight = 4;
        parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        parameters.Windowed = true;
        pfRenderDevice* device = nullptr;
        s_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device);
        return device;
    }();
    return *s_Device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x10000)
        return 0;
    pfRenderDevice& device = GetDevice();
    const std::string text(reinterpret_cast<const char*>(data), size);
    pfRenderShader* shader = nullptr;
    std::string log;
    const bool made = device.CreateShaderFromText(text.c_str(), shader, log) == pfD3D_OK;
    FUZZ_REQUIRE(made == (shader != nullptr));
    FUZZ_REQUIRE(made || !log.empty());
    if (!made)
        return 0;
    FUZZ_REQUIRE(shader->GetSource().find("void main()") != std::string::npos);
    const bool pixel = shader->IsPixelShader();
    FUZZ_REQUIRE((pixel ? device.SetPixelShader(shader) : device.SetVertexShader(shader)) == pfD3D_OK);
    const float constants[8] = {0.5f, 0.25f, 1.0f, 0.0f, -1.0f, 2.0f, 0.75f, 1.0f};
    FUZZ_REQUIRE(device.SetShaderConstantF(pixel, 0, constants, 2) == pfD3D_OK);
    FUZZ_REQUIRE(device.SetShaderConstantF(pixel, 1000, constants, 1) != pfD3D_OK);
    device.ReleaseShader(shader);
    FUZZ_REQUIRE((pixel ? device.GetPixelShader() : device.GetVertexShader()) == nullptr);
    return 0;
}
