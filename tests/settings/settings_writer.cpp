// Writes keys into the settings store from a second process:
// settings_writer <application> <section> <key prefix> <count>
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const int count = args[4].toInt();
    for (int i = 0; i < count; ++i)
        SaveSetting(args[1], args[2], args[3] + QString::number(i), QStringLiteral("value %1").arg(i));
    return 0;
}
