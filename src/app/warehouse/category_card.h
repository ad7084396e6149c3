#pragma once

// The category editor's pieces: a card per top-level category (name, slug, actions, figures)
// holding a block per subcategory, blocks nested as deep as the tree goes.

#include <QFrame>

namespace vendello::app {

struct CategoryNode;

// A subcategory and, in a tree frame beside a vertical line, its own subcategories.
class WhSubcategoryBlock : public QFrame {
    Q_OBJECT
public:
    WhSubcategoryBlock(const CategoryNode& node, int depth, QWidget* parent = nullptr);
};

// A top-level category.
class WhCategoryColumn : public QFrame {
    Q_OBJECT
public:
    explicit WhCategoryColumn(const CategoryNode& node, QWidget* parent = nullptr);
};

}  // namespace vendello::app
