#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Copying one video file the way both copy utilities do: block by block,
// with the percentage after every block. Nothing here needs a window.
namespace copylogic {

// The size of one copy block, in bytes.
inline constexpr std::int64_t BlockSize = 1024;

// Run-time error numbers a copy can end with besides those every handler
// knows (70 permission denied, 75 path/file access error, 76 path not found).
inline constexpr int ErrBadFileName = 52;
inline constexpr int ErrDeviceIO = 57;
inline constexpr int ErrDiskFull = 61;

// The text after the last "/" of `path`; "" when it holds none.
QString ExtractName(const QString &path);

// `folder`, then "/" unless it already ends in one, then `name`.
QString joinPath(const QString &folder, const QString &name);

// The bar's value after a block: 100 minus the whole part of
// remaining * 100 / total. `total` must be above 0.
int progressPercent(std::int64_t remaining, std::int64_t total);

// True when `destination` exists and is the very file `source` is, by any
// name (a link, a second hard link, the same path written differently).
bool sameFile(const QString &source, const QString &destination);

// One block just written.
struct BlockDone
{
    std::int64_t blockBytes = 0;
    std::int64_t copied = 0;
    std::int64_t total = 0;
    int percent = 0;
};

enum class CopyStatus {
    Copied,    // the destination now holds the whole source
    SameFile,  // refused: the destination is the source itself
    Failed,    // opening, reading, writing or replacing failed
    Cancelled, // the caller stopped it
};

struct CopyOutcome
{
    CopyStatus status = CopyStatus::Failed;
    std::int64_t bytes = 0;  // bytes in the destination (only when Copied)
    int errorNumber = 0;     // the run-time error number of a failure
    QString detail;          // the system's words for the failure

    bool copied() const { return status == CopyStatus::Copied; }
};

// Called after every block; returning false stops the copy.
using BlockCallback = std::function<bool(const BlockDone &)>;

// Copies `source` to `destination` in blocks of BlockSize bytes, calling
// `afterBlock` after each. The copy goes into a new file in the destination's
// folder that takes the destination's name only once it is complete, so a
// copy that fails or is stopped leaves no file of that name behind and an
// existing file is replaced only by a whole copy. An empty source gives an
// empty destination and no block. A destination that is the source itself
// is refused before anything is opened for writing.
CopyOutcome copyInBlocks(const QString &source, const QString &destination,
                         const BlockCallback &afterBlock = {});

} // namespace copylogic
