#pragma once

// The "why" pane under the result table: for the result row with the current cell, the row's
// cells, its comparison keys, the partner row (the nearest Master row for a row without one), the
// pass and the measure that decided and the score against the tolerance; and the two decisions on
// the pair ("the same album", "another album"), also offered in the result table's context menu.
//
// The explainers are built once per result on a worker thread as soon as the run has ended, from
// the run's own request (its tables, settings and lists): explaining never touches the result and
// never changes it. Until they are ready the pane says so and answers as soon as they are.

#include "core/search/Decisions.h"
#include "core/search/Explain.h"

#include <QFrame>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace orvantis::app {

class CatalogGrid;
class CatalogTableModel;

class WhyPane final : public QFrame
{
    Q_OBJECT
  public:
    // grid shows model, the result; both outlive the pane.
    WhyPane(CatalogGrid* grid, CatalogTableModel* model, QWidget* parent = nullptr);
    ~WhyPane() override;

    // The result now shown came from this request (null: from elsewhere, or a cancelled run).
    void SetResult(std::shared_ptr<const search::SearchRequest> request);
    // The explainers of the current result are built.
    bool Ready() const noexcept { return m_explainer != nullptr; }
    // The explanation shown: of the current row, when the result has explainers and a row is current.
    const std::optional<search::Explanation>& Shown() const noexcept { return m_shown; }
    // The shown row has a pair to decide on (a partner or a nearest row, every key non-empty).
    bool CanDecide() const;
    // The decision on the shown pair; nothing happens when there is none to decide on.
    void Decide(search::Verdict verdict);
    // Adds the two decision commands to a context menu; they show while menuIsForResult() holds
    // and the current row has a pair.
    void AddDecisionCommands(QMenu* menu, std::function<bool()> menuIsForResult);
    // What the user learns after a decision was kept (or why it was not).
    void ShowNote(const QString& text);

    bool Expanded() const;
    void SetExpanded(bool expanded);

  signals:
    void DecisionWanted(const orvantis::search::Decision& decision);
    // The explanation shown has changed (tests wait for it).
    void Explained();

  private:
    void Refresh();
    void ShowText(const QString& html);
    QString Describe(const search::Explanation& e) const;
    void OnPrepared();

    CatalogGrid* m_grid;
    CatalogTableModel* m_model;
    QToolButton* m_header = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_same = nullptr;
    QPushButton* m_other = nullptr;
    std::shared_ptr<const search::SearchRequest> m_request;
    std::shared_ptr<search::ResultExplainer> m_explainer;
    QFutureWatcher<std::shared_ptr<search::ResultExplainer>> m_preparing;
    std::optional<search::Explanation> m_shown;
};

} // namespace orvantis::app
