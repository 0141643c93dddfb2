/*
 * Strings shared by both copy utilities: the message box title, the general copy-error message and
 * the refusal shown for a copy onto itself.
 */
#pragma once

#include <QString>

// Texts both copy utilities show.
namespace copytexts {

inline const QString Title = QStringLiteral("Quorlix Software") + QStringLiteral(" Video Screensaver");
inline const QString CopyErrorText = QStringLiteral("Copy Error!, Please try again...");
inline const QString SameFileText = QStringLiteral(
    "The source and the destination are the same file, which cannot be copied onto itself.  "
    "Please choose another destination folder.");

} // namespace copytexts
