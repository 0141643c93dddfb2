// How long calls on cVolume hold the calling (user-interface) thread, with
// the sound server answering and with it frozen. Not a test: prints figures.
#include "sound/cvolume.h"
#include "soundtestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Timings of one series, in milliseconds: the middle value after sorting, and the largest.
struct Figures
{
    double median = 0;
    double worst = 0;
};

// Calls call once per round with the round index and times each call alone; the pause comes after
// the reading, so it never counts. Every caller here passes at least 20 rounds.
Figures measure(int rounds, const std::function<void(int)> &call, int pauseMs = 0)
{
    std::vector<double> ms;
    ms.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        call(i);
        // Nanoseconds become fractional milliseconds: 1,500,000 ns gives 1.5.
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
    }
    std::sort(ms.begin(), ms.end());
    // With 200 rounds the median is element 100, the upper of the two middle values; worst is the
    // last element.
    return {ms[ms.size() / 2], ms.back()};
}

void report(const char *what, const Figures &f)
{
    std::printf("%-42s median %7.3f ms   worst %7.3f ms\n", what, f.median, f.worst);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    soundtest::PrivatePulse pulse;
    QString why;
    if (!pulse.start(&why)) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(why));
        // Exit 2 means no server was available, distinct from 1, which means queued requests were
        // left over.
        return 2;
    }
    QTemporaryDir config;
    soundtest::useForThisProcess(pulse, config.path());
    const int rounds = 200;

    // A new object each round, so its setup, first answer and destruction are all timed.
    report("create + VolumeMax (first answer)", measure(20, [](int) {
               cVolume v;
               v.VolumeMax();
           }));
    cVolume volume;
    // Waits for queued work before a series, so the series does not time the previous one's
    // backlog.
    volume.finishPending(std::chrono::seconds(10));
    report("VolumeLevel, server answering", measure(rounds, [&](int) { volume.VolumeLevel(); }));
    // Back to back, faster than the server carries writes out: after the
    // first wait runs out the calls return at once and the writes merge.
    report("setVolumeLevel back to back, answering", measure(rounds, [&](int i) { volume.setVolumeLevel(30000 + i); }));
    volume.finishPending(std::chrono::seconds(10));
    report("setVolumeLevel every 20 ms, answering", measure(50, [&](int i) { volume.setVolumeLevel(20000 + i); }, 20));
    volume.finishPending(std::chrono::seconds(10));
    report("VolumeMute, server answering", measure(rounds, [&](int) { volume.VolumeMute(); }));

    // No answers come from here on; the following series show how long calls hold the thread
    // without them.
    pulse.suspend();
    report("VolumeLevel, server frozen", measure(rounds, [&](int) { volume.VolumeLevel(); }));
    report("setVolumeLevel, server frozen", measure(rounds, [&](int i) { volume.setVolumeLevel(20000 + i); }));
    report("VolumeMute, server frozen", measure(rounds, [&](int) { volume.VolumeMute(); }));
    report("create + read + end, server frozen", measure(20, [](int) {
               cVolume v;
               v.VolumeLevel();
           }));
    pulse.resume();
    QElapsedTimer catchUp;
    catchUp.start();
    const bool done = volume.finishPending(std::chrono::seconds(30));
    // The three frozen series of 200 calls give 600; the exit status is 0 only if all of them were
    // carried out within 30 seconds.
    std::printf("after thawing: %d queued requests %s in %.1f ms\n", rounds * 3,
                done ? "carried out" : "NOT carried out", catchUp.nsecsElapsed() / 1e6);
    return done ? 0 : 1;
}
