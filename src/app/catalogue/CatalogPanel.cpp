#include "catalogue/CatalogPanel.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "catalogue/FileDropTarget.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridPane.h"
#include "grid/StatusPanels.h"
#include "platform/RefuseTyping.h"
#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace orvantis::app {

namespace {

const QStringList& StructureItems()
{
    static const QStringList items = {
        QStringLiteral("[1] Artist,  [2] Album"),        QStringLiteral("[1] Artist,  [2] Year + Album"),
        QStringLiteral("[1] Artist,  [2] Album + Year"), QStringLiteral("[1] Artist + Year + Album"),
        QStringLiteral("[1] Artist + Album + Year"),
    };
    return items;
}

QLabel* StripLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CatalogPanel::CatalogPanel(CatalogSide side, const SettingsModel& settings, QWidget* parent)
    : QWidget(parent), m_side(side), m_settings(settings)
{
    const QString name = IsMaster() ? QStringLiteral("Master") : QStringLiteral("Slave");
    setObjectName(IsMaster() ? QStringLiteral("P4") : QStringLiteral("P2"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    BuildHeaderStrip();

    m_model = new CatalogTableModel(this);
    m_grid = new CatalogGrid(this);
    m_grid->setObjectName(name + QStringLiteral("Grid"));
    m_grid->setAccessibleName(name); // a screen reader says which of the three tables it is in
    m_grid->SetCatalogModel(m_model);
    m_bar = new StatusPanels(this);
    m_bar->setObjectName(name + QStringLiteral("Bar"));
    m_bar->SetText(0, QStringLiteral("0"));
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(1);
    // The table buttons' panel at the right; chbMPanel / chbSPanel show or hide it.
    m_rightPanel = new QFrame(this);
    m_rightPanel->setObjectName(name + QStringLiteral("RightPanel"));
    m_rightPanel->setFrameShape(QFrame::StyledPanel);
    m_rightPanel->setFixedWidth(28);
    auto* panelColumn = new QVBoxLayout(m_rightPanel);
    panelColumn->setContentsMargins(1, 1, 1, 1);
    panelColumn->setSpacing(1);
    m_frame = new GridPane(IsMaster() ? TableKind::Master : TableKind::Slave, m_grid, m_bar, m_rightPanel, this);
    m_frame->SetPathSource([this] { return m_shownPath; });
    gridRow->addWidget(m_frame, 1);
    gridRow->addWidget(m_rightPanel);
    layout->addLayout(gridRow, 1);
    m_drop = new FileDropTarget(name + QStringLiteral("DropFiles"), m_grid);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(name + QStringLiteral("Tab"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(texts::FirstSheetTab());
    layout->addWidget(m_tabs);
    layout->addWidget(m_bar);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            emit SheetChosen(index);
    });
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == m_tabs->currentIndex())
            emit ShownSheetClicked();
    });
    // The detection follows a column deletion when switched on, and a double click on a cell always.
    connect(m_frame, &GridPane::ColumnsDeleted, this, [this] {
        RunCommand([&] {
            if (m_settings.Options().AutoSetBitrateCol)
                AutoSetColumnNumbers();
        });
    });
    connect(m_grid, &CatalogGrid::CellDoubleClicked, this, [this] { RunCommand([&] { AutoSetColumnNumbers(); }); });
}

