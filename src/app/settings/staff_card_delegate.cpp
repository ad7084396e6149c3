#include "app/settings/staff_card_delegate.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "app/settings/staff_table_model.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr int kPadX = 14;
constexpr int kPadTop = 14;
constexpr int kPadBottom = 12;
constexpr int kSpacing = 6;
constexpr int kButton = 30;
constexpr int kCaptionWidth = 90;
constexpr int kLine = 22;

const char* kDashColour = "#9CA3AF";
const char* kFinesColour = "#C2410C";

}  // namespace

std::vector<CellButton> staff_buttons(int size) {
    return {{QStringLiteral("fine"), QStringLiteral("₽"), QStringLiteral("Штраф"),
             QStringLiteral("whActBtn"), size, size},
            {QStringLiteral("edit"), QStringLiteral("✎"), QStringLiteral("Изменить"),
             QStringLiteral("whActBtn"), size, size},
            {QStringLiteral("delete"), QStringLiteral("×"), QStringLiteral("Удалить"),
             QStringLiteral("whActDanger"), size, size}};
}

StaffCardDelegate::StaffCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_buttons(staff_buttons(kButton)) {}

QRect StaffCardDelegate::card_rect(const QRect& cell) {
    return cell.adjusted(0, 0, -kGap, -kGap);
}

std::vector<QRect> StaffCardDelegate::button_rects(const QRect& cell) const {
    const QRect card = card_rect(cell);
    std::vector<QRect> out;
    int left = card.left() + kPadX;
    const int top = card.bottom() - kPadBottom - kButton + 1;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        out.emplace_back(left, top, kButton, kButton);
        left += kButton + kSpacing;
    }
    return out;
}

QSize StaffCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return m_cell;
}

void StaffCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const auto* model = qobject_cast<const StaffTableModel*>(index.model());
    if (!model || index.row() >= model->rowCount()) {
        return;
    }
    const backend::EmployeeOut& employee = model->employee(index.row());
    const QRect card = card_rect(option.rect);
    const bool hover = option.state.testFlag(QStyle::State_MouseOver);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(hover ? themed("#D6D9E6", "#3A4154") : QColor(border()), 1));
    painter->setBrush(hover ? themed("#FFFFFF", "#1C2030") : QColor(panel()));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    const QColor ink_colour(ink());
    const QColor muted_colour(muted());
    const int left = card.left() + kPadX;
    const int width = card.width() - 2 * kPadX;
    int y = card.top() + kPadTop;

    // Top line: the number at the left, the position as a badge at the right.
    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() - 0.5);
    small.setWeight(QFont::DemiBold);
    painter->setFont(small);
    const QFontMetrics small_metrics(small);
    const QString number = QStringLiteral("№%1").arg(employee.id);
    painter->setPen(muted_colour);
    painter->drawText(QRect(left, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, number);
    const int badge_room = width - small_metrics.horizontalAdvance(number) - kSpacing * 2;
    const QString position =
        small_metrics.elidedText(staff_position(employee), Qt::ElideRight, badge_room - 16);
    const int badge_width = small_metrics.horizontalAdvance(position) + 16;
    const QRect badge(left + width - badge_width, y + 1, badge_width, kLine - 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(themed("#6E4BF8", "#8B72FF"));
    painter->drawRoundedRect(QRectF(badge), 9, 9);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, position);
    y += kLine + kSpacing;

    // The name: two lines at most, the second ending in "…" when it runs on.
    const QFont head = font_head(14, QFont::Bold);
    painter->setFont(head);
    painter->setPen(ink_colour);
    const QFontMetrics head_metrics(head);
    const QString name =
        employee.name.empty() ? QStringLiteral("Без имени") : QString::fromStdString(employee.name);
    const QRect name_box(left, y, width, head_metrics.lineSpacing() * 2);
    const QRect needed = head_metrics.boundingRect(name_box, Qt::TextWordWrap, name);
    if (needed.height() <= name_box.height()) {
        painter->drawText(name_box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, name);
    } else {
        painter->drawText(name_box, Qt::AlignLeft | Qt::AlignTop,
                          head_metrics.elidedText(name, Qt::ElideRight, width * 2 - width / 4));
    }
    y += name_box.height() + kSpacing;

    // Five captioned lines; a value that does not fit ends in "…".
    const QString email = QString::fromStdString(employee.email.value_or(""));
    const QString fines = staff_fines(employee);
    const struct {
        QString caption;
        QString value;
        const char* colour;
        bool strong;
    } lines[] = {
        {QStringLiteral("Email"), email.isEmpty() ? QStringLiteral("—") : email,
         email.isEmpty() ? kDashColour : nullptr, false},
        {QStringLiteral("Должность"), staff_position(employee), nullptr, false},
        {QStringLiteral("Зарплата"), money_text(employee.monthly_salary), nullptr, false},
        {QStringLiteral("Выплата"), QStringLiteral("%1 числа каждого месяца").arg(employee.pay_day),
         nullptr, false},
        {QStringLiteral("Штрафы"), fines.isEmpty() ? QStringLiteral("—") : fines,
         fines.isEmpty() ? kDashColour : kFinesColour, !fines.isEmpty()},
    };
    // At least 90 wide, and as wide as the longest caption in the present font.
    int caption_width = kCaptionWidth;
    for (const auto& line : lines) {
        caption_width =
            std::max(caption_width, QFontMetrics(option.font).horizontalAdvance(line.caption) + 8);
    }
    for (const auto& line : lines) {
        painter->setFont(option.font);
        painter->setPen(muted_colour);
        painter->drawText(QRect(left, y, caption_width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                          line.caption);
        QFont value_font = option.font;
        if (line.strong) {
            value_font.setWeight(QFont::DemiBold);
        }
        painter->setFont(value_font);
        painter->setPen(line.colour ? QColor(line.colour) : ink_colour);
        const int value_width = width - caption_width;
        painter->drawText(
            QRect(left + caption_width, y, value_width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(value_font).elidedText(line.value, Qt::ElideRight, value_width));
        y += kLine;
    }
    painter->restore();

    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QPoint mouse = view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    paint_cell_buttons(painter, option.font, m_buttons, button_rects(option.rect), mouse, hover);
}

bool StaffCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const std::vector<QRect> rects = button_rects(option.rect);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(mouse->position().toPoint())) {
            emit clicked(index.row(), m_buttons[i].key);
            return true;
        }
    }
    return false;
}

bool StaffCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        const std::vector<QRect> rects = button_rects(option.rect);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(event->pos())) {
                QToolTip::showText(event->globalPos(), m_buttons[i].tooltip, view, rects[i]);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace vendello::app
