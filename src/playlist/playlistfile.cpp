#include "playlist/playlistfile.h"

#include "platform/core/conversions.h"
#include "platform/core/filenamebytes.h"
#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Reads lines ended by CR LF, CR alone or LF alone, block by block, so that
// a long line or a big file costs time in proportion to its size.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) {}

    // The next line without its end; false when the file has no more lines.
    bool next(QByteArray *line)
    {
        line->clear();
        bool any = false;
        for (;;) {
            if (m_pos >= m_buffer.size() && !fill())
                return any;
            any = true;
            const char *data = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            qsizetype end = m_pos;
            while (end < size && data[end] != '\r' && data[end] != '\n')
                ++end;
            line->append(data + m_pos, end - m_pos);
            if (end == size) {
                m_pos = size;
                continue;
            }
            const bool cr = data[end] == '\r';
            m_pos = end + 1;
            if (cr) {
                if (m_pos >= m_buffer.size() && !fill())
                    return true;
                if (m_buffer.at(m_pos) == '\n')
                    ++m_pos;
            }
            return true;
        }
    }

private:
    bool fill()
    {
        m_buffer = m_device.read(BlockSize);
        m_pos = 0;
        return !m_buffer.isEmpty();
    }

    static constexpr qint64 BlockSize = 64 * 1024;
    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

} // namespace

QString PlaylistFile::defaultPath()
{
    return userDataFolder() + u'/' + fileName();
}

std::int16_t PlaylistFile::countFromLine(const QString &line)
{
    std::int16_t n = 0;
    rt::ignoreErrors([&] { n = rt::cint(rt::val(line)); });
    return n;
}

QString PlaylistFile::trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

PlaylistContents PlaylistFile::read(QIODevice &device)
{
    PlaylistContents contents;
    LineReader lines(device);
    QByteArray line;
    if (!lines.next(&line))
        return contents;
    contents.header = decodeFileName(line);
    if (!lines.next(&line))
        return contents;
    const int n = countFromLine(decodeFileName(line));
    // A file with fewer entry lines than its count gives the entries it has.
    for (int i = 0; i < n && lines.next(&line); ++i)
        contents.entries.append(trimBlanks(decodeFileName(line)));
    return contents;
}

PlaylistContents PlaylistFile::read(const QString &path)
{
    // Only a regular file: a folder or a pipe in its place reads as no file.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file);
}

QByteArray PlaylistFile::serialize(const PlaylistContents &contents)
{
    static const QByteArray crlf("\r\n");
    QByteArray out;
    out += encodeFileName(contents.header);
    out += crlf;
    out += ' ' + QByteArray::number(contents.entries.size()) + ' ';
    out += crlf;
    for (const QString &entry : contents.entries) {
        out += encodeFileName(entry);
        out += crlf;
    }
    return out;
}

bool PlaylistFile::write(const QString &path, const PlaylistContents &contents, QString *errorText)
{
    QSaveFile file(path);
    auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = serialize(contents);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