void CatalogPanel::BuildHeaderStrip()
{
    const QString name = IsMaster() ? QStringLiteral("Master") : QStringLiteral("Slave");
    auto* strip = new QFrame(this);
    strip->setObjectName(name + QStringLiteral("Header"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(3, 1, 3, 1);
    row->setSpacing(3);

    AddCaption(*row, strip, name);
    AddFileButtons(*row, strip, name);
    AddStructureAndColumns(*row, strip, name);
    row->addStretch(1);
    m_chbPanel = new QCheckBox(strip);
    m_chbPanel->setObjectName(IsMaster() ? QStringLiteral("chbMPanel") : QStringLiteral("chbSPanel"));
    m_chbPanel->setToolTip(QCoreApplication::translate("CatalogPanel", "Показать - скрыть боковую панель"));
    m_chbPanel->setAccessibleName(m_chbPanel->toolTip());
    row->addWidget(m_chbPanel);
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);
}

void CatalogPanel::AddCaption(QHBoxLayout& row, QFrame* strip, const QString& name)
{
    auto* caption = StripLabel(IsMaster() ? QStringLiteral("MASTER") : QStringLiteral("SLAVE"), strip);
    caption->setObjectName(name + QStringLiteral("Caption"));
    QFont captionFont = caption->font();
    captionFont.setItalic(true);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    // Both sides' strips line up whatever the caption.
    caption->setMinimumWidth(QFontMetrics(captionFont).horizontalAdvance(QStringLiteral("MASTER")) + 2);
    caption->setStyleSheet(IsMaster() ? QStringLiteral("color: navy;") : QStringLiteral("color: green;"));
    row.addWidget(caption);
}

void CatalogPanel::AddFileButtons(QHBoxLayout& row, QFrame* strip, const QString& name)
{
    row.addWidget(StripLabel(QCoreApplication::translate("CatalogPanel", "ФАЙЛ >"), strip));
    m_btOpen = new QToolButton(strip);
    m_btOpen->setObjectName(QStringLiteral("btOpen") + name + QStringLiteral("XLS"));
    m_btOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_btOpen->setToolTip(IsMaster() ? QCoreApplication::translate("CatalogPanel", "Загрузить Master-файл [Ctrl+O]")
                                    : QCoreApplication::translate("CatalogPanel", "Загрузить Slave-файл [Ctrl+O]"));
    row.addWidget(m_btOpen);
    m_btView = new QToolButton(strip);
    m_btView->setObjectName(QStringLiteral("btView") + name + QStringLiteral("File"));
    m_btView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_btView->setToolTip(IsMaster()
                             ? QCoreApplication::translate("CatalogPanel", "Просмотр Master-файла в Excel [Ctrl+E]")
                             : QCoreApplication::translate("CatalogPanel", "Просмотр Slave-файла в Excel [Ctrl+E]"));
    // Open, own catalogue, copy from the result, view: in this order on the strip.
    auto* loadMyCat = new QToolButton(strip);
    loadMyCat->setObjectName(QStringLiteral("btLoadMyCatTo") + name);
    loadMyCat->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    loadMyCat->setToolTip(QCoreApplication::translate("CatalogPanel", "Загрузить в %1 \"Свой каталог\"").arg(name));
    row.addWidget(loadMyCat);
    auto* copyFromResult = new QToolButton(strip);
    copyFromResult->setObjectName(QStringLiteral("btCopyTo") + name);
    copyFromResult->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    copyFromResult->setToolTip(QCoreApplication::translate("CatalogPanel", "Копировать из результата в %1").arg(name));
    row.addWidget(copyFromResult);
    row.addWidget(m_btView);
    for (QToolButton* button : {loadMyCat, copyFromResult})
        button->setAccessibleName(button->toolTip());
    connect(m_btOpen, &QToolButton::clicked, this, &CatalogPanel::OpenRequested);
    connect(m_btView, &QToolButton::clicked, this, &CatalogPanel::ViewRequested);
    connect(loadMyCat, &QToolButton::clicked, this, &CatalogPanel::LoadMyCatRequested);
    connect(copyFromResult, &QToolButton::clicked, this, &CatalogPanel::CopyFromResultRequested);
}

void CatalogPanel::AddStructureAndColumns(QHBoxLayout& row, QFrame* strip, const QString& name)
{
    row.addSpacing(4);
    auto* structureLabel = StripLabel(QCoreApplication::translate("CatalogPanel", "СТРУКТУРА >"), strip);
    row.addWidget(structureLabel);
    m_cbStructure = new QComboBox(strip);
    structureLabel->setBuddy(m_cbStructure);
    m_cbStructure->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Structure"));
    m_cbStructure->addItems(StructureItems());
    m_cbStructure->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RefuseTyping(m_cbStructure);
    row.addWidget(m_cbStructure);
    connect(m_cbStructure, &QComboBox::currentIndexChanged, this,
            [this](int index) { RunCommand([&] { StructureChange(index); }); });

    row.addSpacing(4);
    static const char* const labels[] = {"[1] >", "[2] >", "[Q] >"};
    static const char* const roles[] = {"Art", "Alb", "Bitr"};
    static const char* const hints[] = {"ARTIST", "ALBUM", "BITRATE"};
    for (int i = 0; i < 3; ++i) {
        row.addWidget(StripLabel(QString::fromLatin1(labels[i]), strip));
        auto* spin = new QSpinBox(strip);
        spin->setObjectName(QStringLiteral("se") + name + QString::fromLatin1(roles[i]));
        spin->setToolTip(
            QCoreApplication::translate("CatalogPanel", "Номер колонки %1").arg(QString::fromLatin1(hints[i])));
        spin->setRange(1, 1);
        spin->setFixedWidth(44);
        m_numbers[static_cast<std::size_t>(i)] = spin;
        row.addWidget(spin);
        const auto number = static_cast<Number>(i);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, number](int value) { RunCommand([&] { NumberChange(number, value); }); });
    }
}

