// Walks a generated tree of 10,000 folders and 100,000 files (one in twenty
// a video name) with the search window's Start Search, beside find -xdev with
// the same patterns over the same tree, and prints both times, whether they
// found the same files, and how soon the window answered clicks during the
// walk. The exit status is 1 when the window takes more than 1.5 times as long
// as find, finds another set of files, or answers a click later than 100 ms.
//
//   bench_search [--keep] [folder]    the tree goes in a new folder under
//                                     /tmp, or in `folder`, which must not
//                                     exist yet; it is removed afterwards
//                                     unless --keep is given

#include "platform/dirlistbox.h"
#include "platform/forms.h"
#include "playlist/frmfilesearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Folders = 10000;
constexpr int FilesPerFolder = 10;
constexpr int VideoEvery = 20;
constexpr int Rounds = 3;
constexpr double MaxRatio = 1.5;
constexpr double MaxClickMs = 100;
constexpr int ClickEveryMs = 10;

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Folders breadth first, ten to a folder; every folder but the root holds
// ten files, every twentieth file a video under one of the extensions the
// window looks for, in either case.
bool makeTree(const QByteArray &root)
{
    static const char *const videos[] = {"mpg", "MPG", "avi", "wmv", "mpeg", "mpv", "mpe", "vid", "Avi", "WMV"};
    static const char *const others[] = {"txt", "jpg", "dat", "mpgx", "png", "mpg.txt"};
    QList<QByteArray> folders{root};
    for (qsizetype next = 0; folders.size() <= Folders; ++next) {
        for (int k = 0; k < 10 && folders.size() <= Folders; ++k) {
            const QByteArray folder = folders.at(next) + "/d" + QByteArray::number(k);
            if (::mkdir(folder.constData(), 0755) != 0)
                return false;
            folders.append(folder);
        }
    }
    int n = 0;
    for (qsizetype f = 1; f < folders.size(); ++f) {
        for (int k = 0; k < FilesPerFolder; ++k, ++n) {
            const char *extension = n % VideoEvery == 0 ? videos[(n / VideoEvery) % std::size(videos)]
                                                         : others[n % std::size(others)];
            const QByteArray file = folders.at(f) + "/f" + QByteArray::number(n) + '.' + extension;
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
    }
    return true;
}

int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

QStringList findVideos(const QString &root, double *ms)
{
    QStringList args{root, QStringLiteral("-xdev"), QStringLiteral("(")};
    for (const char *pattern : {"*.mpg", "*.mpv", "*.mpeg", "*.avi", "*.mpe", "*.vid", "*.wmv"}) {
        if (args.size() > 3)
            args.append(QStringLiteral("-o"));
        args << QStringLiteral("-iname") << QLatin1String(pattern);
    }
    args.append(QStringLiteral(")"));
    QProcess find;
    const auto start = Clock::now();
    find.start(QStringLiteral("find"), args);
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    *ms = msBetween(start, Clock::now());
    QStringList paths = QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    return paths;
}

// Clicks a control of the window every few milliseconds from outside the
// interface thread, the way input arrives, and records how long each click
// waited before the window took it.
class ClickProbe
{
public:
    explicit ClickProbe(QWidget *target) : m_target(target) {}

    void start()
    {
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ClickEveryMs));
                const Clock::time_point sent = Clock::now();
                QMetaObject::invokeMethod(
                    m_target,
                    [this, sent] {
                        m_waits.append(msBetween(sent, Clock::now()));
                        click(m_target);
                    },
                    Qt::QueuedConnection);
            }
        });
    }

    void stop()
    {
        m_running = false;
        m_thread.join();
        QCoreApplication::processEvents();
    }

    QList<double> waits() const { return m_waits; }

    static void click(QWidget *widget)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

private:
    QWidget *m_target;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    QList<double> m_waits;
};

struct WalkRun
{
    QStringList found;
    double ms = 0;
    QList<double> clickWaits;
};

