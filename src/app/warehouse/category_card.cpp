#include "app/warehouse/category_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/catalog/category_tree.h"
#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/category_actions.h"

namespace vendello::app {

namespace {

// A figure or caption that keeps to its cell: its font steps down from the given size until the
// text fits, so a long sum is neither cut nor allowed to widen the card beyond its column.
class FittingLabel : public QLabel {
public:
    FittingLabel(const QString& text, const QFont& font, QWidget* parent)
        : QLabel(text, parent), m_text(text), m_font(font) {
        setFont(font);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(font).height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFont fitted = m_font;
        while (fitted.pointSize() > kMinPointSize &&
               QFontMetrics(fitted).horizontalAdvance(m_text) > width()) {
            fitted.setPointSize(fitted.pointSize() - 1);
        }
        setFont(fitted);
        // Even the smallest size is too wide: the text is cut and shown whole in the tooltip.
        const QString shown = QFontMetrics(fitted).elidedText(m_text, Qt::ElideRight, width());
        setText(shown);
        setToolTip(shown == m_text ? QString() : m_text);
        QLabel::resizeEvent(event);
    }

private:
    static constexpr int kMinPointSize = 7;
    QString m_text;
    QFont m_font;
};

QLabel* make_label(const QString& text, const char* style_class, const QFont& font,
                   QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style_class);
    label->setFont(font);
    return label;
}

// A category's name wraps over up to three lines; a word wider than its block is cut.
QLabel* make_title(const QString& text, const char* style_class, const QFont& font,
                   QWidget* parent) {
    auto* label = new ElidedLabel(text, 3, parent);
    set_style_class(label, style_class);
    label->setFont(font);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// The actions on a row of their own, at the right.
QHBoxLayout* actions_row(const CategoryNode& node, QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new WhCategoryActions(node.id, node.name, parent));
    return row;
}

// Both labels are fitted separately, so a long value may shrink while its caption keeps its size.
QWidget* stat_cell(const QString& value, const QString& caption, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* value_label = new FittingLabel(value, font_body(12, QFont::Bold), cell);
    set_style_class(value_label, "whCategoryStatValue");
    value_label->setAlignment(Qt::AlignCenter);
    auto* caption_label = new FittingLabel(caption, font_body(11), cell);
    set_style_class(caption_label, "whCategoryStatLabel");
    caption_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(value_label);
    layout->addWidget(caption_label);
    return cell;
}

}  // namespace

WhSubcategoryBlock::WhSubcategoryBlock(const CategoryNode& node, int depth, QWidget* parent)
    : QFrame(parent) {
    const bool nested = depth > 0;
    set_style_class(this, nested ? "whSubCatBlockNested" : "whSubCatBlock");
    // Deeper blocks sit inside the first level's and take the room it leaves them.
    if (!nested) {
        setMinimumWidth(136);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    const QString title = QStringLiteral("%1%2 (%3)")
                              .arg(nested ? QStringLiteral("↳ ") : QString(), node.name)
                              .arg(node.direct_product_count);
    auto* title_label =
        make_title(title, nested ? "whSubCatTitleNested" : "whSubCatTitle",
                   nested ? font_head(12, QFont::Medium) : font_head(13, QFont::DemiBold), this);
    layout->addWidget(title_label);
    layout->addLayout(actions_row(node, this));

    if (node.children.empty()) {
        return;
    }
    auto* tree = new QFrame(this);
    set_style_class(tree, "whSubCatTree");
    auto* tree_layout = new QHBoxLayout(tree);
    tree_layout->setContentsMargins(0, 6, 0, 0);
    tree_layout->setSpacing(10);
    auto* line = new QFrame(tree);
    set_style_class(line, "whSubCatTreeLine");
    line->setFixedWidth(2);
    tree_layout->addWidget(line);
    auto* children = new QVBoxLayout();
    children->setContentsMargins(0, 0, 0, 0);
    children->setSpacing(6);
    for (const CategoryNode& child : node.children) {
        children->addWidget(new WhSubcategoryBlock(child, depth + 1, tree));
    }
    tree_layout->addLayout(children, 1);
    layout->addWidget(tree);
}

WhCategoryColumn::WhCategoryColumn(const CategoryNode& node, QWidget* parent) : QFrame(parent) {
    set_style_class(this, "whCategoryColumn");
    setMinimumWidth(160);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* head = new QVBoxLayout();
    head->setSpacing(2);
    auto* title = make_title(node.name, "whCategoryTitle", font_head(15, QFont::Bold), this);
    head->addWidget(title);
    head->addWidget(make_label(node.slug(), "whCategorySlug", font_body(11), this));
    layout->addLayout(head);
    layout->addLayout(actions_row(node, this));

    auto* stats = new QFrame(this);
    set_style_class(stats, "whCategoryStats");
    auto* stats_layout = new QHBoxLayout(stats);
    stats_layout->setContentsMargins(8, 8, 8, 8);
    stats_layout->setSpacing(4);
    stats_layout->addWidget(
        stat_cell(QString::number(node.sub_count()), QStringLiteral("Подкат."), stats), 1);
    stats_layout->addWidget(
        stat_cell(QString::number(node.product_count), QStringLiteral("Товары"), stats), 1);
    stats_layout->addWidget(
        stat_cell(signed_money_text(node.warehouse_value), QStringLiteral("Сумма"), stats), 1);
    layout->addWidget(stats);

    for (const CategoryNode& child : node.children) {
        layout->addWidget(new WhSubcategoryBlock(child, 0, this));
    }
    layout->addStretch(1);
}

}  // namespace vendello::app
