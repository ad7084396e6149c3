#pragma once

// Finished service jobs and menu dishes as entries of the terminal grid ("task:{id}",
// "dish:{id}"), filtered by the search text.

#include <QString>

#include <vector>

#include "app/api/product_cache.h"
#include "backend/wire/menu_records.h"
#include "backend/wire/task_records.h"

namespace vendello::app {

std::vector<Product> task_entries(const std::vector<backend::TaskOut>& tasks,
                                  const QString& search);
std::vector<Product> dish_entries(const std::vector<backend::MenuDishOut>& dishes,
                                  const QString& search);

}  // namespace vendello::app
