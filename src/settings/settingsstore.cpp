#include "settings/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

// One QSettings per file, kept for the life of the program: it caches the
// parsed file, and sync() re-reads it only when another process changed it.
QHash<QString, std::shared_ptr<QSettings>> &openStores()
{
    static QHash<QString, std::shared_ptr<QSettings>> stores;
    return stores;
}

QSettings &storeFor(const QString &application)
{
    auto &stores = openStores();
    const QString path = settingsFilePath(application);
    auto it = stores.find(path);
    if (it == stores.end()) {
        auto settings = std::make_shared<QSettings>(path, QSettings::IniFormat);
        settings->setAtomicSyncRequired(true);
        it = stores.insert(path, settings);
    }
    return *it.value();
}

QString keyPath(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

} // namespace

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quorlix");
}

QString settingsFilePath(const QString &application)
{
    return userConfigFolder() + u'/' + application + QStringLiteral(".ini");
}

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings &store = storeFor(application);
    store.sync();
    const QString path = keyPath(section, key);
    // A file with lines that do not parse still gives the keys that do.
    if (!store.contains(path))
        return defaultValue;
    const QVariant value = store.value(path);
    // A hand-edited value with an unquoted comma reads back as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(u", ");
    return value.toString();
}

void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value)
{
    QSettings &store = storeFor(application);
    store.sync();
    // A value that cannot reach the disk is not kept in memory either, so
    // reads never show what another start of the program cannot see.
    if (!QDir().mkpath(userConfigFolder()) || !QFileInfo(userConfigFolder()).isWritable())
        return;
    const QFileInfo file(settingsFilePath(application));
    if (file.exists() && !file.isWritable())
        return;
    store.setValue(keyPath(section, key), value);
    store.sync();
}

void forgetOpenStoresForTests()
{
    openStores().clear();
}
