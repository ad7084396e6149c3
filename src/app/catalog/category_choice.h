#pragma once

// What the category picker knows apart from its widgets: its options, the tree, which categories
// are expanded and which entry is chosen, and the rows its list shows for a search text. Screens
// and tests use it through CategoryTreeCombo; it holds every rule the picker follows.

#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/catalog/category_tree.h"

namespace vendello::app {

// The category name screens give products without one.
inline constexpr const char* kNoCategoryName = "Без категории";

struct CategoryPickerOptions {
    // Whether "no category" can be chosen, and what it reads.
    bool allow_none = true;
    QString none_label = QString::fromUtf8(kNoCategoryName);
    // The "every category" entry; none when empty.
    QString all_label;
    QString placeholder = QStringLiteral("Выберите категорию");
};

// One line of the picker's list.
struct CategoryTreeRow {
    enum class Kind { all, none, category };
    Kind kind = Kind::category;
    std::int64_t id = 0;
    int depth = 0;
    QString name;
    bool has_children = false;
    bool expanded = false;
    bool selected = false;
};

class CategoryChoice {
public:
    // `nothing`: no entry fits (no categories and neither "no category" nor "all").
    enum class Kind { nothing, none, all, category };

    explicit CategoryChoice(CategoryPickerOptions options = {});
    // The index points into the tree.
    CategoryChoice(const CategoryChoice&) = delete;
    CategoryChoice& operator=(const CategoryChoice&) = delete;

    const CategoryPickerOptions& options() const { return m_options; }
    const std::vector<CategoryNode>& tree() const { return m_tree; }
    const CategoryNode* find(std::int64_t id) const;

    // Keeps the current choice when it is still possible, else falls back to "all", "no
    // category", the first top-level category or nothing, in that order.
    void set_categories(const std::vector<backend::CategoryOut>& categories);
    // None picks "no category" when allowed, else "all"; a known id is picked with its
    // ancestors expanded; an unknown id changes nothing. True when the choice changed.
    bool set_category_id(std::optional<std::int64_t> id);
    // True when the choice changed; without an all-label nothing changes.
    bool set_all();
    // What a pressed row picks.
    void pick(const CategoryTreeRow& row);

    Kind kind() const { return m_kind; }
    bool is_all() const { return m_kind == Kind::all; }
    // The chosen category; none for "no category", "all" and nothing.
    std::optional<std::int64_t> category_id() const;
    QString label() const;
    // False when there is nothing at all to choose.
    bool enabled() const;
    // The category names a product filter accepts; none means "do not filter".
    std::optional<QSet<QString>> match_names() const;
    // Categories plus the "no category" and "all" entries that exist.
    int count() const;

    bool is_expanded(std::int64_t id) const { return m_expanded.contains(id); }
    void toggle_expanded(std::int64_t id);
    // The rows top to bottom. With a search text a category shows when its name or a name below
    // it matches, and one with a matching category below it is expanded (and stays so).
    std::vector<CategoryTreeRow> rows(const QString& search);

private:
    void index(const CategoryNode& node, std::optional<std::int64_t> parent);
    void expand_ancestors(std::int64_t id);
    bool allows_all() const { return !m_options.all_label.isEmpty(); }
    void fall_back();
    void add_rows(const CategoryNode& node, int depth, const QString& needle,
                  std::vector<CategoryTreeRow>& out);
    bool subtree_matches(const CategoryNode& node, const QString& needle);

    CategoryPickerOptions m_options;
    std::vector<CategoryNode> m_tree;
    std::unordered_map<std::int64_t, const CategoryNode*> m_nodes;
    std::unordered_map<std::int64_t, std::int64_t> m_parent;
    std::set<std::int64_t> m_expanded;
    // Filled per search by subtree_matches.
    std::unordered_map<std::int64_t, bool> m_matches;
    Kind m_kind = Kind::nothing;
    std::int64_t m_id = 0;
};

}  // namespace vendello::app
