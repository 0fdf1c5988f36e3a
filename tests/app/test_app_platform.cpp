// Regional formats taken from the user's locale, as the core receives them.

#include "platform/RegionalSettings.h"

#include <QTest>

using namespace orvantis;

class PlatformTest : public QObject
{
    Q_OBJECT
  private slots:
    void TimeZoneIsRemovedFromTimePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zone_after_seconds") << "HH:mm:ss t"
                                            << "HH:mm:ss";
        QTest::newRow("zone_after_am_pm") << "h:mm:ss AP t"
                                          << "h:mm:ss AP";
        QTest::newRow("long_zone_name") << "HH:mm:ss tttt"
                                        << "HH:mm:ss";
        QTest::newRow("zone_first") << "t HH:mm:ss"
                                    << "HH:mm:ss";
        QTest::newRow("quoted_t_kept") << "HH 'ut' mm"
                                       << "HH 'ut' mm";
        QTest::newRow("no_zone") << "H:mm:ss"
                                 << "H:mm:ss";
    }
    void TimeZoneIsRemovedFromTimePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(app::WithoutTimeZone(pattern), expected);
    }

    void SeparatorsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<char>("decimal");
        QTest::addColumn<char>("list");
        QTest::newRow("russian") << "ru_RU" << ',' << ';';
        QTest::newRow("german") << "de_DE" << ',' << ';';
        QTest::newRow("us_english") << "en_US" << '.' << ',';
    }
    void SeparatorsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(char, decimal);
        QFETCH(char, list);
        const text::RegionalFormats formats = app::RegionalFormatsOf(QLocale(locale));
        QCOMPARE(formats.DecimalSeparator, decimal);
        QCOMPARE(formats.ListSeparator, list);
        QVERIFY(!formats.ShortDateFormat.empty());
        QVERIFY(formats.LongTimeFormat.find('t') == std::string::npos);
    }

    void RussianDatesAndTimesUseTheirUsualPatterns()
    {
        const text::RegionalFormats formats = app::RegionalFormatsOf(QLocale(QStringLiteral("ru_RU")));
        QCOMPARE(formats.ShortDateFormat, std::string("dd.MM.yyyy"));
        QVERIFY(formats.LongTimeFormat == "HH:mm:ss" || formats.LongTimeFormat == "H:mm:ss");
    }
};

QTEST_MAIN(PlatformTest)
#include "test_app_platform.moc"
