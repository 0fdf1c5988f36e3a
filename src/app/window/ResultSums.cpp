#include "window/ResultSums.h"

#include "RunCommand.h"
#include "core/catalog/CellSum.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "platform/RefuseTyping.h"
#include "platform/TextConvert.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace orvantis::app {

ResultSums::ResultSums(const Controls& controls, const CatalogTableModel& result, const SettingsModel& settings,
                       UserDialogs& dialogs, const text::RegionalFormats& formats, QObject* parent)
    : QObject(parent), m_controls(controls), m_result(result), m_settings(settings), m_dialogs(dialogs),
      m_formats(formats)
{
    m_controls.Calculator->setIcon(m_controls.Calculator->style()->standardIcon(QStyle::SP_ComputerIcon));
    RefuseTyping(m_controls.Mode);
    connect(m_controls.Calculator, &QToolButton::clicked, this,
            [this] { RunCommand([&] { m_dialogs.StartCalculator(); }); });
    connect(m_controls.Mode, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_controls.Unit->setText(ToQString(catalog::SumUnit(index))); });
    connect(m_controls.Mode, &QComboBox::activated, this, [this] { SumSelectedCells(); });
    connect(m_controls.Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SumSelectedCells(); });
}

void ResultSums::ShowUnit()
{
    m_controls.Unit->setText(ToQString(catalog::SumUnit(m_settings.Options().SummMode)));
}

void ResultSums::SumSelectedCells()
{
    std::vector<catalog::CellBlock> blocks;
    const QItemSelectionModel* selection = m_controls.Grid->selectionModel();
    for (const QItemSelectionRange& range : selection->selection())
        blocks.push_back({range.left() + 1, range.right() + 1, range.top() + 1, range.bottom() + 1});
    const QModelIndex current = selection->currentIndex();
    if (blocks.empty() && current.isValid())
        blocks.push_back({current.column() + 1, current.column() + 1, current.row() + 1, current.row() + 1});
    const catalog::ShownSum shown =
        catalog::SumSelectedCells(m_result.Table(), blocks, m_settings.Options().SummMode, m_formats);
    m_controls.Sum->setText(ToQString(shown.Text));
    m_controls.Unit->setText(ToQString(shown.Unit));
}

} // namespace orvantis::app
