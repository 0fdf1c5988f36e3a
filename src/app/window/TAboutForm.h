#pragma once

// The About window: the program's name and purpose, a credits line and three links (the maker's
// download page, a mail to the maker, the messenger number copied to the clipboard). Created
// hidden at start-up and shown modally; each showing centres it over the window active then.

#include <QDialog>
#include <functional>

class QLabel;
class QUrl;
class QPushButton;

namespace orvantis::app {
class UserDialogs;
}

class TAboutForm final : public QDialog
{
    Q_OBJECT
  public:
    // Puts text on the clipboard as plain text; false when the clipboard is held elsewhere.
    using ClipboardWriter = std::function<bool(const QString& text)>;

    explicit TAboutForm(orvantis::app::UserDialogs& dialogs, QWidget* parent = nullptr);

    // Tests put a clipboard that refuses in place of the system one.
    void SetClipboardWriter(ClipboardWriter writer) { m_copyText = std::move(writer); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    // A link the desktop cannot open is reported.
    void OpenAddress(const QUrl& address);
    void L3Click();
    void L4Click();
    void L6Click();

    orvantis::app::UserDialogs& m_dialogs;
    ClipboardWriter m_copyText;
    QLabel* m_L1 = nullptr;
    QLabel* m_L2 = nullptr;
    QLabel* m_L5 = nullptr;
};
