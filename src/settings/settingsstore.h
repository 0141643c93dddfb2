#pragma once

#include <QString>

// The per-user settings store: application / section / key, every value a
// text. Each application name is one INI file under the user's configuration
// folder ($XDG_CONFIG_HOME/quorlix/<application>.ini); a section is an INI
// section. Values read back exactly as written, by the program or by hand
// (the reading rules are in inidocument.h). Every read first takes in what
// another start of the program wrote (a stat when nothing changed); every
// write goes to disk at once, under a lock, atomically, and changes only the
// line of its key, so comments and everything else in the file stay.

// The stored text; `defaultValue` when the key (or its section) does not
// exist. An existing key with an empty value gives the empty text.
QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = {});

// Creates the section and key when needed and replaces the value. A value
// already stored leaves the file untouched. A write that fails is not
// reported to the user and leaves the file as it was.
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);

// The file that holds an application's settings.
QString settingsFilePath(const QString &application);

// The program's folder under the user's configuration folder.
QString userConfigFolder();

// Drops every file kept in memory, so the next read parses its file afresh
// whatever stat says; for tests.
void forgetOpenStoresForTests();
