#pragma once

#include <QString>

// The maker's fixed details, as the configuration windows show them. The
// addresses are on a domain reserved for examples, so no link leads to
// anyone's real site.
namespace maker {

inline const QString Name = QStringLiteral("Quorlix Software");
// The web site (ending in "/") and the support page (the same site without it).
inline const QString WebAddress = QStringLiteral("https://www.quorlix.example/");
inline const QString SupportAddress = QStringLiteral("https://www.quorlix.example");
inline const QString SupportEmail = QStringLiteral("support@quorlix.example");

inline const QString AddressLine1 = QStringLiteral("1 Example Plaza");
inline const QString AddressLine2 = QStringLiteral("Suite 150");
inline const QString CityStateZip = QStringLiteral("Springfield, ST 00000");
inline const QString Telephone = QStringLiteral("Telephone: (555) 555-0150");
inline const QString Fax = QStringLiteral("Fax: (555) 555-0151");

inline const QString CopyrightLine = QStringLiteral("Copyright (C) Quorlix Software.  All rights reserved.");

// The box behind the hidden corner labels of the launcher and the about window.
inline const QString CreditsTitle = QStringLiteral("Credits");
inline const QString CreditsText = QStringLiteral(
    "Quorlix Video Screensaver\r\n\r\n"
    "Designed and programmed by the Quorlix Software team.\r\n\r\n"
    "Thank you for watching.");

} // namespace maker
