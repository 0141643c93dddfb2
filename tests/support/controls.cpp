/*
 * Reports a failed control lookup: the message tells apart several matches, no child of that name,
 * and children of the wrong class. It records the failure as a test failure at the caller's place,
 * then throws MissingControl.
 */
#include "support/controls.h"

#include <QStringList>
#include <QTest>

namespace testkit::detail {

void controlNotFound(const QObject *form, const QString &name, const char *wanted, const QList<QObject *> &named,
                     qsizetype matching, const std::source_location &where)
{
    const QString formName = form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("no form");
    QString message;
    // Several children of the wanted class, for example matching 2, means the name is ambiguous.
    if (matching > 1) {
        message = QStringLiteral("%1 has %2 controls named \"%3\" of class %4")
                      .arg(formName).arg(matching).arg(name, QString::fromLatin1(wanted));
    } else if (named.isEmpty()) {
        message = QStringLiteral("%1 has no control named \"%2\" (a %3 was wanted)")
                      .arg(formName, name, QString::fromLatin1(wanted));
    } else {
        // Children of that name exist, but none is of the wanted class, so their classes are
        // listed to show what was found.
        QStringList classes;
        for (const QObject *object : named)
            classes << QString::fromLatin1(object->metaObject()->className());
        message = QStringLiteral("%1's control \"%2\" is a %3, not a %4")
                      .arg(formName, name, classes.join(QStringLiteral(", ")), QString::fromLatin1(wanted));
    }
    // qFail records the failure against the caller's file and line from source_location, not this
    // file. The throw then keeps control() from going on with no control.
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
    throw MissingControl();
}

} // namespace testkit::detail
