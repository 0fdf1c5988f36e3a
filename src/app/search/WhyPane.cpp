/*
 * Explains under the result grid why the current row was found. SetResult takes the request a run
 * used, builds a ResultExplainer from a copy of it on a worker thread, and OnPrepared keeps it.
 * Refresh runs when the current row changes, when the model resets and once the explainer is
 * ready. It chooses one text: not from a search, no row, preparing, or Describe's HTML of the
 * row's explanation. The Same/Different buttons and the menu commands of AddDecisionCommands turn
 * the shown explanation's four keys into a Decision sent through DecisionWanted, and they are
 * offered only while CanDecide holds.
 */
#include "search/WhyPane.h"

#include "AppTexts.h"
#include "core/search/RunContext.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusLook.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace orvantis::app {

namespace {

QString Html(std::string_view cp1251)
{
    // The text is escaped for the rich-text label, so a cell holding < or & shows literally.
    return ToQString(cp1251).toHtmlEscaped();
}

// The explanation's own words (captions, verdicts, measures) in the interface's language.
QString Words(std::string_view cp1251)
{
    // Unlike Html, the text goes through CoreText before it is escaped.
    return CoreText(cp1251).toHtmlEscaped();
}

// "header: cell" for the row's non-empty data cells.
QString RowCells(const catalog::CatalogTable& table, int row)
{
    QStringList cells;
    // Row 0 is the header, and a row outside the table gives no text.
    if (row < 1 || row >= table.RowCount())
        return {};
    // Column 0 is skipped; Refresh reads it as the row's number.
    for (int c = 1; c < table.ColCount(); ++c) {
        const std::string_view cell = table.Cell(c, row);
        if (!cell.empty())
            cells.append(QStringLiteral("<i>") + Html(table.Cell(c, 0)) + QStringLiteral(":</i> ") + Html(cell));
    }
    return cells.join(QStringLiteral("; "));
}

} // namespace

