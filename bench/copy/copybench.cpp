// Copies a 256 MiB file with the copy utilities' block copy (1024-byte
// blocks, the percentage after every block, into a new file that then takes
// the destination's name) and with cp, in turns, and prints the median
// times. A second block-copy run replaces an existing file, which adds the
// wait for the disk before the old file goes. The exit status is 1 when the
// block copy of a new file takes more than 3 times as long as cp.

#include "copy/blockcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr qint64 FileSize = 256LL * 1024 * 1024;
constexpr int Rounds = 5;
constexpr double MaxRatio = 3.0;

bool makeSource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator gen(2024);
    for (qint64 done = 0; done < FileSize; done += chunk.size()) {
        gen.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        if (f.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeCp(const QString &source, const QString &destination)
{
    QElapsedTimer t;
    t.start();
    const int status = QProcess::execute(QStringLiteral("cp"), {source, destination});
    const double ms = t.nsecsElapsed() / 1e6;
    return status == 0 ? ms : -1;
}

// cp, then the wait until the copy is on the disk (what replacing waits for).
double timeCpSynced(const QString &source, const QString &destination)
{
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("cp"), {source, destination}) != 0)
        return -1;
    if (QProcess::execute(QStringLiteral("sync"), {QStringLiteral("--data"), destination}) != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

double timeBlockCopy(const QString &source, const QString &destination)
{
    int lastPercent = 0;
    QElapsedTimer t;
    t.start();
    const copylogic::CopyOutcome o = copylogic::copyInBlocks(source, destination, [&](const copylogic::BlockDone &d) {
        lastPercent = d.percent;
        return true;
    });
    const double ms = t.nsecsElapsed() / 1e6;
    return o.copied() && lastPercent == 100 ? ms : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/var/tmp");
    QTemporaryDir dir(base + QStringLiteral("/bench-copy-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 2;
    }
    const QString source = dir.filePath(QStringLiteral("source.mpg"));
    if (!makeSource(source)) {
        std::fprintf(stderr, "cannot write the source file\n");
        return 2;
    }
    const QString byCp = dir.filePath(QStringLiteral("by-cp.mpg"));
    const QString byBlocks = dir.filePath(QStringLiteral("by-blocks.mpg"));
    // One copy first, so that every timed one finds the source in the page cache.
    timeCp(source, byCp);

    std::vector<double> cp, cpSynced, blocksNew, blocksReplace;
    for (int round = 0; round < Rounds; ++round) {
        QFile::remove(byCp);
        QFile::remove(byBlocks);
        ::sync();
        cp.push_back(timeCp(source, byCp));
        ::sync();
        blocksNew.push_back(timeBlockCopy(source, byBlocks));
        ::sync();
        blocksReplace.push_back(timeBlockCopy(source, byBlocks));
        QFile::remove(byCp);
        ::sync();
        cpSynced.push_back(timeCpSynced(source, byCp));
    }
    if (std::min({*std::min_element(cp.begin(), cp.end()), *std::min_element(cpSynced.begin(), cpSynced.end()),
                  *std::min_element(blocksNew.begin(), blocksNew.end()),
                  *std::min_element(blocksReplace.begin(), blocksReplace.end())}) < 0) {
        std::fprintf(stderr, "a copy failed\n");
        return 2;
    }
    const double ratio = median(blocksNew) / median(cp);
    std::printf("256 MiB file in %s, median of %d rounds\n", qPrintable(base), Rounds);
    std::printf("  cp                                  %8.1f ms\n", median(cp));
    std::printf("  block copy, new file                %8.1f ms  (%.2f x cp)\n", median(blocksNew), ratio);
    std::printf("  cp, then sync --data                %8.1f ms\n", median(cpSynced));
    std::printf("  block copy, replacing a file        %8.1f ms  (%.2f x cp with sync; waits for the disk)\n",
                median(blocksReplace), median(blocksReplace) / median(cpSynced));
    std::printf("goal: block copy of a new file at most %.0f x cp: %s\n", MaxRatio, ratio <= MaxRatio ? "met" : "NOT met");
    return ratio <= MaxRatio ? 0 : 1;
}
