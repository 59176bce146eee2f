#pragma once
// The engine's one random source. Deterministic for a given seed, so tests seed it.
#include <cstdint>

namespace Engine
{

class Random
{
public:
    Random();
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// The raw next 32 bits.
    uint32_t NextUInt();

private:
    uint64_t m_state { 0 };
    uint64_t m_increment { 0 };
};

} // namespace Engine
