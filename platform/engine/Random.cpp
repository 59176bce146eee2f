#include "platform/engine/Random.h"

#include <random>

namespace Engine
{

Random::Random()
{
    std::random_device device;
    Seed((uint64_t(device()) << 32) ^ device());
}

void Random::Seed(uint64_t seed)
{
    // PCG32: small, fast and well distributed; the stream is fixed so a seed is the whole state.
    m_state = 0;
    m_increment = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextUInt();
    m_state += seed;
    NextUInt();
}

uint32_t Random::NextUInt()
{
    uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    auto xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rotation = uint32_t(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value()
{
    // 2^24 + 1 outcomes so that both 0 and 1 can come out, each step exact in a float.
    uint64_t scaled = (uint64_t(NextUInt()) * 16777217ULL) >> 32;
    return float(scaled) / 16777216.0f;
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    auto span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

float Random::Range(float min, float max) { return min + Value() * (max - min); }

} // namespace Engine
