#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <source_location>

namespace testkit {

// Thrown after the failure is recorded, so that the test goes no further
// with a control it does not have.
struct MissingControl : std::exception
{
    const char *what() const noexcept override { return "a control the test needs is missing"; }
};

namespace detail {
[[noreturn]] void controlNotFound(const QObject *form, const QString &name, const char *wanted,
                                  const QList<QObject *> &named, qsizetype matching, const std::source_location &where);
} // namespace detail

// The one child of `form` named `name` that is a `T`. When there is none
// (or several), the test fails at the caller's line, naming the control, the
// class asked for and the classes found; then MissingControl stops the test
// program (Qt Test 6.4 cannot stop a single test function from here).
template<class T>
T *control(const QObject *form, const QString &name, std::source_location where = std::source_location::current())
{
    const QList<QObject *> named = form ? form->findChildren<QObject *>(name) : QList<QObject *>{};
    T *found = nullptr;
    qsizetype matching = 0;
    for (QObject *object : named) {
        if (auto *typed = qobject_cast<T *>(object)) {
            found = found ? found : typed;
            ++matching;
        }
    }
    if (matching != 1)
        detail::controlNotFound(form, name, T::staticMetaObject.className(), named, matching, where);
    return found;
}

} // namespace testkit
