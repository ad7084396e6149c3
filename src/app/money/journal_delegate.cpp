#include "app/money/journal_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "app/money/journal_model.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr int kHeaderHeight = 44;
constexpr int kRowHeight = 72;
const QColor kIncome(0x22, 0xA0, 0x6B);
const QColor kExpense(0xE1, 0x52, 0x52);

void draw_text(QPainter* painter, const QRect& rect, const QFont& font, const QColor& colour,
               const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(rect, flags,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
}

}  // namespace

void JournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QStringList texts = index.data(JournalModel::TextsRole).toStringList();
    const QRect area = option.rect.adjusted(0, 0, 0, -1);
    const QColor ink_colour(ink());
    const QColor muted_colour(muted());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(JournalModel::HeaderRole).toBool()) {
        painter->fillRect(area.adjusted(0, 6, 0, 0), QColor(soft()));
        const QFont badge_font = font_body(11, QFont::Bold);
        const int badge_width = QFontMetrics(badge_font).horizontalAdvance(texts.value(0)) + 16;
        QRect badge(area.left() + 14, area.top() + 14, badge_width, 22);
        QPainterPath pill;
        pill.addRoundedRect(badge, 6, 6);
        painter->fillPath(pill, QColor(0x6E, 0x4B, 0xF8));
        draw_text(painter, badge, badge_font, Qt::white, texts.value(0), Qt::AlignCenter);
        QRect line = area.adjusted(badge.right() + 12, 6, -14, 0);
        draw_text(painter, line, font_body(13, QFont::DemiBold), ink_colour,
                  texts.value(1) + QStringLiteral("   ") + texts.value(2));
        draw_text(painter, line, font_body(12, QFont::DemiBold), muted_colour, texts.value(3),
                  Qt::AlignRight | Qt::AlignVCenter);
    } else {
        if (option.state & QStyle::State_MouseOver) {
            painter->fillRect(area, QColor(soft()));
        }
        painter->fillRect(QRect(area.left() + 14, area.bottom(), area.width() - 28, 1),
                          QColor(border()));
        const QColor flow = index.data(JournalModel::IncomeRole).toBool() ? kIncome : kExpense;
        const QFont amount_font = font_head(15, QFont::Bold);
        const int amount_width = QFontMetrics(amount_font).horizontalAdvance(texts.value(4)) + 8;
        const QRect amount(area.right() - 14 - amount_width, area.top(), amount_width,
                           area.height());
        draw_text(painter, amount, amount_font, flow, texts.value(4),
                  Qt::AlignRight | Qt::AlignVCenter);
        const int left = area.left() + 18;
        const int width = amount.left() - 12 - left;
        draw_text(painter, QRect(left, area.top() + 8, width, 20), font_body(13, QFont::DemiBold),
                  ink_colour, texts.value(0));
        draw_text(painter, QRect(left, area.top() + 28, width, 18), font_body(12), muted_colour,
                  texts.value(1));
        const QFont kind_font = font_body(11, QFont::Bold);
        const int kind_width = QFontMetrics(kind_font).horizontalAdvance(texts.value(2)) + 10;
        draw_text(painter, QRect(left, area.top() + 47, kind_width, 18), kind_font, flow,
                  texts.value(2));
        draw_text(painter, QRect(left + kind_width, area.top() + 47, width - kind_width, 18),
                  font_body(11), muted_colour, texts.value(3));
    }
    painter->restore();
}

QSize JournalDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int height = index.data(JournalModel::HeaderRole).toBool() ? kHeaderHeight : kRowHeight;
    return {option.rect.width(), height};
}

}  // namespace vendello::app
