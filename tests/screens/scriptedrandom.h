#pragma once

#include "platform/core/randomizer.h"

#include <QList>

// Random numbers from a script, and a count of the re-seeds.
class ScriptedRandom : public Randomizer
{
public:
    explicit ScriptedRandom(QList<double> values = {}) : m_values(std::move(values)) {}
    void randomize() override { ++reseeds; }
    double rnd() override { return m_values.isEmpty() ? 0.0 : m_values.takeFirst(); }
    void push(double v) { m_values << v; }
    int reseeds = 0;

private:
    QList<double> m_values;
};
