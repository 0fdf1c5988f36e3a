/*
 * Builds the find bar of one grid and drives searching from it. The constructor lays out a close
 * button, the text field, next and previous buttons and two check boxes, wires them to Find and
 * RefreshHighlight, and leaves the panel hidden. Find turns the field's text and the match-case
 * box into a catalog::FindRequest, searches the model's table from the grid's current cell and
 * makes the hit current, while ShowFound tints the field when nothing matched. Highlighting of
 * every matching cell is pushed to the grid whenever the text, a check box or the panel's
 * visibility changes, and is cleared on every hide.
 */
#include "grid/FindPanel.h"

#include "core/catalog/TableText.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "platform/TextConvert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace orvantis::app {

namespace {

QPushButton* PanelButton(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    // Off, so the button does not become a default button that Enter in the text field would
    // press; eventFilter handles Enter instead.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* PanelSwitch(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setAccessibleDescription(hint);
    return box;
}

} // namespace

FindPanel::FindPanel(const QString& name, const QString& highlightHint, CatalogGrid* grid, QWidget* parent)
    : QFrame(parent), m_grid(grid)
{
    setObjectName(name + QStringLiteral("FindPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(4);

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("bt") + name + QStringLiteral("FindClose"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QCoreApplication::translate("FindPanel", "Закрыть"));
    close->setAccessibleName(QCoreApplication::translate("FindPanel", "Закрыть"));
    close->setAutoRaise(true);
    row->addWidget(close);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("ed") + name + QStringLiteral("Find"));
    m_edit->setAccessibleName(QCoreApplication::translate("FindPanel", "Найти"));
    // The panel filters the field's key presses so Enter, Shift+Enter and Esc act on the search
    // instead of reaching the field or the window.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    auto* next = PanelButton(QStringLiteral("bt") + name + QStringLiteral("FindNext"),
                             QCoreApplication::translate("FindPanel", "След."),
                             QCoreApplication::translate("FindPanel", "Найти следующее"), this);
    auto* previous = PanelButton(QStringLiteral("bt") + name + QStringLiteral("FindPrev"),
                                 QCoreApplication::translate("FindPanel", "Пред."),
                                 QCoreApplication::translate("FindPanel", "Найти предыдущее"), this);
    m_highlight = PanelSwitch(QStringLiteral("chb") + name + QStringLiteral("Highlight"),
                              QCoreApplication::translate("FindPanel", "Подсветка"), highlightHint, this);
    m_matchCase = PanelSwitch(QStringLiteral("chb") + name + QStringLiteral("MatchCase"),
                              QCoreApplication::translate("FindPanel", "Учёт регистра"),
                              QCoreApplication::translate("FindPanel", "Учёт регистра"), this);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(m_highlight);
    row->addWidget(m_matchCase);

    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    connect(next, &QPushButton::clicked, this, &FindPanel::FindNext);
    connect(previous, &QPushButton::clicked, this, &FindPanel::FindPrevious);
    // textEdited fires only for user edits, not for setText. Clearing the field removes the
    // not-found tint without searching. Otherwise, with find-while-typing on, the search starts at
    // the current cell itself (includeStart), so typing more letters keeps a cell that still
    // matches instead of skipping past it.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        RefreshHighlight();
        if (m_edit->text().isEmpty())
            ShowFound(true);
        else if (m_whileTyping)
            Find(true, true);
    });
    connect(m_highlight, &QCheckBox::toggled, this, &FindPanel::RefreshHighlight);
    connect(m_matchCase, &QCheckBox::toggled, this, &FindPanel::RefreshHighlight);
    hide();
}

void FindPanel::Toggle()
{
    if (!isHidden()) {
        hide();
        return;
    }
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets the next keystroke replace it.
    m_edit->selectAll();
    // Needed on show because hideEvent cleared the grid's highlight.
    RefreshHighlight();
}

// The rule is scoped by the panel's own object name, so the fields and buttons inside keep their
// normal look; an empty sheet drops the rule altogether.
void FindPanel::SetFollowTheme(bool on)
{
    // The own look: a light blue bar that sets the panel apart from the table.
    setStyleSheet(on ? QString()
                     : QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #EEF3FB, "
                                      "stop:1 #C9D8EE); border: 1px solid #9AB1D4; }")
                           .arg(objectName()));
}

bool FindPanel::FindNext()
{
    return Find(true, false);
}

bool FindPanel::FindPrevious()
{
    return Find(false, false);
}

bool FindPanel::Find(bool forward, bool includeStart)
{
    CatalogTableModel* model = m_grid->CatalogModel();
    // With no model or no text it returns false and leaves the field's tint as it was.
    if (model == nullptr || m_edit->text().isEmpty())
        return false;
    const std::string needle = FromQString(m_edit->text());
    const catalog::FindRequest request{needle, m_matchCase->isChecked(), forward, includeStart};
    const QModelIndex current = m_grid->currentIndex();
    // The catalog counts rows and columns from 1, so the view's 0-based index is shifted up by
    // one; {0,0} is passed when no cell is current.
    const catalog::CellPosition start = current.isValid()
                                            ? catalog::CellPosition{current.column() + 1, current.row() + 1}
                                            : catalog::CellPosition{0, 0};
    const auto found = catalog::FindCell(model->Table(), request, start);
    ShowFound(found.has_value());
    if (!found)
        return false;
    // Back to the view's 0-based numbering.
    const QModelIndex target = model->index(found->Row - 1, found->Col - 1);
    m_grid->setCurrentIndex(target);
    m_grid->scrollTo(target);
    return true;
}

void FindPanel::ShowFound(bool found)
{
    // An empty sheet restores the field's normal look.
    m_edit->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #FFD0D0; }"));
}

void FindPanel::RefreshHighlight()
{
    // Cells stay highlighted only while the panel is visible and the box is checked, so a hidden
    // panel leaves no highlight behind.
    if (m_highlight->isChecked() && !isHidden())
        m_grid->SetHighlight(m_edit->text(), m_matchCase->isChecked());
    else
        m_grid->ClearHighlight();
}

void FindPanel::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Clears on every hide, whether by the close button, Esc or Toggle.
    m_grid->ClearHighlight();
}

bool FindPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter finds the next cell, Shift+Enter the previous one; Esc closes the panel (not the
    // window) and gives the table the focus back.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift held searches backward, otherwise forward; neither includes the current cell.
            Find(!key->modifiers().testFlag(Qt::ShiftModifier), false);
            // Returning true consumes the key, so the line edit and the window never see it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            m_grid->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace orvantis::app