QStringList foundEntries(QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

void startFrom(frmFileSearch &form, const QString &root)
{
    form.findChild<QPushButton *>(QStringLiteral("cmdReset"))->click();
    form.findChild<DirListBox *>(QStringLiteral("dirList"))->setPath(root);
}

WalkRun walkWithWindow(frmFileSearch &form, const QString &root)
{
    startFrom(form, root);
    ClickProbe probe(form.findChild<QGroupBox *>(QStringLiteral("Frame1")));
    probe.start();
    const auto start = Clock::now();
    // The walk runs inside the click, as it does for a user's click.
    form.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
    WalkRun run;
    run.ms = msBetween(start, Clock::now());
    probe.stop();
    run.found = foundEntries(form.findChild<QListWidget *>(QStringLiteral("lstFoundFiles")));
    run.clickWaits = probe.waits();
    return run;
}

// A click on Stop Search some way into a walk, and the time until the walk
// has ended.
double stopAnswer(frmFileSearch &form, const QString &root, int afterMs, int *foundWhenStopped)
{
    startFrom(form, root);
    auto *stopButton = form.findChild<QPushButton *>(QStringLiteral("cmdExit"));
    Clock::time_point sent;
    std::thread clicker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        sent = Clock::now();
        QMetaObject::invokeMethod(stopButton, [stopButton] { ClickProbe::click(stopButton); }, Qt::QueuedConnection);
    });
    form.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
    const Clock::time_point ended = Clock::now();
    clicker.join();
    *foundWhenStopped = form.findChild<QListWidget *>(QStringLiteral("lstFoundFiles"))->count();
    return msBetween(sent, ended);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size()))));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    forms::quitWhenNoneLoaded(false);

    bool keep = false;
    QByteArray root;
    for (const QString &arg : QCoreApplication::arguments().mid(1)) {
        if (arg == u"--keep")
            keep = true;
        else
            root = QFile::encodeName(arg);
    }
    if (root.isEmpty()) {
        root = "/tmp/quorlix-search-bench-XXXXXX";
        if (!::mkdtemp(root.data())) {
            std::perror("mkdtemp");
            return 2;
        }
    } else if (::mkdir(root.constData(), 0755) != 0) {
        std::perror(root.constData());
        return 2;
    }
    const QString rootText = QFile::decodeName(root);
    std::printf("tree: %s, %d folders, %d files, 1 in %d a video name\n", root.constData(), Folders,
                Folders * FilesPerFolder, VideoEvery);
    const auto made = Clock::now();
    if (!makeTree(root)) {
        std::perror("making the tree");
        return 2;
    }
    std::printf("made in %.0f ms\n", msBetween(made, Clock::now()));

    frmFileSearch form;
    form.show();

    // One untimed run of each, so that both read a warm cache.
    double ms = 0;
    findVideos(rootText, &ms);
    walkWithWindow(form, rootText);

    QList<double> findTimes;
    QList<double> walkTimes;
    QList<double> waits;
    QStringList byFind;
    QStringList byWalk;
    for (int round = 0; round < Rounds; ++round) {
        byFind = findVideos(rootText, &ms);
        findTimes.append(ms);
        const WalkRun run = walkWithWindow(form, rootText);
        walkTimes.append(run.ms);
        waits += run.clickWaits;
        byWalk = run.found;
    }
    int foundWhenStopped = 0;
    const double stopMs = stopAnswer(form, rootText, int(median(walkTimes) / 3), &foundWhenStopped);

    const std::set<QString> findSet(byFind.begin(), byFind.end());
    const std::set<QString> walkSet(byWalk.begin(), byWalk.end());
    const bool sameSet = findSet == walkSet && qsizetype(walkSet.size()) == byWalk.size();
    const double findMs = median(findTimes);
    const double walkMs = median(walkTimes);
    const double ratio = walkMs / findMs;
    const double worstWait = waits.isEmpty() ? 0 : *std::max_element(waits.begin(), waits.end());

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("find -xdev:        %8.1f ms (median of %d), %lld files\n", findMs, Rounds, qlonglong(byFind.size()));
    std::printf("search window:     %8.1f ms (median of %d), %lld files\n", walkMs, Rounds, qlonglong(byWalk.size()));
    std::printf("ratio:             %8.2f (goal at most %.1f)\n", ratio, MaxRatio);
    std::printf("same files:        %s\n", sameSet ? "yes" : "NO");
    std::printf("clicks during the walks: %lld, waited median %.2f ms, 99th %.2f ms, worst %.2f ms (goal at most %.0f)\n",
                qlonglong(waits.size()), median(waits.isEmpty() ? QList<double>{0} : waits), percentile(waits, 0.99),
                worstWait, MaxClickMs);
    std::printf("Stop Search clicked a third into a walk: the walk ended %.2f ms later, %d files listed\n", stopMs,
                foundWhenStopped);

    form.close();
    if (!keep)
        ::nftw(root.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    const bool ok = sameSet && ratio <= MaxRatio && worstWait <= MaxClickMs && stopMs <= MaxClickMs;
    return ok ? 0 : 1;
}
