#pragma once

// Helpers of the GUI tests: scripted answers in place of dialogs and message boxes, a main window
// over a fresh program folder, small files.

#include "platform/UserDialogs.h"
#include "window/TMainForm.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

class TAboutForm;

namespace orvantis::app {
class CatalogLoader;
class CatalogPanel;
class CatalogTableModel;
class GridCommands;
class GridPane;
class HelpCommand;
class ResultSaver;
class ResultState;
class SearchCommand;
class SettingsModel;
} // namespace orvantis::app

namespace orvantis::apptest {

// Folder tests/data/app of the source tree.
QString DataPath(const QString& name);

// The window's parts, found by their object names (the test stops when one is missing).
app::CatalogPanel& MasterPanel(TMainForm& form);
app::CatalogPanel& SlavePanel(TMainForm& form);
app::CatalogTableModel& ResultModel(TMainForm& form);
app::ResultState& ResultStatus(TMainForm& form);
app::CatalogLoader& Loader(TMainForm& form);
app::ResultSaver& Saver(TMainForm& form);
app::SearchCommand& Search(TMainForm& form);
app::GridPane& ResultFrame(TMainForm& form);
app::GridCommands& TableCommands(TMainForm& form);
app::HelpCommand& Help(TMainForm& form);
app::SettingsModel& Settings(TMainForm& form);
TAboutForm& About(TMainForm& form);

// Answers given in order; a dialog without an answer left is cancelled, a question without one
// gets Cancel. Everything asked and shown is recorded.
class ScriptedDialogs final : public app::UserDialogs
{
  public:
    struct Shown
    {
        QString Text;
        app::MessageKind Kind;
    };
    struct OpenRequest
    {
        QString Title, Folder, Filter;
    };
    struct SaveRequest
    {
        QString Folder;
        app::SaveType Type;
    };

    std::deque<QString> OpenAnswers;
    std::deque<std::optional<app::SaveChoice>> SaveAnswers;
    std::deque<QMessageBox::StandardButton> QuestionAnswers;
    // Runs while a question is open, as a real message box would meanwhile (take the focus...).
    std::function<void()> WhileAsking;

    std::vector<Shown> Messages;
    std::vector<OpenRequest> OpenRequests;
    std::vector<SaveRequest> SaveRequests;
    std::vector<std::pair<QString, QString>> Questions; // caption, text
    QStringList Opened;                                 // handed to the associated application
    int CalculatorStarts = 0;

    QStringList MessageTexts() const;

    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<app::SaveChoice> ChooseFileToSave(const QString& folder, app::SaveType type) override;
    QMessageBox::StandardButton Message(const QString& text, app::MessageKind kind,
                                        QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton Question(const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons) override;
    void OpenWithApplication(const QString& path) override;
    void StartCalculator() override { ++CalculatorStarts; }
};

// A main window whose program folder is a fresh temporary folder, with Russian regional formats
// and scripted dialogs.
struct FormFixture
{
    // prepare may put files into the program folder before the window starts.
    explicit FormFixture(const std::function<void(const QString& folder)>& prepare = {});
    QString Path(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
    ScriptedDialogs* Dialogs = nullptr; // owned by Form
    std::unique_ptr<TMainForm> Form;
};

// Holds a search run at its first cancel point until opened, so that a test can act while the run
// is known to be going (no sleeps). Install with SearchRunner::SetPollHook(gate.Hook()).
class RunGate
{
  public:
    RunGate() = default;
    ~RunGate() { Open(); } // a failed test never leaves a run waiting
    RunGate(const RunGate&) = delete;
    RunGate& operator=(const RunGate&) = delete;

    std::function<void()> Hook();
    bool Reached() const; // the run waits (or has waited) at the gate
    void Open();

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

void WriteFile(const QString& path, std::string_view bytes);
QByteArray ReadFile(const QString& path);

} // namespace orvantis::apptest
