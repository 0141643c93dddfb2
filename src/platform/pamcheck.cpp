/*
 * Checks a password through PAM. verify() starts a transaction for the user and service, and
 * converse() answers PAM's hidden prompts with the caller's bytes. pam_authenticate's code is then
 * mapped to a Result, and the caller's password is wiped on every path.
 */
#include "platform/pamcheck.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace pamcheck {

namespace {

// Carries the password to converse() through PAM's data pointer; it points at the caller's array
// and owns nothing.
struct Conversation
{
    const QByteArray *password;
};

int converse(int count, const struct pam_message **messages, struct pam_response **responses, void *data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto *conv = static_cast<Conversation *>(data);
    // calloc zeroes every reply, so prompts that get no answer keep a null resp and PAM receives a
    // complete array.
    auto *replies = static_cast<pam_response *>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF) {
            // PAM frees what it is given, after wiping it.
            replies[i].resp = strndup(conv->password->constData(), size_t(conv->password->size()));
            if (!replies[i].resp) {
                // The answers already made hold copies of the password, so each one is zeroed and
                // freed before the array, and nothing is handed to PAM.
                for (int j = 0; j < i; ++j) {
                    if (replies[j].resp) {
                        explicit_bzero(replies[j].resp, std::strlen(replies[j].resp));
                        std::free(replies[j].resp);
                    }
                }
                std::free(replies);
                return PAM_BUF_ERR;
            }
        }
        // Echoed prompts and information texts get no answer.
    }
    *responses = replies;
    return PAM_SUCCESS;
}

} // namespace

QString currentUserName()
{
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

void wipe(QByteArray &secret)
{
    if (!secret.isEmpty())
        explicit_bzero(secret.data(), size_t(secret.size()));
    secret.clear();
}

Result verify(const QString &user, QByteArray &password, const char *service)
{
    Conversation conv{&password};
    const pam_conv pamConv{converse, &conv};
    pam_handle_t *handle = nullptr;
    const QByteArray userName = user.toLocal8Bit();
    int rc = pam_start(service, userName.constData(), &pamConv, &handle);
    // Stays Unavailable when pam_start fails, so a missing service or a PAM error is never
    // reported as a wrong password.
    Result result = Result::Unavailable;
    if (rc == PAM_SUCCESS) {
        // Only the password: an account whose password has expired must
        // still be able to get back to its desktop.
        rc = pam_authenticate(handle, 0);
        switch (rc) {
        case PAM_SUCCESS:
            result = Result::Accepted;
            break;
        case PAM_AUTH_ERR:
        case PAM_USER_UNKNOWN:
        case PAM_MAXTRIES:
        case PAM_PERM_DENIED:
            result = Result::Refused;
            break;
        default:
            result = Result::Unavailable;
            break;
        }
        pam_end(handle, rc);
    }
    // Runs whether or not pam_start succeeded, so the caller's bytes never outlive the call.
    wipe(password);
    return result;
}

} // namespace pamcheck
