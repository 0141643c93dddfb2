/*
 * Records each request for the chooser window into a process-wide list. A record holds the
 * window's name, the owner, and whether the owner was visible at that moment. An optional hook set
 * with setDuring runs inside each request, after the request has been recorded.
 */
#include "windowdoubles.h"

#include "config/childdialogs.h"

#include <algorithm>

namespace doubles {

namespace {
std::function<void(const Call &)> g_during;

void record(const QString &window, QWidget *owner)
{
    // A null owner is recorded as not shown.
    const Call call{window, owner, owner && owner->isVisible()};
    calls().push_back(call);
    // The hook runs after push_back, so it already sees this call in calls().
    if (g_during)
        g_during(call);
}
} // namespace

std::vector<Call> &calls()
{
    // Created on first use and kept for the whole process, so records collect across calls.
    static std::vector<Call> recorded;
    return recorded;
}

int count(const QString &window)
{
    return int(std::count_if(calls().begin(), calls().end(), [&](const Call &c) { return c.window == window; }));
}

void setDuring(std::function<void(const Call &)> during)
{
    g_during = std::move(during);
}

} // namespace doubles

// The program's showChooseOrSearch is satisfied here by recording a "chooser" request with its
// owner, without opening any window.
void showChooseOrSearch(QWidget *owner)
{
    doubles::record(QStringLiteral("chooser"), owner);
}
