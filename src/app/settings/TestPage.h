#pragma once

// The test page (tab "ТЕСТ"): two values, the character codes under each, and "Тест!" that
// normalises both and shows the three similarity results. The controls are the page's own; this
// controller finds them by object name and gives them their behaviour.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvantis::app {

class TestPage final : public QObject
{
    Q_OBJECT
  public:
    // The ignore list in list order, read when a test runs.
    using IgnoreEntriesProbe = std::function<const std::vector<std::string>&()>;

    TestPage(QWidget* page, IgnoreEntriesProbe ignoreEntries, QObject* parent = nullptr);

    // Copy2Test1Click / Copy2Test2Click: value 1 or 2 takes text, then its code line shows only
    // "Code: ".
    void CopyToValue(int value, const QString& text);

    void btTestClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Value
    {
        QLineEdit* Edit = nullptr;
        QLabel* Code = nullptr;
    };

    void edTestAlbChange(const Value& value);
    void edTestAlbMouseMove(const Value& value);

    IgnoreEntriesProbe m_ignoreEntries;
    Value m_values[2];
    QCheckBox* m_ignore = nullptr;
    QLabel* m_results[3] = {};
};

} // namespace orvantis::app
