/*
 * Gives each reconciliation status a fixed colour and glyph text. From these it blends row tints
 * into the palette's base colour and paints icons as a rimmed disc with the glyph at three sizes.
 * ReconcileStatusColumn recognises a result by the header texts of its last ReconcileColumnCount
 * columns.
 */
#include "grid/StatusLook.h"

#include "core/text/Texts.h"

#include <QPainter>
#include <QPixmap>

namespace orvantis::app {

namespace {

// Doubtful and any unlisted value fall through to the third colour.
QColor StatusColour(search::ReconcileStatus status)
{
    switch (status) {
    case search::ReconcileStatus::InMaster:
        return {0x00, 0x9E, 0x73};
    case search::ReconcileStatus::NotInMaster:
        return {0xD5, 0x5E, 0x00};
    case search::ReconcileStatus::Doubtful:
        break;
    }
    return {0xF0, 0xE4, 0x42};
}

QString GlyphText(search::ReconcileStatus status)
{
    switch (status) {
    case search::ReconcileStatus::InMaster:
        return QStringLiteral("\u2713");
    case search::ReconcileStatus::NotInMaster:
        return QStringLiteral("\u2717");
    case search::ReconcileStatus::Doubtful:
        break;
    }
    return QStringLiteral("?");
}

QIcon PaintGlyph(search::ReconcileStatus status, const QColor& rim)
{
    QIcon icon;
    // One pixmap per size, with the glyph font at 3/4 of the side (12, 18 and 24 px); the painter
    // is ended before each pixmap is added.
    for (const int side : {16, 24, 32}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(rim, 1));
        painter.setBrush(StatusColour(status));
        painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::black); // dark on all three colours, whatever the theme
        painter.drawText(picture.rect(), Qt::AlignCenter, GlyphText(status));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

int ReconcileStatusColumn(const catalog::CatalogTable& table) noexcept
{
    // first is the first added column. Too few columns, a first landing on column 0, or no rows
    // give -1; otherwise both header cells in row 0 must match.
    const int first = table.ColCount() - search::ReconcileColumnCount;
    if (first < 1 || table.RowCount() < 1)
        return -1;
    return table.Cell(first, 0) == texts::ReconcileStatusHeader && table.Cell(first + 1, 0) == texts::ReconcileRowHeader
               ? first
               : -1;
}

QColor StatusTint(search::ReconcileStatus status, const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor tint = StatusColour(status);
    // A dark base needs more of the colour to show; the text colour keeps its contrast either way.
    const double share = base.lightness() < 128 ? 0.35 : 0.25;
    const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

QIcon StatusGlyph(search::ReconcileStatus status, const QPalette& palette)
{
    return PaintGlyph(status, palette.color(QPalette::Text));
}

} // namespace orvantis::app
