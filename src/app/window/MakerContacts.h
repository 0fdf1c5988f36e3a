#pragma once

// The maker's web page, mail address and messenger number: the About window's three links.
// Kept here alone so that they change in one place.

#include <QString>

namespace orvantis::app::contacts {

// Page the HomePage link opens.
inline QString DownloadPage()
{
    return QStringLiteral("https://orvantis.kelvatra.example/download.html");
}

inline QString MailAddress()
{
    return QStringLiteral("orvantis@kelvatra.example");
}

// Subject of the mail the E-Mail link starts.
inline QString MailSubject()
{
    return QStringLiteral("Orvantis_v.2.3b");
}

// Copied to the clipboard by the ICQ link.
inline QString MessengerNumber()
{
    return QStringLiteral("123456789");
}

} // namespace orvantis::app::contacts
