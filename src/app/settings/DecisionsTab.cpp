#include "settings/DecisionsTab.h"

#include "AppTexts.h"
#include "settings/DecisionsStore.h"
#include "settings/NumberField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace orvantis::app {

namespace {

QString SideText(const std::string& artist, const std::string& album)
{
    return ToQString(artist) + QStringLiteral(" - ") + ToQString(album);
}

QString DecisionText(const search::Decision& d)
{
    return texts::DecisionShown(d.What == search::Verdict::Same) + QStringLiteral(":  ") + SideText(d.Artist, d.Album) +
           QStringLiteral("  |  ") + SideText(d.OtherArtist, d.OtherAlbum);
}

} // namespace

DecisionsTab::DecisionsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DecisionsTab"));
    auto* layout = new QVBoxLayout(this);
    m_use = new QCheckBox(texts::UseDecisionsCaption(), this);
    m_use->setObjectName(QStringLiteral("chbUseDecisions"));
    layout->addWidget(m_use);

    auto* floorRow = new QHBoxLayout;
    auto* floorLabel = new QLabel(texts::NearestFloorCaption(), this);
    m_floor = new NumberField(this);
    m_floor->setObjectName(QStringLiteral("seNearestFloor"));
    m_floor->setMinimumWidth(70);
    floorLabel->setBuddy(m_floor);
    floorRow->addWidget(floorLabel);
    floorRow->addWidget(m_floor);
    floorRow->addStretch(1);
    layout->addLayout(floorRow);

    auto* listLabel = new QLabel(texts::DecisionsListCaption(), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbDecisions"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAccessibleName(texts::DecisionsListCaption());
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_remove = new QPushButton(texts::DeleteDecisionCommand(), this);
    m_remove->setObjectName(QStringLiteral("btDeleteDecision"));
    m_remove->setEnabled(false);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_remove, &QPushButton::clicked, this, &DecisionsTab::RemoveSelected);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    auto* del = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &DecisionsTab::RemoveSelected);
}

void DecisionsTab::SetStore(DecisionsStore* store, std::function<void(const QString&)> warn)
{
    if (m_store != nullptr)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_warn = std::move(warn);
    if (m_store != nullptr)
        connect(m_store, &DecisionsStore::Changed, this, &DecisionsTab::Fill);
    Fill();
}

void DecisionsTab::Fill()
{
    m_list->clear();
    if (m_store == nullptr)
        return;
    QStringList lines;
    for (const search::Decision& d : m_store->Value().List())
        lines.append(DecisionText(d));
    m_list->addItems(lines);
}

void DecisionsTab::RemoveSelected()
{
    if (m_store == nullptr)
        return;
    std::vector<int> rows;
    for (const QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    std::sort(rows.rbegin(), rows.rend()); // from the end, so that the indexes stay valid
    QString failure;
    for (const int row : rows) {
        const QString error = m_store->Remove(static_cast<std::size_t>(row));
        if (!error.isEmpty())
            failure = error;
    }
    if (!failure.isEmpty() && m_warn)
        m_warn(failure);
}

} // namespace orvantis::app
