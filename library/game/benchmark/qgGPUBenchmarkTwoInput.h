// qgGPUBenchmarkTwoInput: the benchmark's two-input post effect, a full-viewport pass reading two targets.
#pragma once

#include "fxHLSL.h"
#include "qkBoost.h"

#include <cstdint>

class fxRenderTarget;
class qgVBDx;

// Draws one quad over the current viewport whose pixels multiply the two inputs' texels ("InputA", "InputB" of
// "Data/Shader/BenchmarkTwoInput.fx"): the pixel shader 1.1 test times it. Without the effect file it draws
// nothing and IsLoaded answers false.
class qgGPUBenchmarkTwoInput : public fxHLSL
{
public:
    static constexpr const char* SHADER_FILE = "Data/Shader/BenchmarkTwoInput.fx";

    explicit qgGPUBenchmarkTwoInput(const char* path = nullptr);
    ~qgGPUBenchmarkTwoInput() override;

    // The pass's states, the quad, the two inputs, then the draw.
    void RenderPass(uint32_t pass) override;

    boost::shared_ptr<fxRenderTarget> m_Inputs[2];

private:
    void FillVertexBuffer();

    boost::shared_ptr<qgVBDx> m_Buffer;
};