WhyPane::WhyPane(CatalogGrid* grid, CatalogTableModel* model, QWidget* parent)
    : QFrame(parent), m_grid(grid), m_model(model)
{
    setObjectName(QStringLiteral("whyPane"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // the table takes the rest of the page
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(2);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("btWhy"));
    m_header->setText(texts::WhyPaneTitle());
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    layout->addWidget(m_header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("whyBody"));
    auto* body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_text = new QLabel(scroll);
    m_text->setObjectName(QStringLiteral("lbWhy"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setAccessibleName(texts::WhyPaneTitle());
    scroll->setWidget(m_text);
    // Between 110 and 170 pixels tall; longer explanations scroll.
    scroll->setMinimumHeight(110);
    scroll->setMaximumHeight(170);
    body->addWidget(scroll, 1);

    auto* commands = new QVBoxLayout;
    m_same = new QPushButton(texts::SameAlbumCommand(), m_body);
    m_same->setObjectName(QStringLiteral("btSameAlbum"));
    m_other = new QPushButton(texts::OtherAlbumCommand(), m_body);
    m_other->setObjectName(QStringLiteral("btOtherAlbum"));
    m_note = new QLabel(m_body);
    m_note->setObjectName(QStringLiteral("lbWhyNote"));
    m_note->setWordWrap(true);
    // The note wraps within one and a half button widths, so it does not widen the button column.
    m_note->setMaximumWidth(m_same->sizeHint().width() * 3 / 2);
    commands->addWidget(m_same);
    commands->addWidget(m_other);
    commands->addWidget(m_note);
    commands->addStretch(1);
    body->addLayout(commands);
    layout->addWidget(m_body);

    connect(m_header, &QToolButton::toggled, this, &WhyPane::SetExpanded);
    connect(m_same, &QPushButton::clicked, this, [this] { Decide(search::Verdict::Same); });
    connect(m_other, &QPushButton::clicked, this, [this] { Decide(search::Verdict::Different); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &WhyPane::Refresh);
    connect(m_model, &QAbstractItemModel::modelReset, this, &WhyPane::Refresh);
    connect(&m_preparing, &QFutureWatcher<std::shared_ptr<search::ResultExplainer>>::finished, this,
            &WhyPane::OnPrepared);
    // The first Refresh fills the label before any result exists.
    Refresh();
}

// A build still going keeps its own copy of the request and ends on its own.
WhyPane::~WhyPane() = default;

bool WhyPane::Expanded() const
{
    return m_header->isChecked();
}

void WhyPane::SetExpanded(bool expanded)
{
    // The toggled signal brings the call back here with the same value, and this check then stops
    // the loop.
    if (m_header->isChecked() != expanded)
        m_header->setChecked(expanded); // comes back here through toggled
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}

void WhyPane::SetResult(std::shared_ptr<const search::SearchRequest> request)
{
    m_request = std::move(request);
    // The old explainer is dropped at once, so Refresh says preparing instead of explaining with
    // it.
    m_explainer.reset();
    m_note->clear();
    if (m_request) {
        // The worker gets its own copy of the request. Giving the watcher a new future means an
        // earlier build's result is never taken.
        m_preparing.setFuture(QtConcurrent::run([request = *m_request]() mutable {
            auto explainer = std::make_shared<search::ResultExplainer>(std::move(request));
            explainer->Prepare();
            return explainer;
        }));
    } else {
        // An empty future leaves no build pending for OnPrepared.
        m_preparing.setFuture({});
    }
    Refresh();
}

void WhyPane::OnPrepared()
{
    // A request cleared meanwhile, a cancelled build or a build without a result leaves the pane
    // as it is.
    if (!m_request || m_preparing.future().isCanceled() || m_preparing.future().resultCount() == 0)
        return;
    m_explainer = m_preparing.result();
    Refresh();
}

void WhyPane::Refresh()
{
    m_shown.reset();
    const QModelIndex current = m_grid->currentIndex();
    const catalog::CatalogTable& table = m_model->Table();
    // Grid rows count from 0 below the header, and table rows from 1 after it. Grid row 0 is table
    // row 1, and -1 means no current row.
    const int r = current.isValid() ? current.row() + 1 : -1;
    // A row counts only when its column 0 is non-empty.
    const bool hasRow = r >= 1 && r < table.RowCount() && !table.Cell(0, r).empty();
    // Without a request, more than two table rows (the header and more than one row) or a real row
    // give WhyNotFromSearch; an empty table gives WhyNoRowSelected.
    if (!m_request)
        ShowText(hasRow || table.RowCount() > 2 ? texts::WhyNotFromSearch() : texts::WhyNoRowSelected());
    else if (!hasRow)
        ShowText(texts::WhyNoRowSelected());
    else if (!m_explainer)
        ShowText(texts::WhyPreparing());
    else {
        // A table without a status column explains the row with no status.
        const int statusColumn = ReconcileStatusColumn(table);
        const auto status = statusColumn > 0 ? search::StatusOfText(table.Cell(statusColumn, r)) : std::nullopt;
        m_shown = m_explainer->Explain(search::RowNumberOf(table.Cell(0, r)), status);
        ShowText(Describe(*m_shown));
    }
    // m_shown was reset at the top, so every text but an explanation leaves both buttons disabled.
    m_same->setEnabled(CanDecide());
    m_other->setEnabled(CanDecide());
    emit Explained();
}

void WhyPane::ShowText(const QString& html)
{
    m_text->setText(html);
}

QString WhyPane::Describe(const search::Explanation& e) const
{
    // In the duplicates operation both the row and its partner are Master rows; otherwise the row
    // comes from Slave.
    const bool duplicates = m_request->Mode == search::SearchMode::MasterDuplicates;
    const catalog::CatalogTable& own = duplicates ? *m_request->Master.Table : *m_request->Slave.Table;
    const catalog::CatalogTable& master = *m_request->Master.Table;
    const bool partner = e.PartnerRow >= 0;
    // The explanation's own fields, as the command line writes them: the row and its partner side by
    // side (cells, then the keys), then the verdict, pass, measures and scores on one line.
    const std::vector<std::string> header = search::ExplanationHeader();
    const std::vector<std::string> cells = search::ExplanationCells(e);
    // Indices past the cells give an empty string instead of reading out of range.
    const auto cell = [&cells](std::size_t i) { return i < cells.size() ? Html(cells[i]) : QString(); };
    const auto line = [](const QString& caption, const QString& mine, const QString& theirs) {
        return QStringLiteral("<tr><td><i>") + caption + QStringLiteral("</i>&nbsp;&nbsp;</td><td>") + mine +
               QStringLiteral("&nbsp;&nbsp;&nbsp;</td><td>") + theirs + QStringLiteral("</td></tr>");
    };
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    // The artists operation meets a name of the search list, not a Master row.
    const QString partnerTitle = !partner          ? texts::WhyNoPartner()
                                 : e.PartnerInList ? texts::WhySearchListLine(e.PartnerRow)
                                                   : texts::WhyPartnerRow(e.PartnerRow);
    QString partnerCells;
    if (partner && e.PartnerInList) {
        // List partners are 1-based, so PartnerRow 3 is SearchList[2]; a line beyond the list
        // shows no cells.
        const auto listLine = static_cast<std::size_t>(e.PartnerRow - 1);
        if (listLine < m_request->SearchList.size())
            partnerCells = Html(m_request->SearchList[listLine]);
    } else if (partner) {
        partnerCells = RowCells(master, e.PartnerRow);
    }
    html += line(QString(),
                 QStringLiteral("<b>") + texts::WhyRowOf(duplicates, e.Row).toHtmlEscaped() + QStringLiteral("</b>"),
                 QStringLiteral("<b>") + partnerTitle.toHtmlEscaped() + QStringLiteral("</b>"));
    html += line(QString(), RowCells(own, e.Row), partnerCells);
    // Cells 1 and 2 are the row's keys, and 4 and 5 are the partner's.
    html += line(Words(header[1]), cell(1), cell(4)); // the artist keys
    html += line(Words(header[2]), cell(2), cell(5)); // the album keys
    html += QStringLiteral("</table>");
    QStringList rest;
    // Fields from index 6 on are shown only when non-empty, joined with a middle dot.
    for (std::size_t i = 6; i < header.size(); ++i)
        if (i < cells.size() && !cells[i].empty())
            rest.append(QStringLiteral("<i>") + Words(header[i]) + QStringLiteral(":</i> ") + Words(cells[i]));
    return html + rest.join(QStringLiteral(" &nbsp;&middot;&nbsp; "));
}

bool WhyPane::CanDecide() const
{
    // A decision needs a partner and all four keys, because Decide copies exactly those into the
    // Decision.
    return m_shown && m_shown->PartnerRow >= 0 && !m_shown->ArtistKey.empty() && !m_shown->AlbumKey.empty() &&
           !m_shown->PartnerArtistKey.empty() && !m_shown->PartnerAlbumKey.empty();
}

void WhyPane::Decide(search::Verdict verdict)
{
    // The guard keeps a menu action or button that fires without a decidable explanation from
    // emitting empty keys.
    if (!CanDecide())
        return;
    search::Decision decision;
    decision.What = verdict;
    decision.Artist = m_shown->ArtistKey;
    decision.Album = m_shown->AlbumKey;
    decision.OtherArtist = m_shown->PartnerArtistKey;
    decision.OtherAlbum = m_shown->PartnerAlbumKey;
    emit DecisionWanted(decision);
}

void WhyPane::ShowNote(const QString& text)
{
    m_note->setText(text);
}

void WhyPane::AddDecisionCommands(QMenu* menu, std::function<bool()> menuIsForResult)
{
    QAction* separator = menu->addSeparator();
    QAction* same = menu->addAction(texts::SameAlbumCommand());
    same->setObjectName(QStringLiteral("actSameAlbum"));
    QAction* other = menu->addAction(texts::OtherAlbumCommand());
    other->setObjectName(QStringLiteral("actOtherAlbum"));
    connect(same, &QAction::triggered, this, [this] { Decide(search::Verdict::Same); });
    connect(other, &QAction::triggered, this, [this] { Decide(search::Verdict::Different); });
    // Visibility is worked out again each time the menu opens. forResult says whether this opening
    // concerns the result, and CanDecide whether the shown row can be decided.
    connect(menu, &QMenu::aboutToShow, this, [this, separator, same, other, forResult = std::move(menuIsForResult)] {
        const bool shown = forResult() && CanDecide();
        for (QAction* action : {separator, same, other})
            action->setVisible(shown);
    });
}

} // namespace orvantis::app
