#include "platform/core/randomizer.h"

#include <chrono>

Randomizer::~Randomizer() = default;

void Randomizer::randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_state = static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())
        ^ 0x9e3779b97f4a7c15ULL;
}

double Randomizer::rnd()
{
    // splitmix64: small, fast and well spread; 53 bits give a double in [0, 1).
    unsigned long long z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}
