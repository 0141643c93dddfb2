/*
 * Copies one file through POSIX descriptors into a hidden temporary file beside the destination,
 * then renames it onto the destination's name. copyInBlocks opens and checks the source, refuses a
 * destination with the same device and inode, and creates the temporary with createBeside. It
 * moves data through a read buffer and a write buffer of 64 blocks each, reporting every block of
 * up to 1024 bytes to the callback. A scope guard unlinks the temporary on every early return; the
 * file is kept only after the final write, the flush when replacing, the close and the rename.
 * Errno values become the program's run-time error numbers through two tables, one for the source
 * and one for the destination.
 */
#include "copy/blockcopy.h"

#include "platform/core/filenamebytes.h"
#include "platform/core/runtimeerror.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace copylogic {

namespace {

// Reads and writes go through buffers of many blocks, as a file stream's
// would; the blocks themselves stay 1024 bytes.
constexpr std::int64_t StreamBuffer = 64 * BlockSize;

// Maps an errno from opening or reading the source; any errno not listed becomes the general
// path/file access error.
int sourceErrorNumber(int err)
{
    switch (err) {
    case ENOENT: return rt::ErrFileNotFound;
    case ENOTDIR: return rt::ErrPathNotFound;
    case EACCES:
    case EPERM: return rt::ErrPermissionDenied;
    case EIO: return ErrDeviceIO;
    default: return rt::ErrPathFileAccess;
    }
}

// The destination side adds a read-only file system and a busy executable as permission errors,
// and reports all three out-of-space errors as disk full.
int destinationErrorNumber(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return rt::ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR: return rt::ErrPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case EIO: return ErrDeviceIO;
    default: return rt::ErrPathFileAccess;
    }
}

// detail takes the system's message for err, which can differ from the errno that chose number, as
// with EISDIR below.
CopyOutcome failure(int number, int err)
{
    CopyOutcome o;
    o.status = CopyStatus::Failed;
    o.errorNumber = number;
    o.detail = QString::fromLocal8Bit(std::strerror(err));
    return o;
}

// Owns one descriptor and closes it when destroyed; it can only be moved, so no descriptor is
// closed twice.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false (errno set) when the close reported a failure.
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        // A negative descriptor counts as success, so closing an already closed or moved-from Fd
        // reports no failure.
        return fd < 0 || ::close(fd) == 0;
    }
    void reset()
    {
        // reset ignores the result of close; it runs only when a path has already failed or the
        // descriptor was closed.
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
};

