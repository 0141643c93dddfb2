#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system holds them: bytes, mostly UTF-8. Qt's own
// conversion turns every byte that is not part of UTF-8 into U+FFFD, so a
// name such as "caf\xe9.mpg" (written under a Latin-1 locale) could no
// longer be opened. These keep each such byte as the code point U+DC80 +
// (byte - 0x80), a lone surrogate that no UTF-8 text produces, so a name
// read as text and written back gives the same bytes.

// The text for a file name's bytes. Valid UTF-8 reads as QString::fromUtf8
// would read it, except that a byte order mark is kept as U+FEFF.
QString decodeFileName(const QByteArray &bytes);

// The bytes for a name made by decodeFileName (or any text: without kept
// bytes in it, its UTF-8).
QByteArray encodeFileName(const QString &name);
