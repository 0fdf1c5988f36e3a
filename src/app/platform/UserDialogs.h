#pragma once

// Everything a command asks of the user or of the desktop: file dialogs, message boxes, opening
// a file with its application. The program uses QtDialogs; GUI tests put in scripted answers.

#include "platform/ShowCentredMessage.h"

#include <QMessageBox>
#include <QString>
#include <optional>

class QWidget;

namespace orvantis::app {

enum class SaveType
{
    Xls = 0,  // filter entry 1
    Csv = 1,  // filter entry 2
    Xlsx = 2, // filter entry 3
};

// ".xls", ".csv" or ".xlsx".
QString ExtensionOf(SaveType type);

struct SaveChoice
{
    QString Path;
    SaveType Type = SaveType::Xls;
};

class UserDialogs
{
  public:
    virtual ~UserDialogs() = default;

    // The chosen file, or an empty text when the user cancels.
    virtual QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) = 0;
    // The save dialog starting in folder with the type entry preselected; nothing when cancelled.
    virtual std::optional<SaveChoice> ChooseFileToSave(const QString& folder, SaveType type) = 0;
    virtual QMessageBox::StandardButton Message(const QString& text, MessageKind kind,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    virtual QMessageBox::StandardButton Question(const QString& caption, const QString& text,
                                                 QMessageBox::StandardButtons buttons) = 0;
    virtual void OpenWithApplication(const QString& path) = 0;
    // The desktop's calculator, whichever is installed; nothing when there is none.
    virtual void StartCalculator() = 0;
};

class QtDialogs final : public UserDialogs
{
  public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}

    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<SaveChoice> ChooseFileToSave(const QString& folder, SaveType type) override;
    QMessageBox::StandardButton Message(const QString& text, MessageKind kind,
                                        QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton Question(const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons) override;
    void OpenWithApplication(const QString& path) override;
    void StartCalculator() override;

  private:
    QWidget* m_parent;
};

} // namespace orvantis::app
