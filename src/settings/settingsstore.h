#pragma once

#include <QString>

// The per-user settings store: application / section / key, every value a
// text. Each application name is one INI file under the user's configuration
// folder ($XDG_CONFIG_HOME/quorlix/<application>.ini); a section is a group.
// Every read first takes in what another start of the program wrote; every
// write goes to disk at once, atomically and merged with concurrent writers.

// The stored text; `defaultValue` when the key (or its section) does not
// exist. An existing key with an empty value gives the empty text.
QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = {});

// Creates the section and key when needed and replaces the value. A write
// that fails is not reported to the user and leaves the file as it was.
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);

// The file that holds an application's settings.
QString settingsFilePath(const QString &application);

// The program's folder under the user's configuration folder.
QString userConfigFolder();

// Drops every store kept open, so the next read parses its file afresh; for tests.
void forgetOpenStoresForTests();
