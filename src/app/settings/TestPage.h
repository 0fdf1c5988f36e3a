#pragma once

// The test page (tab "ТЕСТ"): two values, the character codes under each, and "Тест!" that
// normalises both and shows the three similarity results. The controls are the settings page's;
// this controller is handed them and gives them their behaviour.

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvantis::app {

class SettingsModel;

// The controls of the sub-page "ТЕСТ".
struct TestPageControls
{
    QLineEdit* Values[2];
    QLabel* Codes[2];
    QLabel* Results[3];
    QPushButton* Run;
    QLabel* Refined; // the refinements' verdict when they turn the measures down
};

class TestPage final : public QObject
{
    Q_OBJECT
  public:
    // The ignore list and the switch "ignore values" are the model's, read when a test runs.
    TestPage(const TestPageControls& controls, const SettingsModel& settings, QObject* parent = nullptr);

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

    const SettingsModel& m_settings;
    Value m_values[2];
    QLabel* m_results[3] = {};
    QLabel* m_refined = nullptr;
};

} // namespace orvantis::app
