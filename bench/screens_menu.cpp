#include "screens_menu.h"

#include <QApplication>
#include <QDialog>

#include <memory>

#include "app/api/product_cache.h"
#include "app/orders/dish_editor_dialog.h"
#include "app/orders/menu_panel.h"
#include "app/ui/dialog_runner.h"
#include "app/warehouse/product_pick_dialog.h"
#include "screen_timing.h"
#include "shop_menu.h"

namespace vendello::bench {

namespace {

enum Phase { menu_open = 200, dish_editor_open, ingredient_picker_open, menu_rows };

}  // namespace

void measure_menu_screens(UiWatchdog& watchdog, Targets& targets,
                          const std::filesystem::path& shop_copy) {
    {
        auto db = backend::Database::open(shop_copy);
        if (const int added = add_menu_dishes_if_none(db)) {
            targets.note("the shop had no menu: " + std::to_string(added) + " dishes added");
        }
    }
    std::unique_ptr<app::MenuPanel> page;
    const Row open = timed(watchdog, menu_open, [&page] {
        page = std::make_unique<app::MenuPanel>(QStringLiteral("menu"), QStringLiteral("Меню"));
        page->resize(1360, 860);
        page->show();
        page->on_shown();
    });
    progress("menu page shown", open.ms);
    const std::size_t dishes = page->dishes().size();
    targets.check(open.ms < 300 && open.stall < 100 && dishes > 0,
                  format("menu page shown with its dishes and figures < 300 ms: %.0f ms", open.ms) +
                      stall_text(open) + ", " + std::to_string(dishes) + " dishes, " +
                      std::to_string(page->cards().size()) + " cards drawn");
    if (dishes == 0) {
        return;
    }

    const std::size_t catalogue = app::product_cache().products().size();
    std::unique_ptr<app::DishEditorDialog> editor;
    const Row edit = timed(watchdog, dish_editor_open, [&page, &editor] {
        editor = std::make_unique<app::DishEditorDialog>(page->dishes().front(), page.get());
        editor->show();
    });
    progress("dish editor opened", edit.ms);
    targets.check(edit.ms < 300 && edit.stall < 100 && catalogue >= 100000,
                  format("dish editor opened with %.0f products in the catalogue < 300 ms: ",
                         static_cast<double>(catalogue)) +
                      format("%.0f ms", edit.ms) + stall_text(edit) + ", " +
                      std::to_string(editor->rows().size()) + " ingredients");

    int listed = -1;
    app::set_dialog_handler([&listed](QDialog& dialog) {
        if (auto* picker = qobject_cast<app::ProductPickDialog*>(&dialog)) {
            picker->show();
            QCoreApplication::processEvents();
            listed = picker->model()->rowCount();
        }
        return int(QDialog::Rejected);
    });
    const Row pick = timed(watchdog, ingredient_picker_open,
                           [&editor] { editor->pick_product(editor->rows().front()); });
    app::set_dialog_handler({});
    progress("ingredient picker opened", pick.ms);
    targets.check(pick.ms < 300 && pick.stall < 100 && listed > 0,
                  format("ingredient picker over the catalogue opened < 300 ms: %.0f ms", pick.ms) +
                      stall_text(pick) + ", " + std::to_string(listed) + " goods listed");
    editor.reset();
    settle();

    const Row rows =
        timed(watchdog, menu_rows, [&page] { page->set_view_mode(QStringLiteral("rows")); });
    progress("menu rows view", rows.ms);
    targets.check(rows.ms < 200 && rows.stall < 100,
                  format("menu switched to rows with every dish < 200 ms: %.0f ms", rows.ms) +
                      stall_text(rows));
    page->set_view_mode(QStringLiteral("cards"));
    settle();
}

}  // namespace vendello::bench
