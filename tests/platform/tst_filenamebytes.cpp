/*
 * Tests decodeFileName and encodeFileName, which turn a file name's bytes into text and back.
 * Valid UTF-8 is expected to decode as usual, while each byte outside a valid sequence becomes one
 * character, 0xDC00 plus the byte, so that encoding gives the exact bytes back. The data table
 * checks decoding and encoding together. A sweep checks that every single byte and many random
 * byte strings survive the round trip, and a real file whose name is not UTF-8 is reached through
 * it.
 */
#include "platform/core/filenamebytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A kept byte as the text holds it.
QChar kept(unsigned char byte)
{
    // For byte 0xe9 this gives U+DCE9. Valid UTF-8 never decodes to a lone low surrogate, which is
    // what lets these characters mark bytes that were not decoded.
    return QChar(char16_t(0xDC00 + byte));
}

} // namespace

class TestFileNameBytes : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void everyByteStringComesBack();
    void textWithoutKeptBytesIsItsUtf8_data();
    void textWithoutKeptBytesIsItsUtf8();
    void realFileWhoseNameIsNotUtf8();
};

void TestFileNameBytes::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("/v/a b.mpg") << QStringLiteral("/v/a b.mpg");
    QTest::newRow("UTF-8") << QByteArray("/vid\xc3\xa9os/\xe2\x82\xac.mpg") << QStringLiteral("/vid\u00e9os/\u20ac.mpg");
    QTest::newRow("four-byte UTF-8") << QByteArray("/\xf0\x9f\x8e\xac.mpg") << QString::fromUtf16(u"/\U0001F3AC.mpg");
    // A byte order mark at the start is decoded like any other character rather than dropped.
    QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfh") << QString(QChar(0xFEFF)) + u'h';
    QTest::newRow("Latin-1 e9") << QByteArray("/caf\xe9.mpg") << QStringLiteral("/caf") + kept(0xe9) + QStringLiteral(".mpg");
    // After a kept byte, decoding starts again at the next byte, so a valid sequence that follows
    // still decodes.
    QTest::newRow("e9 before UTF-8") << QByteArray("\xe9\xc3\xa9") << QString(kept(0xe9)) + QChar(0xe9);
    QTest::newRow("cut short at the end") << QByteArray("a\xc3") << QStringLiteral("a") + kept(0xc3);
    // An ASCII byte that interrupts a sequence ends it: the bytes before it are kept one by one
    // and the ASCII decodes normally.
    QTest::newRow("cut short by ASCII") << QByteArray("\xe2\x82x") << QString(kept(0xe2)) + kept(0x82) + u'x';
    // Forms that UTF-8 forbids, here and in the rows below, keep every one of their bytes instead
    // of being decoded.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString(kept(0xc0)) + kept(0xaf);
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << QString(kept(0xe0)) + kept(0x80) + kept(0xaf);
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QString(kept(0xed)) + kept(0xa0) + kept(0x80);
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                     << QString(kept(0xf4)) + kept(0x90) + kept(0x80) + kept(0x80);
    QTest::newRow("f5 and ff") << QByteArray("\xf5\xff") << QString(kept(0xf5)) + kept(0xff);
    QTest::newRow("lone continuation") << QByteArray("\x80") << QString(kept(0x80));
}

void TestFileNameBytes::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each row is checked in both directions.
    QCOMPARE(decodeFileName(bytes), text);
    QCOMPARE(encodeFileName(text), bytes);
}

void TestFileNameBytes::everyByteStringComesBack()
{
    // All 256 single bytes, each on its own.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        QCOMPARE(encodeFileName(decodeFileName(one)), one);
    }
    // A fixed seed makes any failure repeat on the next run.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 2000; ++i) {
        // bounded excludes its upper limit, so lengths run from 1 to 39.
        QByteArray bytes(int(random.bounded(1, 40)), Qt::Uninitialized);
        for (char &c : bytes) {
            // Mostly the bytes UTF-8 is made of, so that near-misses occur.
            const quint32 pick = random.bounded(4);
            // One pick in four gives printable ASCII from 0x20 to 0x7e; the rest give bytes from
            // 0x80 to 0xff.
            c = char(pick == 0 ? random.bounded(0x20, 0x7f) : random.bounded(0x80, 0x100));
        }
        QCOMPARE(encodeFileName(decodeFileName(bytes)), bytes);
    }
}

void TestFileNameBytes::textWithoutKeptBytesIsItsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("accents") << QStringLiteral("/home/u/Vid\u00e9os/\u00fc.mpg");
    // A character beyond the first plane whose second half looks like a kept byte.
    QTest::newRow("U+10080") << QString::fromUtf16(u"/\U00010080.mpg");
    QTest::newRow("replacement character") << QStringLiteral("/\ufffd.mpg");
}

void TestFileNameBytes::textWithoutKeptBytesIsItsUtf8()
{
    QFETCH(QString, text);
    // Text without kept bytes must encode exactly as toUtf8 and QFile::encodeName do, and must
    // decode back unchanged.
    QCOMPARE(encodeFileName(text), text.toUtf8());
    QCOMPARE(encodeFileName(text), QFile::encodeName(text));
    QCOMPARE(decodeFileName(text.toUtf8()), text);
}

void TestFileNameBytes::realFileWhoseNameIsNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name is built from bytes so that it never passes through a QString.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.mpg";
    // Creating the file with open, not QFile, writes the raw byte into the name.
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt's own removal of the folder cannot see this name.
    const auto remove = qScopeGuard([&] { ::unlink(name.constData()); });

    const QString text = decodeFileName(name);
    struct stat st {};
    // stat returns 0 only if the round-tripped bytes name the file that was created.
    QCOMPARE(::stat(encodeFileName(text).constData(), &st), 0);
    // Qt's own conversion loses the byte, and with it the file.
    QVERIFY(::stat(QFile::encodeName(QFile::decodeName(name)).constData(), &st) != 0);
}

QTEST_GUILESS_MAIN(TestFileNameBytes)
#include "tst_filenamebytes.moc"
