#include "app/catalog/category_choice.h"

namespace vendello::app {

CategoryChoice::CategoryChoice(CategoryPickerOptions options) : m_options(std::move(options)) {
    fall_back();
}

const CategoryNode* CategoryChoice::find(std::int64_t id) const {
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : it->second;
}

void CategoryChoice::index(const CategoryNode& node, std::optional<std::int64_t> parent) {
    m_nodes[node.id] = &node;
    if (parent) {
        m_parent[node.id] = *parent;
    }
    for (const CategoryNode& child : node.children) {
        index(child, node.id);
    }
}

void CategoryChoice::expand_ancestors(std::int64_t id) {
    for (auto it = m_parent.find(id); it != m_parent.end(); it = m_parent.find(it->second)) {
        m_expanded.insert(it->second);
    }
}

void CategoryChoice::fall_back() {
    if (allows_all()) {
        m_kind = Kind::all;
    } else if (m_options.allow_none) {
        m_kind = Kind::none;
    } else if (!m_tree.empty()) {
        m_kind = Kind::category;
        m_id = m_tree.front().id;
    } else {
        m_kind = Kind::nothing;
    }
}

void CategoryChoice::set_categories(const std::vector<backend::CategoryOut>& categories) {
    m_nodes.clear();
    m_parent.clear();
    m_tree = build_category_tree(categories, {});
    for (const CategoryNode& root : m_tree) {
        index(root, std::nullopt);
    }
    if (m_kind == Kind::category && find(m_id)) {
        expand_ancestors(m_id);
    } else if (m_kind != Kind::all && m_kind != Kind::none) {
        fall_back();
    }
}

bool CategoryChoice::set_category_id(std::optional<std::int64_t> id) {
    const Kind was_kind = m_kind;
    const std::int64_t was_id = m_id;
    if (!id) {
        if (m_options.allow_none) {
            m_kind = Kind::none;
        } else if (allows_all()) {
            m_kind = Kind::all;
        }
    } else if (find(*id)) {
        m_kind = Kind::category;
        m_id = *id;
        expand_ancestors(*id);
    }
    return m_kind != was_kind || (m_kind == Kind::category && m_id != was_id);
}

bool CategoryChoice::set_all() {
    if (!allows_all() || m_kind == Kind::all) {
        return false;
    }
    m_kind = Kind::all;
    return true;
}

void CategoryChoice::pick(const CategoryTreeRow& row) {
    switch (row.kind) {
        case CategoryTreeRow::Kind::all:
            set_all();
            break;
        case CategoryTreeRow::Kind::none:
            m_kind = Kind::none;
            break;
        case CategoryTreeRow::Kind::category:
            set_category_id(row.id);
            break;
    }
}

std::optional<std::int64_t> CategoryChoice::category_id() const {
    return m_kind == Kind::category ? std::optional(m_id) : std::nullopt;
}

QString CategoryChoice::label() const {
    switch (m_kind) {
        case Kind::all:
            return m_options.all_label;
        case Kind::none:
            return m_options.none_label;
        case Kind::category:
            if (const CategoryNode* node = find(m_id)) {
                return node->name;
            }
            break;
        case Kind::nothing:
            break;
    }
    return enabled() ? m_options.placeholder : QStringLiteral("Нет категорий — создайте на складе");
}

bool CategoryChoice::enabled() const {
    return !m_tree.empty() || m_options.allow_none || allows_all();
}

std::optional<QSet<QString>> CategoryChoice::match_names() const {
    switch (m_kind) {
        case Kind::all:
            return std::nullopt;
        case Kind::none:
            return QSet<QString>{QString::fromUtf8(kNoCategoryName), QString()};
        case Kind::category:
        case Kind::nothing:
            break;
    }
    QSet<QString> names;
    if (const CategoryNode* node = m_kind == Kind::category ? find(m_id) : nullptr) {
        for (const std::int64_t id : subtree_category_ids(*node)) {
            names.insert(find(id)->name);
        }
    }
    return names;
}

int CategoryChoice::count() const {
    return static_cast<int>(m_nodes.size()) + (m_options.allow_none ? 1 : 0) +
           (allows_all() ? 1 : 0);
}

void CategoryChoice::toggle_expanded(std::int64_t id) {
    if (!m_expanded.erase(id)) {
        m_expanded.insert(id);
    }
}

bool CategoryChoice::subtree_matches(const CategoryNode& node, const QString& needle) {
    bool below = false;
    for (const CategoryNode& child : node.children) {
        below = subtree_matches(child, needle) || below;
    }
    if (below) {
        m_expanded.insert(node.id);
    }
    const bool matches = below || node.name.toLower().contains(needle);
    m_matches[node.id] = matches;
    return matches;
}

void CategoryChoice::add_rows(const CategoryNode& node, int depth, const QString& needle,
                              std::vector<CategoryTreeRow>& out) {
    if (!needle.isEmpty() && !m_matches[node.id]) {
        return;
    }
    const bool expanded = is_expanded(node.id);
    out.push_back({CategoryTreeRow::Kind::category, node.id, depth, node.name,
                   !node.children.empty(), expanded, m_kind == Kind::category && m_id == node.id});
    if (expanded) {
        for (const CategoryNode& child : node.children) {
            add_rows(child, depth + 1, needle, out);
        }
    }
}

std::vector<CategoryTreeRow> CategoryChoice::rows(const QString& search) {
    const QString needle = search.trimmed().toLower();
    std::vector<CategoryTreeRow> out;
    const auto shown = [&needle](const QString& label) {
        return needle.isEmpty() || label.toLower().contains(needle);
    };
    if (allows_all() && shown(m_options.all_label)) {
        out.push_back({CategoryTreeRow::Kind::all, 0, 0, m_options.all_label, false, false,
                       m_kind == Kind::all});
    }
    if (m_options.allow_none && shown(m_options.none_label)) {
        out.push_back({CategoryTreeRow::Kind::none, 0, 0, m_options.none_label, false, false,
                       m_kind == Kind::none});
    }
    m_matches.clear();
    if (!needle.isEmpty()) {
        for (const CategoryNode& root : m_tree) {
            subtree_matches(root, needle);
        }
    }
    for (const CategoryNode& root : m_tree) {
        add_rows(root, 0, needle, out);
    }
    return out;
}

}  // namespace vendello::app
