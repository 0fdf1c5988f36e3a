/*
 * Helpers for the GUI tests. They find the main window's parts by object name and replace every
 * dialog with answers queued by the test. They also build a main window over a fresh temporary
 * folder and let a test hold a search run at a hook. ScriptedDialogs pops one queued answer per
 * request and records what was asked; FormFixture installs it into the window it builds. RunGate
 * synchronises the test thread and the run through a mutex and a condition variable.
 */
#include "AppTestSupport.h"

#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "search/ResultSaver.h"
#include "search/ResultState.h"
#include "search/SearchCommand.h"
#include "settings/SettingsModel.h"
#include "window/HelpCommand.h"
#include "window/TAboutForm.h"

#include <QFile>

namespace orvantis::apptest {

QString DataPath(const QString& name)
{
    // The data directory is a string-literal macro set at build time, which the compiler joins
    // with "/".
    return QStringLiteral(ORVANTIS_APP_TEST_DATA_DIR "/") + name;
}

namespace {

// Searches all descendants of the window; a missing part ends the test process through qFatal, so
// callers always get a reference.
template <typename T> T& Part(TMainForm& form, const char* name)
{
    T* part = form.findChild<T*>(QLatin1String(name));
    if (part == nullptr)
        qFatal("the window has no %s", name);
    return *part;
}

} // namespace

app::CatalogPanel& MasterPanel(TMainForm& form)
{
    return Part<app::CatalogPanel>(form, "P4");
}

app::CatalogPanel& SlavePanel(TMainForm& form)
{
    return Part<app::CatalogPanel>(form, "P2");
}

app::CatalogTableModel& ResultModel(TMainForm& form)
{
    return Part<app::CatalogTableModel>(form, "ResultModel");
}

app::ResultState& ResultStatus(TMainForm& form)
{
    return Part<app::ResultState>(form, "ResultState");
}

app::CatalogLoader& Loader(TMainForm& form)
{
    return Part<app::CatalogLoader>(form, "Loader");
}

app::ResultSaver& Saver(TMainForm& form)
{
    return Part<app::ResultSaver>(form, "Saver");
}

app::SearchCommand& Search(TMainForm& form)
{
    return Part<app::SearchCommand>(form, "SearchCommand");
}

app::GridPane& ResultFrame(TMainForm& form)
{
    return Part<app::GridPane>(form, "RezultGridPane");
}

app::GridCommands& TableCommands(TMainForm& form)
{
    return Part<app::GridCommands>(form, "TableCommands");
}

app::HelpCommand& Help(TMainForm& form)
{
    return Part<app::HelpCommand>(form, "Help");
}

app::SettingsModel& Settings(TMainForm& form)
{
    return Part<app::SettingsModel>(form, "Settings");
}

TAboutForm& About(TMainForm& form)
{
    return Part<TAboutForm>(form, "TAboutForm");
}

QStringList ScriptedDialogs::MessageTexts() const
{
    QStringList texts;
    for (const Shown& shown : Messages)
        texts.append(shown.Text);
    return texts;
}

QString ScriptedDialogs::ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter)
{
    OpenRequests.push_back({title, folder, filter});
    // An empty queue gives the empty path that stands for a cancelled dialog.
    if (OpenAnswers.empty())
        return {};
    QString answer = OpenAnswers.front();
    OpenAnswers.pop_front();
    return answer;
}

std::optional<app::SaveChoice> ScriptedDialogs::ChooseFileToSave(const QString& folder, app::SaveType type)
{
    SaveRequests.push_back({folder, type});
    if (SaveAnswers.empty())
        return std::nullopt;
    // The value is copied out on its own: copying the optional itself trips a false
    // "may be used uninitialized" in GCC 12's optimiser.
    if (!SaveAnswers.front()) {
        // A queued nullopt is used up like any other answer, so a test can cancel one save and
        // answer the next.
        SaveAnswers.pop_front();
        return std::nullopt;
    }
    app::SaveChoice choice = *SaveAnswers.front();
    SaveAnswers.pop_front();
    return choice;
}

QMessageBox::StandardButton ScriptedDialogs::Message(const QString& text, app::MessageKind kind,
                                                     QMessageBox::StandardButtons)
{
    Messages.push_back({text, kind});
    // Every message is answered with Ok, whatever buttons were offered.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ScriptedDialogs::Question(const QString& caption, const QString& text,
                                                      QMessageBox::StandardButtons)
{
    Questions.emplace_back(caption, text);
    // WhileAsking runs after the question is recorded and before an answer is taken, so it can act
    // on the window as if the box were open.
    if (WhileAsking)
        WhileAsking();
    if (QuestionAnswers.empty())
        return QMessageBox::Cancel;
    const QMessageBox::StandardButton answer = QuestionAnswers.front();
    QuestionAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::OpenWithApplication(const QString& path)
{
    Opened.append(path);
}

FormFixture::FormFixture(const std::function<void(const QString& folder)>& prepare)
{
    // prepare runs before the window exists, so the files it writes are in place when the window
    // first reads its program folder.
    if (prepare)
        prepare(Folder.path());
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the unique_ptr moves into the environment; the window then
    // owns the dialogs, and Dialogs stays valid as long as Form.
    Dialogs = dialogs.get();
    TMainForm::Environment environment;
    environment.ProgramFolder = Folder.path();
    environment.DataFolder = Folder.filePath(QStringLiteral("share")); // no installed help to stumble on
    environment.Dialogs = std::move(dialogs);
    environment.Formats = text::RussianFormats();
    Form = std::make_unique<TMainForm>(std::move(environment));
}

std::function<void()> RunGate::Hook()
{
    return [this] {
        // The lambda captures the gate, so the gate must outlive the run. m_reached is never
        // reset. The wait predicate lets a hook called after Open pass straight through and also
        // absorbs spurious wakeups.
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.wait(lock, [this] { return m_open; });
    };
}

bool RunGate::Reached() const
{
    const std::lock_guard lock(m_mutex);
    return m_reached;
}

void RunGate::Open()
{
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
    }
    // Notifying after the lock is released lets the woken run take the mutex at once.
    m_changed.notify_all();
}

void WriteFile(const QString& path, std::string_view bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace orvantis::apptest
