#pragma once

// The find panel under a table (finding text in the table, not the search run): a text field,
// "След." and "Пред.", "Подсветка" (highlight every cell that holds the text) and "Учёт регистра"
// (match case), and a close button. Hidden at start. Finding moves the current cell of the table;
// a text found nowhere colours the field. A child of the table's GridPane; the grid is not owned.

#include <QFrame>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace orvantis::app {

class CatalogGrid;

class FindPanel final : public QFrame
{
    Q_OBJECT
  public:
    // name: "Master", "Slave" or "Rezult", the prefix of the panel's object names.
    // highlightHint: the hint of "Подсветка", which differs between the tables.
    FindPanel(const QString& name, const QString& highlightHint, CatalogGrid* grid, QWidget* parent = nullptr);

    // Shows the panel if hidden (the text field takes the focus), hides it if shown.
    void Toggle();
    // Find while typing: each change of the text finds it from the current cell on.
    void SetFindWhileTyping(bool on) noexcept { m_whileTyping = on; }
    bool FindsWhileTyping() const noexcept { return m_whileTyping; }
    // On: the system theme's colours; off: the panel's own look.
    void SetFollowTheme(bool on);

    QLineEdit* Edit() const noexcept { return m_edit; }
    // True when found (the found cell became current); false leaves the current cell.
    bool FindNext();
    bool FindPrevious();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    bool Find(bool forward, bool includeStart);
    void ShowFound(bool found);
    void RefreshHighlight();

    CatalogGrid* m_grid;
    QLineEdit* m_edit = nullptr;
    QCheckBox* m_highlight = nullptr;
    QCheckBox* m_matchCase = nullptr;
    bool m_whileTyping = true;
};

} // namespace orvantis::app
