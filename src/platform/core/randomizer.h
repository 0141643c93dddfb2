#pragma once

// The run time's random numbers: re-seeded from the clock, then uniform
// draws in [0, 1). Forms own one each; tests give a scripted one.
class Randomizer
{
public:
    virtual ~Randomizer();
    // Re-seeds the generator from the system clock.
    virtual void randomize();
    // The next uniform number in [0, 1).
    virtual double rnd();

private:
    unsigned long long m_state = 0x853c49e6748fea9bULL;
};
