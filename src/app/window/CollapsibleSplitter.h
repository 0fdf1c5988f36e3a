#pragma once

// A splitter whose handle is also a button across its full width: a click (without dragging)
// folds the first half away and a second click brings it back at the height it had.

#include <QSplitter>

namespace orvantis::app {

class CollapsibleSplitter final : public QSplitter
{
    Q_OBJECT
  public:
    explicit CollapsibleSplitter(QWidget* parent = nullptr);

    bool FirstCollapsed() const;
    void ToggleFirst();

  protected:
    QSplitterHandle* createHandle() override;

  private:
    int m_restoreSize = 0;
};

} // namespace orvantis::app
