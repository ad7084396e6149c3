#include "app/warehouse/warehouse_category_sidebar.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QColor accent() {
    return themed("#6E4BF8", "#8B72FF");
}

const QColor kIdle(0x9C, 0xA3, 0xAF);

// Walks depth first, so a parent comes right before its children. With 1 > 2 > 3 nested and only
// "cat:2" in `expanded`, just category 1 is listed, because a closed parent stops the walk; with
// "cat:1" there too, all three appear at depths 0, 1 and 2.
void add_entries(const std::vector<CategoryNode>& nodes, int depth, const QSet<QString>& expanded,
                 std::vector<WhCategoryEntry>& out) {
    for (const CategoryNode& node : nodes) {
        const QString key = category_key(node.id);
        // A key may still be in the set after its category has lost its last child; such an entry
        // counts as closed.
        const bool open = expanded.contains(key) && !node.children.empty();
        out.push_back({.key = key,
                       .title = node.name,
                       .count = node.product_count,
                       .depth = depth,
                       .expandable = !node.children.empty(),
                       .expanded = open});
        if (open) {
            add_entries(node.children, depth + 1, expanded, out);
        }
    }
}

}  // namespace

QString category_key(std::int64_t category_id) {
    return QStringLiteral("cat:%1").arg(category_id);
}

// The inverse of category_key: "cat:15" gives 15, while "cat:" and "cat:x" fail the number parse
// and give nothing.
std::optional<std::int64_t> key_category(const QString& key) {
    if (!key.startsWith(QLatin1String("cat:"))) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = key.mid(4).toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

// The total comes from the caller and is not summed from the tree. The first entry keeps the
// defaults of depth 0 and not expandable, so it has no chevron.
std::vector<WhCategoryEntry> sidebar_entries(const std::vector<CategoryNode>& tree, int all_count,
                                             const QSet<QString>& expanded) {
    std::vector<WhCategoryEntry> out;
    out.push_back(
        {.key = kAllProductsKey, .title = QStringLiteral("Все товары"), .count = all_count});
    add_entries(tree, 0, expanded, out);
    return out;
}

WhCategoryModel::WhCategoryModel(QObject* parent) : QAbstractListModel(parent) {}

// Entries and active key change inside one reset, so a view never sees new rows with the old key.
// A key that matches no row, such as one inside a closed branch, leaves no row highlighted.
void WhCategoryModel::set_entries(std::vector<WhCategoryEntry> entries, const QString& active) {
    beginResetModel();
    m_entries = std::move(entries);
    m_active = active;
    endResetModel();
}

// Announces the whole range because both the old and the new active row must be repainted. An
// empty model has no last row to build an index from, so it only stores the key.
void WhCategoryModel::set_active(const QString& key) {
    m_active = key;
    if (!m_entries.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {active_role});
    }
}

// A linear search; -1 means the key is not among the shown rows, which includes categories under a
// closed parent.
int WhCategoryModel::row_of(const QString& key) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A flat list: a valid parent has no children, as Qt expects of list models.
int WhCategoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant WhCategoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const WhCategoryEntry& item = entry(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return item.title;
        // The count is painted only as a badge, so a screen reader gets it here as part of the
        // text.
        case Qt::AccessibleTextRole:
            return QStringLiteral("%1, %2").arg(item.title).arg(item.count);
        case key_role:
            return item.key;
        case active_role:
            return item.key == m_active;
        default:
            return {};
    }
}

WhCategoryDelegate::WhCategoryDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Each level shifts the square by 14 px. For a 38 px row at the origin and depth 2 it starts at x
// = 8 + 28 = 36 and y = 18 - 10 = 8. Callers must pass the full option.rect, not the trimmed row
// used for the background.
QRect WhCategoryDelegate::expand_rect(const QRect& row, int depth) {
    return {row.left() + 8 + 14 * depth, row.center().y() - 10, 22, 22};
}

QSize WhCategoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

void WhCategoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = static_cast<const WhCategoryModel*>(index.model());
    const WhCategoryEntry& item = model->entry(index.row());
    const bool active = index.data(WhCategoryModel::active_role).toBool();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const QRect row = option.rect.adjusted(0, 2, 0, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (active || hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(active ? themed("#EDE9FE", "#2A2440") : themed("#F3F4F6", "#1C2030"));
        painter->drawRoundedRect(QRectF(row), 5, 5);
    }
    const QRect chevron = expand_rect(option.rect, item.depth);
    if (item.expandable) {
        const QPixmap icon = icon_chevron(16, item.expanded, active ? accent() : kIdle);
        painter->drawPixmap(chevron.center().x() - 8 + 1, chevron.center().y() - 8 + 1, icon);
    }
    const QString count = QString::number(item.count);
    QFont badge_font = option.font;
    badge_font.setPointSizeF(badge_font.pointSizeF() * 0.85);
    badge_font.setBold(true);
    const int badge_width = std::max(28, QFontMetrics(badge_font).horizontalAdvance(count) + 12);
    const QRect badge(row.right() - 10 - badge_width, row.center().y() - 10, badge_width, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? accent() : themed("#F1F2F6", "#2A2F3C"));
    painter->drawRoundedRect(QRectF(badge), 10, 10);
    painter->setFont(badge_font);
    painter->setPen(active ? QColor(Qt::white) : themed("#6B7280", "#9AA3B5"));
    painter->drawText(badge, Qt::AlignCenter, count);

    QFont title_font = option.font;
    title_font.setBold(active);
    painter->setFont(title_font);
    painter->setPen(active ? accent() : option.palette.color(QPalette::Text));
    const QRect title(chevron.right() + 7, row.top(), badge.left() - chevron.right() - 13,
                      row.height());
    painter->drawText(
        title, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(title_font).elidedText(item.title, Qt::ElideRight, title.width()));
    painter->restore();
}

// Acts on the press itself and returns true to mark it handled. On an entry without children the
// chevron area counts as part of the row and activates it.
bool WhCategoryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonPress) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const WhCategoryEntry& item = static_cast<const WhCategoryModel*>(model)->entry(index.row());
    if (item.expandable &&
        expand_rect(option.rect, item.depth).contains(mouse->position().toPoint())) {
        emit expand_toggled(item.key);
    } else {
        emit activated(item.key);
    }
    return true;
}

// Only the chevron has a tooltip of its own; the rest of the row goes to the base class.
bool WhCategoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const WhCategoryEntry& item =
        static_cast<const WhCategoryModel*>(index.model())->entry(index.row());
    if (item.expandable && expand_rect(option.rect, item.depth).contains(event->pos())) {
        QToolTip::showText(
            event->globalPos(),
            item.expanded ? QStringLiteral("Свернуть") : QStringLiteral("Развернуть"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

WarehouseCategorySidebar::WarehouseCategorySidebar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("whCatPanel"));
    set_style_class(this, "whCatPanel");
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(248);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 10);
    layout->setSpacing(4);
    auto* head = new QLabel(QStringLiteral("КАТЕГОРИИ"), this);
    head->setObjectName(QStringLiteral("whCatHead"));
    set_style_class(head, "whCatHead");
    layout->addWidget(head);

    m_model = new WhCategoryModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("whCatList"));
    m_list->setAccessibleName(QStringLiteral("Категории"));
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The highlight comes from active_role, so the view's own selection is off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, the viewport would not follow the pointer between presses and the hover
    // fill would lag.
    m_list->setMouseTracking(true);
    // Holds because sizeHint gives each row the same height; it lets the view measure one row
    // instead of hundreds.
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    auto* delegate = new WhCategoryDelegate(m_list);
    m_list->setItemDelegate(delegate);
    layout->addWidget(m_list, 1);
    connect(delegate, &WhCategoryDelegate::activated, this, &WarehouseCategorySidebar::activated);
    connect(delegate, &WhCategoryDelegate::expand_toggled, this,
            &WarehouseCategorySidebar::expand_toggled);
    // The keyboard picks the current entry with Return.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        emit activated(index.data(WhCategoryModel::key_role).toString());
    });
}

// Replaces the rows completely, so the caller passes its selection and open branches every time.
void WarehouseCategorySidebar::rebuild(const std::vector<CategoryNode>& tree, int all_count,
                                       const QString& selected, const QSet<QString>& expanded) {
    m_model->set_entries(sidebar_entries(tree, all_count, expanded), selected);
}

void WarehouseCategorySidebar::set_active(const QString& key) {
    m_model->set_active(key);
}

}  // namespace vendello::app
