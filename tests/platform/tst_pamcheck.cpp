/*
 * Runs pamcheck::verify against a real account. initTestCase reads the user name and password from
 * environment variables and skips the whole case unless the opt-in variable is exactly 1. Each
 * test passes the password as a QByteArray. The tests check that verify empties it after both
 * acceptance and refusal.
 */
#include "platform/pamcheck.h"

#include <QTest>

// The password check through the program's PAM service, for the test user
// that the test script makes.
class TestPamCheck : public QObject
{
    Q_OBJECT

private:
    QString m_user;
    QByteArray m_password;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("QUORLIX_TEST_PAM") != u"1")
            QSKIP("no PAM test user: run the tests through ./test.sh as root");
        m_user = qEnvironmentVariable("QUORLIX_TEST_PAM_USER");
        m_password = qgetenv("QUORLIX_TEST_PAM_PASSWORD");
    }

    void rightPasswordIsAcceptedAndWiped()
    {
        // A copy is passed because verify wipes its argument, and m_password must survive for
        // later tests.
        QByteArray typed = m_password;
        QCOMPARE(pamcheck::verify(m_user, typed), pamcheck::Result::Accepted);
        QVERIFY(typed.isEmpty());
    }

    void wrongOrEmptyPasswordIsRefused_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("wrong") << QByteArray("not-the-password");
        // A null QByteArray must be refused like any wrong password and still left empty.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("prefix") << QByteArray("Right-Pass");
    }
    void wrongOrEmptyPasswordIsRefused()
    {
        QFETCH(QByteArray, typed);
        QCOMPARE(pamcheck::verify(m_user, typed), pamcheck::Result::Refused);
        QVERIFY(typed.isEmpty());
    }

    void unknownUserIsRefused()
    {
        QByteArray typed = m_password;
        const auto result = pamcheck::verify(QStringLiteral("no-such-user-quorlix"), typed);
        // Only non-acceptance is required, so either Refused or an error result passes for an
        // unknown user.
        QVERIFY(result != pamcheck::Result::Accepted);
    }

    // Needs no PAM setup, but initTestCase's skip still applies to it.
    void currentUserHasAName() { QVERIFY(!pamcheck::currentUserName().isEmpty()); }
};

QTEST_GUILESS_MAIN(TestPamCheck)
#include "tst_pamcheck.moc"
