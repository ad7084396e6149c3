#pragma once

// The warehouse's category sidebar: "Все товары" and the category tree with product counts, a
// branch opened or closed by its chevron. Keys are "all" and "cat:{id}". A search may open
// hundreds of branches at once, so the entries are a model painted by a delegate, not a widget
// each.

#include <QAbstractListModel>
#include <QFrame>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

#include "app/catalog/category_tree.h"

class QListView;

namespace vendello::app {

inline const QString kAllProductsKey = QStringLiteral("all");
QString category_key(std::int64_t category_id);
// The category id of a "cat:{id}" key; nothing for "all" or anything else.
std::optional<std::int64_t> key_category(const QString& key);

// One shown sidebar entry.
struct WhCategoryEntry {
    QString key;
    QString title;
    int count = 0;
    int depth = 0;
    bool expandable = false;
    bool expanded = false;
};

// "Все товары", then the roots and, under each expanded category, its children, in tree order.
std::vector<WhCategoryEntry> sidebar_entries(const std::vector<CategoryNode>& tree, int all_count,
                                             const QSet<QString>& expanded);

class WhCategoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { key_role = Qt::UserRole + 1, active_role };

    explicit WhCategoryModel(QObject* parent = nullptr);

    void set_entries(std::vector<WhCategoryEntry> entries, const QString& active);
    void set_active(const QString& key);
    const std::vector<WhCategoryEntry>& entries() const { return m_entries; }
    const WhCategoryEntry& entry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }
    QString active() const { return m_active; }
    int row_of(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<WhCategoryEntry> m_entries;
    QString m_active;
};

class WhCategoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 38;

    explicit WhCategoryDelegate(QObject* parent = nullptr);

    // The chevron's square in an entry's row.
    static QRect expand_rect(const QRect& row, int depth);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void activated(const QString& key);
    void expand_toggled(const QString& key);
};

class WarehouseCategorySidebar : public QFrame {
    Q_OBJECT
public:
    explicit WarehouseCategorySidebar(QWidget* parent = nullptr);

    void rebuild(const std::vector<CategoryNode>& tree, int all_count, const QString& selected,
                 const QSet<QString>& expanded);
    void set_active(const QString& key);
    WhCategoryModel* model() const { return m_model; }
    QListView* list() const { return m_list; }

signals:
    void activated(const QString& key);
    void expand_toggled(const QString& key);

private:
    WhCategoryModel* m_model;
    QListView* m_list;
};

}  // namespace vendello::app
