#include "app/catalog/category_tree_popup.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/catalog/category_choice.h"
#include "app/catalog/category_tree_list.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

CategoryTreePopup::CategoryTreePopup(CategoryChoice& choice, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_choice(choice) {
    setObjectName(QStringLiteral("catTreePopup"));
    set_style_class(this, "catTreePopup");
    setAttribute(Qt::WA_StyledBackground, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("catTreeSearch"));
    set_style_class(m_search, "catTreeSearch");
    m_search->setPlaceholderText(QStringLiteral("Поиск категории..."));
    m_search->setAccessibleName(QStringLiteral("Поиск категории"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_list = new CategoryTreeList(this);
    m_list->setObjectName(QStringLiteral("catTreeHost"));
    set_style_class(m_list, "catTreeHost");
    m_list->setAccessibleName(QStringLiteral("Категории"));
    layout->addWidget(m_list, 1);

    m_empty = new QLabel(QStringLiteral("Ничего не найдено"), this);
    m_empty->setObjectName(QStringLiteral("catTreeEmpty"));
    set_style_class(m_empty, "catTreeEmpty");
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->hide();
    layout->addWidget(m_empty, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh_rows(); });
    connect(m_list, &CategoryTreeList::expand_toggled, this, [this](std::int64_t id) {
        // Opening a category keeps the list where it was.
        const int scrolled = m_list->verticalScrollBar()->value();
        m_choice.toggle_expanded(id);
        refresh_rows(id);
        m_list->verticalScrollBar()->setValue(scrolled);
    });
    connect(m_list, &CategoryTreeList::row_picked, this, [this](const CategoryTreeRow& row) {
        m_choice.pick(row);
        hide();
        emit picked();
    });
    apply_theme();
    subscribe(this, [this](bool) { apply_theme(); });
}

void CategoryTreePopup::apply_theme() {
    setStyleSheet(QStringLiteral("QFrame#catTreePopup { background: %1; border: 1px solid %2; "
                                 "border-radius: 5px; }"
                                 "QListView#catTreeHost { background: transparent; border: none; }"
                                 "QLabel#catTreeEmpty { color: %3; font-size: 13px; "
                                 "padding: 16px; background: transparent; }")
                      .arg(panel(), border(), muted()));
}

void CategoryTreePopup::refresh_rows(std::optional<std::int64_t> current) {
    CategoryTreeModel* model = m_list->tree_model();
    model->set_rows(m_choice.rows(m_search->text()));
    const bool empty = model->rows().empty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    const auto& rows = model->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CategoryTreeRow& row = rows[i];
        const bool wanted = current
                                ? row.kind == CategoryTreeRow::Kind::category && row.id == *current
                                : row.selected;
        if (wanted) {
            const QModelIndex index = model->index(static_cast<int>(i));
            m_list->setCurrentIndex(index);
            m_list->scrollTo(index);
            break;
        }
    }
}

void CategoryTreePopup::open_at(const QRect& geometry) {
    // Cleared without a rebuild per keystroke's signal; the rows are rebuilt once below.
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    setGeometry(geometry);
    show();
    refresh_rows();
    m_search->setFocus(Qt::PopupFocusReason);
}

}  // namespace vendello::app
