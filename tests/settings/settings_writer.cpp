// A second start of the program, for the settings store's tests:
//   settings_writer <application> <section> <key prefix> <count>   writes count keys
//   settings_writer --set <application> <section> <key> <hex of UTF-8 value>
//   settings_writer --get <application> <section> <key>            prints the hex of the value
// Values travel as hex so that any text, newlines included, crosses intact.
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("--set")) {
        SaveSetting(args[2], args[3], args[4], QString::fromUtf8(QByteArray::fromHex(args[5].toLatin1())));
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--get")) {
        const QByteArray hex = GetSetting(args[2], args[3], args[4], QStringLiteral("<missing>")).toUtf8().toHex();
        std::fwrite(hex.constData(), 1, size_t(hex.size()), stdout);
        return 0;
    }
    if (args.size() != 5)
        return 2;
    const int count = args[4].toInt();
    for (int i = 0; i < count; ++i)
        SaveSetting(args[1], args[2], args[3] + QString::number(i), QStringLiteral("value %1").arg(i));
    return 0;
}