// Reads up to `want` bytes; fewer only at the end of the file. -1 on error.
std::int64_t readFully(int fd, char *buffer, std::int64_t want)
{
    std::int64_t got = 0;
    // read may return fewer bytes than asked, so the loop continues until want is reached or read
    // returns 0 at end of file.
    while (got < want) {
        const ssize_t n = ::read(fd, buffer + got, std::size_t(want - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

bool writeFully(int fd, const char *buffer, std::int64_t size)
{
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

// The new file beside the destination that becomes it once complete: a
// hidden name of its own, created so that no existing file is touched.
Fd createBeside(const QByteArray &destination, QByteArray *tempPath)
{
    // Example: "/v/a.mp4" gives folder "/v/" and name "a.mp4", so the temporary is
    // "/v/.a.mp4.copying-" followed by a base-36 random suffix; with no slash, the folder is empty
    // and the file goes in the working directory.
    const qsizetype slash = destination.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : destination.left(slash + 1);
    const QByteArray name = destination.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray suffix = QByteArray::number(QRandomGenerator::global()->generate(), 36);
        *tempPath = folder + '.' + name + ".copying-" + suffix;
        // O_EXCL makes the open fail on any existing name. EEXIST retries with a new suffix, while
        // any other error returns at once with errno set.
        Fd fd(::open(tempPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    // After 100 collisions errno still holds EEXIST, which the caller maps to the general access
    // error.
    return Fd();
}

} // namespace

QString ExtractName(const QString &path)
{
    // Scans from the end, so a path ending in "/" also gives "".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == u'/')
            return path.mid(i + 1);
    }
    return QString();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

int progressPercent(std::int64_t remaining, std::int64_t total)
{
    // Integer division drops the fraction of the remaining share, so the percentage rounds up; for
    // example, 500 of 1500 bytes left gives 100 - 33 = 67.
    return 100 - int(remaining * 100 / total);
}

bool sameFile(const QString &source, const QString &destination)
{
    struct stat a {};
    struct stat b {};
    if (::stat(encodeFileName(source).constData(), &a) != 0)
        return false;
    if (::stat(encodeFileName(destination).constData(), &b) != 0)
        return false;
    // Both paths must exist to match, so a missing destination is never the same file.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

CopyOutcome copyInBlocks(const QString &source, const QString &destination, const BlockCallback &afterBlock)
{
    const QByteArray sourcePath = encodeFileName(source);
    const QByteArray destinationPath = encodeFileName(destination);

    // The source is opened first, so its errors are reported ahead of any destination problem.
    Fd in(::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return failure(sourceErrorNumber(errno), errno);
    struct stat sourceStat {};
    if (::fstat(in.get(), &sourceStat) != 0)
        return failure(sourceErrorNumber(errno), errno);
    // A directory can be opened read-only, so it is caught here after fstat; EISDIR only supplies
    // the message.
    if (S_ISDIR(sourceStat.st_mode))
        return failure(rt::ErrPathFileAccess, EISDIR);

    struct stat existing {};
    const bool replacing = ::stat(destinationPath.constData(), &existing) == 0;
    // This refusal comes before the temporary exists, so there is nothing to remove.
    if (replacing && existing.st_dev == sourceStat.st_dev && existing.st_ino == sourceStat.st_ino) {
        CopyOutcome refused;
        refused.status = CopyStatus::SameFile;
        return refused;
    }

    QByteArray tempPath;
    Fd out = createBeside(destinationPath, &tempPath);
    if (!out.valid())
        return failure(destinationErrorNumber(errno), errno);
    // From here on, every way out that is not a finished copy removes the new file.
    bool keep = false;
    // The guard holds references, so it sees keep set to true after the rename when it runs at
    // scope exit.
    struct Remover
    {
        const QByteArray &path;
        const bool &keep;
        ~Remover()
        {
            if (!keep)
                ::unlink(path.constData());
        }
    } remover{tempPath, keep};

    // A replaced file keeps its permissions, as it would if written in place.
    if (replacing && S_ISREG(existing.st_mode))
        ::fchmod(out.get(), existing.st_mode & 07777);

    // total is fixed by the first fstat: a source that grows is copied only up to this size, and
    // one that shrinks fails below.
    const std::int64_t total = sourceStat.st_size;
    std::vector<char> inBuffer(StreamBuffer);
    std::vector<char> outBuffer(StreamBuffer);
    std::int64_t inFill = 0;
    std::int64_t inPos = 0;
    std::int64_t outFill = 0;
    std::int64_t copied = 0;

    while (copied < total) {
        // Example: a 2500-byte source gives blocks of 1024, 1024 and 452, with percentages of 41,
        // 82 and 100.
        const std::int64_t block = std::min(BlockSize, total - copied);
        if (inPos + block > inFill) {
            // Keep what is left of the buffer and read on behind it.
            std::memmove(inBuffer.data(), inBuffer.data() + inPos, std::size_t(inFill - inPos));
            inFill -= inPos;
            inPos = 0;
            // want never reaches past total, so no read asks for bytes beyond the size fstat
            // found.
            const std::int64_t want = std::min(StreamBuffer, total - copied) - inFill;
            const std::int64_t got = readFully(in.get(), inBuffer.data() + inFill, want);
            if (got < 0)
                return failure(sourceErrorNumber(errno), errno);
            inFill += got;
            // Fewer bytes than one block after a refill means end of file came before total bytes
            // had been read.
            if (inFill < block) {
                CopyOutcome shorter = failure(ErrDeviceIO, EIO);
                shorter.detail = QStringLiteral("The source file became shorter during the copy.");
                return shorter;
            }
        }
        // A full write buffer holds exactly 64 blocks, so whole blocks are written 65536 bytes at
        // a time.
        if (outFill + block > StreamBuffer) {
            if (!writeFully(out.get(), outBuffer.data(), outFill))
                return failure(destinationErrorNumber(errno), errno);
            outFill = 0;
        }
        std::memcpy(outBuffer.data() + outFill, inBuffer.data() + inPos, std::size_t(block));
        outFill += block;
        inPos += block;
        copied += block;

        // The callback runs once the block is in the write buffer, before it reaches the disk; a
        // false return gives Cancelled, and the guard removes the temporary.
        if (afterBlock) {
            const BlockDone done{block, copied, total, progressPercent(total - copied, total)};
            if (!afterBlock(done)) {
                CopyOutcome stopped;
                stopped.status = CopyStatus::Cancelled;
                return stopped;
            }
        }
    }
    // Writes the last partial buffer; an empty source reaches this point with outFill at 0 and
    // writes nothing.
    if (!writeFully(out.get(), outBuffer.data(), outFill))
        return failure(destinationErrorNumber(errno), errno);
    // The old file goes only when the new one is safely on the disk.
    if (replacing && ::fdatasync(out.get()) != 0)
        return failure(destinationErrorNumber(errno), errno);
    // A failed close counts as a failed copy, so a temporary that may be incomplete never takes
    // the destination's name.
    if (!out.close())
        return failure(destinationErrorNumber(errno), errno);
    // The temporary sits in the destination's folder, so rename replaces any existing file in one
    // step, and readers see either the old file or the whole new one.
    if (::rename(tempPath.constData(), destinationPath.constData()) != 0)
        return failure(destinationErrorNumber(errno), errno);
    // Set only after the rename; the guard then leaves alone the temporary path, which no longer
    // names a file.
    keep = true;

    CopyOutcome done;
    done.status = CopyStatus::Copied;
    done.bytes = total;
    return done;
}

} // namespace copylogic
