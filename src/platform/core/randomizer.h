#pragma once

// The run time's random numbers: uniform draws in [0, 1), re-seeded from
// the clock on request. A new generator starts from a seed of its own run,
// so that places and picks made before any re-seed differ from run to run.
// Forms own one each; tests give a scripted one.
class Randomizer
{
public:
    Randomizer();
    virtual ~Randomizer();
    // Re-seeds the generator from the system clock.
    virtual void randomize();
    // The next uniform number in [0, 1).
    virtual double rnd();

private:
    unsigned long long m_state;
};
