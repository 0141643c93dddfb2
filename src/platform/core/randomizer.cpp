#include "platform/core/randomizer.h"

#include <atomic>
#include <chrono>

#include <unistd.h>

namespace {

constexpr unsigned long long Golden = 0x9e3779b97f4a7c15ULL;

unsigned long long mix(unsigned long long z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

unsigned long long nowNanoseconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// The start time and the process tell runs apart, even two that start within
// one tick of a coarse clock; the count tells apart generators of one run.
unsigned long long seedOfThisRun()
{
    static const unsigned long long run = mix(nowNanoseconds()) ^ mix(Golden * static_cast<unsigned long long>(getpid()));
    static std::atomic<unsigned long long> made{0};
    return mix(run + Golden * ++made);
}

} // namespace

Randomizer::Randomizer()
    : m_state(seedOfThisRun())
{
}

Randomizer::~Randomizer() = default;

void Randomizer::randomize()
{
    m_state = nowNanoseconds() ^ Golden;
}

double Randomizer::rnd()
{
    // splitmix64: small, fast and well spread; 53 bits give a double in [0, 1).
    const unsigned long long z = mix(m_state += Golden);
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}
