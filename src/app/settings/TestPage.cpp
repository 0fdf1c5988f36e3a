/*
 * Drives the test sub-page. Each of the two value fields shows a code line of its whole text, or
 * of the selected text while the mouse moves over it. Run normalises both values with the ignore
 * settings, then shows two similarity percentages, whether one value contains the other, and a
 * note from the refinements. The settings model is only read here.
 */
#include "settings/TestPage.h"

#include "core/matching/Normalize.h"
#include "core/matching/Refinements.h"
#include "core/matching/Similarity.h"
#include "core/search/Search.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvantis::app {

namespace {

// The prefix is also used on its own by CopyToValue, as a blank code line.
const QString CodePrefix = QStringLiteral("Code: ");

QString CodeLine(const QString& text)
{
    return CodePrefix + ToQString(matching::CharCodeString(FromQString(text)));
}

} // namespace

TestPage::TestPage(const TestPageControls& controls, const SettingsModel& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // The counts match the arrays of TestPageControls: two values with their code labels, and
    // three result labels.
    for (int i = 0; i < 2; ++i)
        m_values[i] = {controls.Values[i], controls.Codes[i]};
    for (int i = 0; i < 3; ++i)
        m_results[i] = controls.Results[i];
    m_refined = controls.Refined;
    for (const Value& value : m_values) {
        // Mouse moves without a button held reach the field only with tracking on.
        value.Edit->setMouseTracking(true);
        value.Edit->installEventFilter(this);
        // value is captured by copy; it holds only the two widget pointers.
        connect(value.Edit, &QLineEdit::textChanged, this, [this, value] { edTestAlbChange(value); });
    }
    connect(controls.Run, &QPushButton::clicked, this, &TestPage::btTestClick);
}

void TestPage::edTestAlbChange(const Value& value)
{
    value.Code->setText(CodeLine(value.Edit->text()));
}

void TestPage::edTestAlbMouseMove(const Value& value)
{
    if (value.Edit->hasSelectedText())
        value.Code->setText(CodeLine(value.Edit->selectedText()));
}

// The filter only watches: it returns the base result, so mouse moves still reach the field.
bool TestPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (const Value& value : m_values)
            if (watched == value.Edit)
                edTestAlbMouseMove(value);
    }
    return QObject::eventFilter(watched, event);
}

// value is 1-based (1 or 2), and any other number is ignored.
void TestPage::CopyToValue(int value, const QString& text)
{
    if (value < 1 || value > 2)
        return;
    const Value& target = m_values[value - 1];
    target.Edit->setText(text);
    // setText has already filled the code line through textChanged, so this line leaves the bare
    // prefix in its place.
    target.Code->setText(CodePrefix);
}

void TestPage::btTestClick()
{
    const QString first = QCoreApplication::translate("TestPage", "Совпадение [1], % - ");
    const QString second = QCoreApplication::translate("TestPage", "Совпадение [2], % - ");
    const QString third = QCoreApplication::translate("TestPage", "Вхождение [3], % - ");
    // Results are reset first, so the early return below leaves "0" and "not found" showing.
    m_results[0]->setText(first + QLatin1Char('0'));
    m_results[1]->setText(second + QLatin1Char('0'));
    m_results[2]->setText(third + QCoreApplication::translate("TestPage", "не найдено"));
    m_refined->clear();
    // Refreshes both code lines for the full texts, replacing any line left by a selection.
    for (const Value& value : m_values)
        edTestAlbChange(value);

    const bool ignore = m_settings.Options().Test_IgnoreValues;
    const std::vector<std::string>& ignoreList = m_settings.IgnoreEntries();
    const std::string d = matching::NormalizeTestValue(FromQString(m_values[0].Edit->text()), ignore, ignoreList);
    const std::string e = matching::NormalizeTestValue(FromQString(m_values[1].Edit->text()), ignore, ignoreList);
    // When either value normalises to EmptyMark, there is nothing to compare and the reset results
    // stay.
    if (d == matching::EmptyMark || e == matching::EmptyMark)
        return;
    m_results[0]->setText(first + QString::number(matching::GestaltSimilarity(d, e)));
    m_results[1]->setText(second + QString::number(matching::RunSimilarity(d, e, 3)));
    const bool contained = matching::ContainsEntry(d, e);
    m_results[2]->setText(third + (contained ? QCoreApplication::translate("TestPage", "Найдено!")
                                             : QCoreApplication::translate("TestPage", "не найдено")));
    // The note gets both the raw texts and their normalised forms, together with the refinement
    // switches taken from the settings; an empty note leaves the label cleared.
    const std::string note =
        matching::RefinedTestNote(FromQString(m_values[0].Edit->text()), FromQString(m_values[1].Edit->text()), d, e,
                                  contained, search::RefineOptionsOf(m_settings.Options()), ignore, ignoreList);
    if (!note.empty())
        m_refined->setText(
            QCoreApplication::translate("TestPage", "С уточнениями: не совпадают (%1)").arg(CoreText(note)));
}

} // namespace orvantis::app
