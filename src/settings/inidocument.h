#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The text of one settings file, kept line by line as it was written: a
// change rewrites only the line of its key (or adds one), so comments, blank
// lines, order, unknown keys and other sections stay as a person left them.
//
//   [section]            a section; a later block of the same name continues it
//   key=value            blanks around the key and the value do not count
//   ; text   # text      comment lines
// Names match exactly, letter case included. Any other line is kept and
// ignored; the keys around it still count. One line holds one value.
//
// Reading a value (the text after the first "=", blanks and tabs at both ends
// dropped):
// - "..." with nothing after the closing quote, and inside only the escapes
//   the writer makes (\\ \" \0 \a \b \f \n \r \t \v \x<hex>) and no other
//   quote: the quotes go and the escapes are resolved. This is how values with
//   blanks at an end, ";", "," or "=" are written.
// - No ";", ",", "=" and every backslash one of those escapes, no bare quote:
//   the escapes are resolved (how values with a backslash, a quote or a
//   control character are written when they need no quotes). Files written
//   earlier come first: a hand-typed "c:\new" reads with a newline.
// - Anything else is the value exactly as typed, to the end of the line:
//   "Tom; Jerry.mpg", "a,b.mpg", "my\ video.mp4", "c:\". There are no
//   comments after a value.
// - A leading "@@" stands for "@" (the writer doubles a leading "@").
// The writer makes exactly the form the earlier QSettings-based store made,
// so files stay readable both ways, and every value reads back unchanged.
class IniDocument
{
public:
    explicit IniDocument(const QByteArray &bytes = {});

    // The value of `key` in `section`; the last line of a key counts.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the value in its line, or adds the key at the end of its
    // section, or adds the section at the end. False when the key already
    // held that value: the text is then left as it was.
    bool setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;

    static QString decodeValue(QByteArrayView text);
    static QByteArray encodeValue(const QString &value);
    // Section and key names: %XX and %UXXXX escapes, "\" for "/".
    static QString decodeName(QByteArrayView text);
    static QByteArray encodeName(const QString &name);

private:
    struct Entry
    {
        qsizetype line = 0;
        qsizetype valueStart = 0; // where the value starts in the line
        QString value;
    };

    void parse();
    QByteArray lineEnd() const;

    QList<QByteArray> m_lines; // without "\n"; a "\r" before it stays in the line
    bool m_finalNewline = true;
    QHash<QString, QHash<QString, Entry>> m_entries;
    QHash<QString, qsizetype> m_sectionLastLine; // last non-blank, non-comment line of a section
};
