#pragma once

// The settings page's tab of the user's decisions on pairs: whether runs apply them, the floor of
// the nearest Master row the reconciliation shows, and the list of decisions to review and remove.
// The switch and the floor are bound like every setting; the list shows a DecisionsStore.

#include <QWidget>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace orvantis::app {

class DecisionsStore;
class NumberField;

class DecisionsTab final : public QWidget
{
    Q_OBJECT
  public:
    explicit DecisionsTab(QWidget* parent = nullptr);

    QCheckBox* UseSwitch() const noexcept { return m_use; }
    NumberField* FloorField() const noexcept { return m_floor; }
    QListWidget* List() const noexcept { return m_list; }

    // The decisions shown, followed from now on; a failed write is reported through warn.
    void SetStore(DecisionsStore* store, std::function<void(const QString&)> warn);
    // Removes the selected decisions (the delete button, Del in the list).
    void RemoveSelected();

  private:
    void Fill();

    QCheckBox* m_use = nullptr;
    NumberField* m_floor = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    DecisionsStore* m_store = nullptr;
    std::function<void(const QString&)> m_warn;
};

} // namespace orvantis::app
