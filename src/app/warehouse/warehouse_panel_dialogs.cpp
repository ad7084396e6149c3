// The warehouse page's actions that open a form: adding and editing products and kits, the
// price tag and the stock changes.

#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/api/product_cache.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/warehouse/kit_dialog.h"
#include "app/warehouse/price_tag_dialog.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/product_import_dialog.h"
#include "app/warehouse/stock_change_dialog.h"
#include "app/warehouse/warehouse_panel.h"
#include "app/warehouse/warehouse_table_model.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Склад");

}  // namespace

// `then` is copied into both outcomes, so a form opens once whether the read worked or not; only
// the list it gets differs. It runs from the runner's callback, possibly after the calling method
// has returned, so callers must capture what they need by value and not by reference to a local.
void WarehousePanel::with_accounts(std::function<void(std::vector<backend::AccountOut>)> then) {
    // A form opens with an empty account list when the accounts cannot be read.
    call_runner().run<std::vector<backend::AccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& client) { return MoneyApi(client).accounts(); },
         .done = then,
         .failed = [then](const QString&) { then({}); },
         .busy = {m_add_product, m_add_kit, m_import, m_table}});
}

void WarehousePanel::add_product() {
    with_accounts([this](std::vector<backend::AccountOut> accounts) {
        // The categories and SKUs are read here, when the form is built, and not when the action
        // was started, so a change that arrives during the account read is included. The empty
        // record marks a new product; edit_product passes a filled one in the same place.
        AddProductDialog dialog(m_categories, accounts, product_skus(product_cache().products()),
                                std::nullopt, this);
        if (run_dialog(dialog) != QDialog::Accepted) {
            return;
        }
        // A missing result and a result with an empty name both end as an empty string, and the
        // message then reads «товар» in place of the name.
        const QString name =
            dialog.saved() ? QString::fromStdString(dialog.saved()->name) : QString();
        // The reload is requested before the message appears, so it does not depend on the user
        // closing the box.
        after_catalog_change();
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Товар «%1» добавлен.")
                                       .arg(name.isEmpty() ? QStringLiteral("товар") : name));
    });
}

void WarehousePanel::add_kit() {
    // A kit form takes no account list, so it opens directly, without the round trip through
    // with_accounts.
    KitDialog dialog(this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    const QString name =
        dialog.created_kit() ? QString::fromStdString(dialog.created_kit()->name) : QString();
    after_catalog_change();
    AppMessageBox::information(this, kTitle,
                               QStringLiteral("Комплект «%1» собран.")
                                   .arg(name.isEmpty() ? QStringLiteral("комплект") : name));
}

void WarehousePanel::import_products() {
    with_accounts([this](std::vector<backend::AccountOut> accounts) {
        ProductImportDialog dialog(accounts, this);
        // Acceptance alone is not enough: the result is dereferenced for the message below, so an
        // accepted form without one must leave here.
        if (run_dialog(dialog) != QDialog::Accepted || !dialog.imported()) {
            return;
        }
        after_catalog_change();
        AppMessageBox::information(this, kTitle, import_result_text(*dialog.imported()));
    });
}

void WarehousePanel::edit_product(int row) {
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return;
    }
    if (product->is_kit) {
        // A kit is handed over by id alone. The dialog knows right after construction whether its
        // load failed, so that is tested first and a form without data is not run.
        KitDialog dialog(this, product->id.toLongLong());
        if (!dialog.load_failed() && run_dialog(dialog) == QDialog::Accepted) {
            after_catalog_change();
        }
        return;
    }
    // The product is copied before the accounts are read. The row number must not be used inside
    // the callback, because a table rebuilt in the meantime can hold another product at that row.
    const backend::ProductOut record = product_record(*product);
    with_accounts([this, record](std::vector<backend::AccountOut> accounts) {
        AddProductDialog dialog(m_categories, accounts, product_skus(product_cache().products()),
                                record, this);
        if (run_dialog(dialog) == QDialog::Accepted) {
            after_catalog_change();
        }
    });
}

void WarehousePanel::price_tag(int row) {
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return;
    }
    PriceTagDialog dialog(product_record(*product), this);
    // An accepted price tag form is treated as a possible change to the product, so the catalogue
    // reloads as it does after an edit.
    if (run_dialog(dialog) == QDialog::Accepted) {
        after_catalog_change();
    }
}

void WarehousePanel::change_stock(int row, bool book_in) {
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return;
    }
    // The service test comes before the kit test, so an entry flagged as both gets the service
    // message. Both apply to either direction, booking in and writing off.
    if (product->is_service) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("У услуги нет складского остатка."));
        return;
    }
    if (product->is_kit) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Остаток комплекта меняется через редактирование "
                                                  "состава или создание нового комплекта."));
        return;
    }
    // Only a write-off needs something in stock: 0 stops here, 0.5 goes on to the form, and
    // booking in skips the test.
    if (!book_in && product->stock <= 0) {
        AppMessageBox::information(this, kTitle, QStringLiteral("На складе уже нет этого товара."));
        return;
    }
    const backend::ProductOut record = product_record(*product);
    // Everything is captured by value because this runs in two ways: at once with an empty list
    // for a write-off, or from the account callback after this method has returned.
    const auto open = [this, record, book_in](std::vector<backend::AccountOut> accounts) {
        StockChangeDialog dialog(record,
                                 book_in ? StockChangeKind::book_in : StockChangeKind::write_off,
                                 accounts, this);
        if (run_dialog(dialog) == QDialog::Accepted) {
            after_catalog_change();
        }
    };
    // Writing off takes no money, so it needs no accounts.
    if (book_in) {
        with_accounts(open);
    } else {
        open({});
    }
}

}  // namespace vendello::app
