// qmMathTestSupport: random inputs and glm conversions shared by the math tests.
#pragma once

#include "P3f.h"
#include "P4f.h"
#include "qmMatrix.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

// A seeded generator, so that a failing case repeats.
class qmTestRandom
{
public:
    explicit qmTestRandom(uint32_t seed = 12345) : m_Engine(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Engine); }
    P3f Vector(float range = 10.0f)
    {
        return P3f(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range));
    }
    P3f UnitVector()
    {
        for (;;)
        {
            const P3f v = Vector(1.0f);
            if (v.Length() > 0.1f)
                return v.Normalized();
        }
    }
    // A general matrix with entries in [-range, range].
    qmMatrix General(float range = 2.0f)
    {
        qmMatrix m;
        for (int i = 0; i < 16; ++i)
            m[i] = Uniform(-range, range);
        return m;
    }
    // A rotation, a scaling of 0.5 to 2 per axis and a translation: well conditioned, like the world's frames.
    qmMatrix Affine()
    {
        qmMatrix rotation;
        rotation.RotationAxis(UnitVector(), Uniform(-3.0f, 3.0f));
        qmMatrix scaling;
        scaling.SetScaling(P3f(Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f)));
        qmMatrix m;
        m.SetProduct(rotation, scaling);
        m.SetTranslation(Vector(50.0f));
        return m;
    }
    std::mt19937& Engine() { return m_Engine; }

private:
    std::mt19937 m_Engine;
};

// The same sixteen floats read by glm: glm's column-major storage of column-vector matrices is exactly the
// row-major storage of our row-vector matrices, so both describe the same transformation.
inline glm::mat4 qmToGlm(const qmMatrix& m)
{
    return glm::make_mat4(m.GetElements());
}

inline qmMatrix qmFromGlm(const glm::mat4& g)
{
    qmMatrix m;
    std::memcpy(m.GetElements(), glm::value_ptr(g), 64);
    return m;
}

// Element-wise comparison with a tolerance relative to the larger magnitude of the two matrices.
inline ::testing::AssertionResult qmMatricesNear(const qmMatrix& actual, const glm::mat4& expected, float tolerance)
{
    const float* e = glm::value_ptr(expected);
    float scale = 1.0f;
    for (int i = 0; i < 16; ++i)
        scale = std::fmax(scale, std::fmax(std::fabs(actual[i]), std::fabs(e[i])));
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - e[i]) <= tolerance * scale))
            return ::testing::AssertionFailure() << "element " << i << ": " << actual[i] << " vs " << e[i];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult qmVectorsNear(const P3f& actual, const P3f& expected, float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline glm::vec3 qmToGlm(const P3f& v)
{
    return glm::vec3(v.x, v.y, v.z);
}
inline P3f qmFromGlm(const glm::vec3& v)
{
    return P3f(v.x, v.y, v.z);
}
