#pragma once

// Saving the result table (.xls, .csv or .xlsx), which moves the result's saved state, and the
// question about an unsaved result when the window closes.

#include "core/text/RegionalFormats.h"
#include "platform/UserDialogs.h"

#include <QObject>
#include <QString>
#include <functional>

namespace orvantis::app {

class CatalogTableModel;
class ResultState;

class ResultSaver final : public QObject
{
    Q_OBJECT
  public:
    ResultSaver(UserDialogs& dialogs, const CatalogTableModel& result, ResultState& state,
                text::RegionalFormats formats, QObject* parent = nullptr);

    // Full path of the file last saved (setting LastPathToSave) and the folder it falls back to.
    QString LastPathToSave;
    QString ProgramFolder;

    // The whole save dialogue. openAfterSave is chbOpenFile. True when a file was written.
    bool SaveResult(bool openAfterSave);

    // FormCloseQuery. askFirst is chbCloseQuery; showResult brings the result page to the front
    // before the save that a No answer starts. True when the window may close.
    bool MayClose(bool askFirst, bool openAfterSave, const std::function<void()>& showResult);

  private:
    UserDialogs& m_dialogs;
    const CatalogTableModel& m_result;
    ResultState& m_state;
    text::RegionalFormats m_formats;
    SaveType m_type = SaveType::Xls; // the dialog keeps the type chosen last
};

} // namespace orvantis::app