int CatalogPanel::Structure() const
{
    return m_cbStructure->currentIndex();
}

void CatalogPanel::ReplaceTabs(const QStringList& names)
{
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(m_tabs->count() - 1);
    for (const QString& tabName : names)
        m_tabs->addTab(tabName);
    m_tabs->setCurrentIndex(0);
    m_shownSheet = 0;
}

void CatalogPanel::SelectTabQuietly(int index)
{
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(index);
}

void CatalogPanel::AfterCatalogLoad(const QString& path)
{
    const catalog::CatalogTable& table = m_model->Table();
    SetShownPath(QDir::toNativeSeparators(path));
    m_bar->SetText(0, QString::number(table.RowCount() - 1));
    {
        const QSignalBlocker quiet(m_cbStructure);
        m_cbStructure->setCurrentIndex(0);
    }
    catalog::SideColumns columns = m_columns;
    columns.Album.Enabled = true;
    catalog::ColumnsAfterLoad(columns, table, m_settings.Options().AutoSetBitrateCol);
    ShowColumns(columns);
    m_grid->FitColumnWidths();
}

void CatalogPanel::SetShownPath(const QString& text)
{
    m_shownPath = text;
    m_bar->SetText(1, text);
}

void CatalogPanel::SetBitrateInUse(bool inUse)
{
    m_bitrateInUse = inUse;
    m_numbers[Bitrate]->setEnabled(inUse && m_columns.Bitrate.Enabled);
}

void CatalogPanel::AutoSetColumnNumbers()
{
    catalog::SideColumns columns = m_columns;
    catalog::AutoSetColumnNumbers(columns, m_model->Table(), Structure());
    ShowColumns(columns);
}

void CatalogPanel::DetectBitrateNumber()
{
    catalog::SideColumns columns = m_columns;
    const int found = catalog::FindBitrateColumn(m_model->Table(), Structure());
    columns.Bitrate.Set(found == -1 ? columns.Album.Value : found);
    ShowColumns(columns);
}

void CatalogPanel::ReapplyStructure()
{
    StructureChange(Structure());
}

void CatalogPanel::StructureChange(int index)
{
    if (index < 0)
        return;
    catalog::SideColumns columns = m_columns;
    catalog::ApplyStructureChange(columns, m_model->Table(), index, m_settings.Options().AutoSetBitrateCol);
    ShowColumns(columns);
}

catalog::ColumnNumber& CatalogPanel::NumberOf(Number number)
{
    switch (number) {
    case Artist:
        return m_columns.Artist;
    case Album:
        return m_columns.Album;
    case Bitrate:
        break;
    }
    return m_columns.Bitrate;
}

void CatalogPanel::ShowColumns(const catalog::SideColumns& columns)
{
    m_columns = columns;
    // In the order the detection sets them, so that the album column ends up selected.
    for (const Number number : {Bitrate, Artist, Album}) {
        const catalog::ColumnNumber& wanted = NumberOf(number);
        QSpinBox* spin = m_numbers[number];
        const int before = spin->value();
        {
            const QSignalBlocker quiet(spin);
            if (wanted.Minimum == 0 && wanted.Maximum == 0)
                spin->setRange(0, std::numeric_limits<int>::max()); // no limit
            else
                spin->setRange(wanted.Minimum, wanted.Maximum);
            spin->setValue(wanted.Value);
        }
        spin->setEnabled(number == Bitrate ? wanted.Enabled && m_bitrateInUse : wanted.Enabled);
        if (spin->value() != before)
            NumberChange(number, spin->value());
    }
}

void CatalogPanel::NumberChange(Number number, int value)
{
    NumberOf(number).Set(value);
    if (value == 0)
        return;
    if (number == Bitrate && !m_settings.Options().Work2Bitr)
        return;
    m_grid->SelectWholeColumn(value);
}

} // namespace orvantis::app
