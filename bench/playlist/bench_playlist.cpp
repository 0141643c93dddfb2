// Loads playlist files of 1,000 and 32,767 entries into the hidden playlist
// editor and saves them back through its Save button, and prints the median
// times. The exit status is 1 when the larger list takes more than 40 times
// as long as the smaller one, to load or to save.

#include "platform/forms.h"
#include "playlist/frmfilelister.h"
#include "playlist/playlistfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Checked against large/small for load and for save. 32,767 entries is about 32.8 times 1,000, so
// a cost that grows linearly stays under 40.
constexpr double MaxRatio = 40.0;

// Milliseconds, each the median of the counted runs.
struct Times
{
    double load = 0;  // hidden load of the editor, reading the file
    double save = 0;  // the editor's Save, writing the file and settings
    double read = 0;  // the reader alone
    double write = 0; // the writer alone
};

// Two CRLF header lines, the second holding the entry count, then one path per entry. For i = 250
// the folder is "Holiday 2", from 250 / 100.
QByteArray playlistBytes(int entries)
{
    QByteArray bytes("1000\r\n " + QByteArray::number(entries) + " \r\n");
    for (int i = 0; i < entries; ++i)
        bytes += "/home/user/Videos/Holiday " + QByteArray::number(i / 100) + "/clip "
            + QByteArray::number(i) + " - beach.mpg\r\n";
    return bytes;
}

// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// For an even count this takes the upper middle value. The list must not be empty; measure always
// passes at least one value.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs runs + 1 times. Each run rewrites the default playlist, because the previous Save overwrote
// it.
bool measure(int entries, int runs, Times *result)
{
    const QString path = PlaylistFile::defaultPath();
    const QByteArray bytes = playlistBytes(entries);
    const QString copy = QDir::tempPath() + QStringLiteral("/quorlix-bench-copy.ini");
    QList<double> load, save, read, write;

    // The first run warms caches and is not counted.
    for (int run = 0; run <= runs; ++run) {
        if (!writeFile(path, bytes))
            return false;

        QElapsedTimer timer;
        timer.start();
        // The timed load covers getting the hidden editor and reading its entry count.
        frmFileLister *editor = frmFileLister::get();
        const int count = editor->listCount();
        const double loadMs = msSince(timer);
        if (count != entries) {
            std::fprintf(stderr, "loaded %d entries, expected %d\n", count, entries);
            return false;
        }

        auto *saveButton = editor->findChild<QPushButton *>(QStringLiteral("Command1"));
        timer.restart();
        saveButton->click();
        const double saveMs = msSince(timer);
        // Runs pending deleteLater calls so the editor is really gone before isLoaded() is
        // checked, and the next get() builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmFileLister::isLoaded() || PlaylistFile::read(path).entries.size() != entries) {
            std::fprintf(stderr, "the save did not write the playlist back\n");
            return false;
        }

        // Reader and writer are timed alone on the file Save produced. The writer targets a copy
        // so the default playlist stays untouched.
        timer.restart();
        const PlaylistContents contents = PlaylistFile::read(path);
        const double readMs = msSince(timer);
        timer.restart();
        const bool written = PlaylistFile::write(copy, contents);
        const double writeMs = msSince(timer);
        if (!written)
            return false;

        // Run 0 only warms caches.
        if (run > 0) {
            load.append(loadMs);
            save.append(saveMs);
            read.append(readMs);
            write.append(writeMs);
        }
    }
    QFile::remove(copy);
    *result = {median(load), median(save), median(read), median(write)};
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication so standard data and config locations resolve inside the temporary
    // folder for the whole run.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());

    QApplication app(argc, argv);
    // Each Save unloads the editor and leaves no window open; quitting on that is turned off here.
    QApplication::setQuitOnLastWindowClosed(false);
    forms::quitWhenNoneLoaded(false);

    int runs = 9;
    const QStringList arguments = QApplication::arguments();
    // "--runs N" sets the count; 0 or a non-number gives 1, and a missing value keeps 9.
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < arguments.size())
        runs = std::max(1, arguments.at(runsAt + 1).toInt());

    Times small, large;
    // The larger list is measured only if the smaller one succeeded.
    if (!measure(1000, runs, &small) || !measure(PlaylistFile::MaxEntries, runs, &large)) {
        std::fprintf(stderr, "benchmark failed\n");
        return 2;
    }

    std::printf("playlist editor, median of %d runs (ms)\n", runs);
    std::printf("%-34s %10s %10s %8s\n", "", "1,000", "32,767", "ratio");
    auto row = [](const char *what, double a, double b) {
        std::printf("%-34s %10.2f %10.2f %8.1f\n", what, a, b, b / a);
    };
    row("hidden load (read into List1)", small.load, large.load);
    row("Save (file, settings, unload)", small.save, large.save);
    row("reader alone", small.read, large.read);
    row("writer alone", small.write, large.write);

    const double loadRatio = large.load / small.load;
    const double saveRatio = large.save / small.save;
    // Only load and save decide the status; the reader and writer rows are printed for comparison.
    const bool ok = loadRatio <= MaxRatio && saveRatio <= MaxRatio;
    std::printf("load and save within %.0f times: %s\n", MaxRatio, ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
