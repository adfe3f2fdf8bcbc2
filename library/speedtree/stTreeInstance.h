// stTreeInstance: one placed tree.
#pragma once

#include <cstdint>

// One placed tree of a loaded tree model. Its position and runtime tree object come with the environment;
// what the visible lists need is the number of its model.
class stTreeInstance
{
public:
    explicit stTreeInstance(uint32_t modelNumber) : m_ModelNumber(modelNumber) {}

    // The number the tree controller gave the model when it loaded it: the count of models loaded before it.
    uint32_t GetModelNumber() const { return m_ModelNumber; }

private:
    uint32_t m_ModelNumber;
};
