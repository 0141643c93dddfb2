#pragma once

#include <QByteArray>
#include <QString>

// Checks a user's own login password through PAM. The password is handed
// over once and wiped; nothing of it is logged or kept.
namespace pamcheck {

// The PAM service the program installs for its password check.
inline const char *const ServiceName = "quorlix-videoscr";

enum class Result {
    Accepted,
    Refused,     // wrong password (PAM already waited its delay)
    Unavailable, // PAM could not run the check
};

// The name of the user running the program.
QString currentUserName();

// Blocking (PAM may wait seconds after a wrong password): call it off the
// user-interface thread. `password` is wiped before the call returns.
Result verify(const QString &user, QByteArray &password, const char *service = ServiceName);

// Overwrites the bytes so that the text does not stay in memory.
void wipe(QByteArray &secret);

} // namespace pamcheck
