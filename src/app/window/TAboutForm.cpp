/*
 * Builds the About dialog: a picture, three plain-text labels and three flat link buttons laid out
 * in a grid, with the texts filled in by FormCreate. Each showing goes through showEvent to
 * FormShow, which centres the dialog over the window active at that moment. The link buttons
 * either hand an address to the desktop through OpenAddress or copy the messenger number through
 * the replaceable clipboard writer. Both outcomes are reported through the shared UserDialogs.
 */
#include "window/TAboutForm.h"

#include "core/text/Texts.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "platform/TextConvert.h"
#include "platform/UserDialogs.h"
#include "window/MakerContacts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>

namespace {

// A link: blue, underlined, the hand pointer; a flat button so that it can take the keyboard too.
QPushButton* LinkButton(const QString& name, const QString& text, const QString& hint, int pointSize, QWidget* parent)
{
    // The hint serves as both the tooltip and the accessible description, and the text doubles as
    // the accessible name.
    auto* link = new QPushButton(text, parent);
    link->setObjectName(name);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(hint);
    link->setAccessibleName(text);
    link->setAccessibleDescription(hint);
    QFont font = link->font();
    font.setUnderline(true);
    // A pointSize of zero or below keeps the inherited size; L6 passes 8 and the other two links
    // pass 0.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; padding: 0px; text-align: left; }"));
    return link;
}

QLabel* TextLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain-text format, so a text set later is never read as rich text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// CustomizeWindowHint with only the title, system menu and close hints gives a frame with a close
// button and no minimise or maximise button.
TAboutForm::TAboutForm(orvantis::app::UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_copyText(orvantis::app::CopyTextToClipboard)
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QCoreApplication::translate("TAboutForm", "О программе"));
    setModal(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    // The size is fixed, so the word wrap on L2 and L5 below makes long texts take more lines
    // rather than growing the dialog.
    setFixedSize(401, 119);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(32, 32);
    // The style's computer icon stands in when the application has set no window icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picture->setPixmap(icon.pixmap(32, 32));
    picture->setAccessibleName(QStringLiteral("Orvantis"));

    m_L1 = TextLabel(QStringLiteral("L1"), this);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(19);
    title.setItalic(true);
    m_L1->setFont(title);
    m_L2 = TextLabel(QStringLiteral("L2"), this);
    QFont purpose(QStringLiteral("Tahoma"));
    purpose.setPixelSize(13);
    m_L2->setFont(purpose);
    m_L5 = TextLabel(QStringLiteral("L5"), this);
    // Tahoma is not everywhere; a wider stand-in font must not cut the texts off.
    m_L2->setWordWrap(true);
    m_L5->setWordWrap(true);

    auto* L3 =
        LinkButton(QStringLiteral("L3"), QStringLiteral("HomePage"), orvantis::app::contacts::DownloadPage(), 0, this);
    auto* L4 =
        LinkButton(QStringLiteral("L4"), QStringLiteral("E-Mail"), orvantis::app::contacts::MailAddress(), 0, this);
    auto* L6 =
        LinkButton(QStringLiteral("L6"), QStringLiteral("ICQ"), orvantis::app::contacts::MessengerNumber(), 8, this);
    connect(L3, &QPushButton::clicked, this, &TAboutForm::L3Click);
    connect(L4, &QPushButton::clicked, this, &TAboutForm::L4Click);
    connect(L6, &QPushButton::clicked, this, &TAboutForm::L6Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(m_L1, 0, 1);
    grid->addWidget(m_L2, 1, 1);
    grid->addWidget(m_L5, 2, 1);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addWidget(L3);
    links->addWidget(L4);
    links->addWidget(L6);
    links->addStretch(1);
    grid->addLayout(links, 3, 1);
    grid->setColumnStretch(1, 1);
    FormCreate();
}

void TAboutForm::FormCreate()
{
    m_L1->setText(ToQString(orvantis::texts::MainWindowCaption) + QLatin1Char(' '));
    m_L2->setText(QCoreApplication::translate("TAboutForm", "Программа для сравнения музыкальных каталогов"));
    m_L5->setText(QCoreApplication::translate("TAboutForm", "© 2005–2007 Kelvatra. Все права защищены."));
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // The base class runs first, so the frame geometry is known by the time FormShow reads it.
    QDialog::showEvent(event);
    FormShow();
}

void TAboutForm::FormShow()
{
    // The window that was active before this one took over: the main window as a rule.
    QWidget* over = QApplication::activeWindow();
    // The dialog may already be the active window, or none may be active; the parent's top-level
    // window is used instead.
    if (over == nullptr || over == this)
        over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // With neither an active window nor a parent, the dialog keeps the position it already has.
    if (over == nullptr)
        return;
    const QRect area = over->frameGeometry();
    const QSize own = frameGeometry().size();
    // Centres by halving both sizes with integer division: over a frame at left 100 with width
    // 800, the 401-pixel dialog goes to x = 100 + 400 - 200 = 300.
    move(area.left() + area.width() / 2 - own.width() / 2, area.top() + area.height() / 2 - own.height() / 2);
}

void TAboutForm::OpenAddress(const QUrl& address)
{
    // openUrl returns false when the desktop has nothing to open the address with; the warning
    // then names the address.
    if (!QDesktopServices::openUrl(address))
        m_dialogs.Message(orvantis::app::NoLauncherText(address.toString()), orvantis::app::MessageKind::Warning);
}

void TAboutForm::L3Click()
{
    OpenAddress(QUrl(orvantis::app::contacts::DownloadPage()));
}

void TAboutForm::L4Click()
{
    // Builds mailto:<address>?Subject=<subject>, with the address as the path and the subject as a
    // query item.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(orvantis::app::contacts::MailAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Subject"), orvantis::app::contacts::MailSubject());
    mail.setQuery(query);
    OpenAddress(mail);
}

void TAboutForm::L6Click()
{
    // A clipboard held by another program is passed over in silence.
    if (m_copyText(orvantis::app::contacts::MessengerNumber()))
        m_dialogs.Message(QCoreApplication::translate("TAboutForm", "Номер ICQ скопирован в буфер обмена..."),
                          orvantis::app::MessageKind::Information);
}
