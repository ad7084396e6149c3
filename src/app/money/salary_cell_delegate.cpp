#include "app/money/salary_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/money/salary_table_model.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 14;
constexpr int kSpacing = 5;
constexpr int kBadgePadX = 8;
constexpr int kBadgePadY = 3;
const QColor kOverpay(0xDC, 0x26, 0x26);

struct Line {
    QString text;
    CellLine look;
};

std::vector<Line> lines_of(const QModelIndex& index) {
    std::vector<Line> out;
    for (const QVariant& item : index.data(SalaryTableModel::LinesRole).toList()) {
        const QVariantList pair = item.toList();
        out.push_back({pair.value(0).toString(), static_cast<CellLine>(pair.value(1).toInt())});
    }
    return out;
}

QFont font_of(CellLine look) {
    switch (look) {
        case CellLine::strong:
            return font_head(13, QFont::DemiBold);
        case CellLine::overpay:
            return font_body(13, QFont::Bold);
        case CellLine::badge:
            return font_body(11, QFont::DemiBold);
        case CellLine::muted:
            return font_body(12);
        default:
            return font_body(13);
    }
}

int text_flags() {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

// The rectangle the line's text takes at this width; a badge adds its padding.
QRect line_rect(const Line& line, int width) {
    const int inner = line.look == CellLine::badge ? width - 2 * kBadgePadX : width;
    QRect rect =
        QFontMetrics(font_of(line.look))
            .boundingRect(QRect(0, 0, std::max(inner, 20), 10000), text_flags(), line.text);
    if (line.look == CellLine::badge) {
        rect.adjust(0, 0, 2 * kBadgePadX, 2 * kBadgePadY);
    }
    return rect;
}

}  // namespace

void SalaryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The row's background and hover as the view draws them, without the plain text.
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, view);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int width = option.rect.width() - 2 * kPadX;
    int y = option.rect.top() + kPadY;
    for (const Line& line : lines_of(index)) {
        const QRect size = line_rect(line, width);
        const QRect box(option.rect.left() + kPadX, y, std::min(size.width(), width),
                        size.height());
        painter->setFont(font_of(line.look));
        if (line.look == CellLine::badge) {
            QPainterPath path;
            path.addRoundedRect(box, 5, 5);
            painter->fillPath(path,
                              is_dark() ? QColor(0x3A, 0x1F, 0x24) : QColor(0xFE, 0xE2, 0xE2));
            painter->setPen(kOverpay);
            painter->drawText(box.adjusted(kBadgePadX, kBadgePadY, -kBadgePadX, -kBadgePadY),
                              text_flags(), line.text);
        } else {
            painter->setPen(line.look == CellLine::overpay ? kOverpay
                            : line.look == CellLine::muted ? QColor(muted())
                                                           : QColor(ink()));
            painter->drawText(box, text_flags(), line.text);
        }
        y += size.height() + kSpacing;
    }
    painter->restore();
}

QSize SalaryCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const std::vector<Line> lines = lines_of(index);
    // A column not laid out yet is measured at a plain width.
    const int column_width = option.rect.width() > 0 ? option.rect.width() : 160;
    int height = 2 * kPadY;
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        height += line_rect(line, column_width - 2 * kPadX).height() + (i ? kSpacing : 0);
        // The natural width, for the columns that fit their content.
        const QFontMetrics metrics(font_of(line.look));
        for (const QString& part : line.text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(part) +
                                          (line.look == CellLine::badge ? 2 * kBadgePadX : 0));
        }
    }
    return {widest + 2 * kPadX, std::max(height, kMinRowHeight)};
}

}  // namespace vendello::app
