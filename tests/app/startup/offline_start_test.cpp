// A workstation whose main PC does not answer at start-up opens on the terminal from what it
// kept of its last session: the product list and its own check of the PIN.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include "app/api/call_runner.h"
#include "app/api/catalog_keeper.h"
#include "app/api/catalog_snapshot.h"
#include "app/api/product_cache.h"
#include "app/app_test_support.h"
#include "app/startup/data_side.h"
#include "app/startup/data_side_start.h"
#include "app/startup/pin_unlock_dialog.h"
#include "app/startup/pin_verifier.h"
#include "app/terminal/shift_texts.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/http/api_server.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

Product milk() {
    Product p;
    p.id = QStringLiteral("7");
    p.name = QStringLiteral("Молоко «Ёлочка» 3,2 %");
    p.sku = QStringLiteral("MILK");
    p.price = 89.9;
    p.category = QStringLiteral("Молочное");
    p.category_id = 3;
    p.stock = 12.5;
    p.barcode = QStringLiteral("4600000000011");
    return p;
}

class OfflineStartTest : public AppTest {
protected:
    OfflineStartTest() {
        backend::save_app_config(Json{{"network_mode", "client"},
                                      {"server_host", "127.0.0.1"},
                                      {"api_port", closed_port()},
                                      {"api_token", "key"}});
    }
    ~OfflineStartTest() override {
        call_runner().set_timeout_cap(0);
        product_cache().restore({}, {}, "", QDateTime());
    }
    static void keep_a_session() {
        backend::CategoryOut dairy;
        dairy.id = 3;
        dairy.name = "Молочное";
        save_catalog_snapshot(
            {{milk()}, {dairy}, "v-41", QDateTime(QDate(2027, 1, 2), QTime(19, 5))});
        save_pin_verifier(QStringLiteral("4826"));
    }
    DataSideOptions quick() const {
        DataSideOptions options;
        options.client_attempts = 1;
        return options;
    }
    backend::ApiServer m_server;
};

TEST_F(OfflineStartTest, TheKeptListComesBackWhole) {
    keep_a_session();
    const std::optional<CatalogSnapshot> kept = load_catalog_snapshot();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->products.size(), 1u);
    const Product& p = kept->products[0];
    EXPECT_EQ(p.name, milk().name);
    EXPECT_DOUBLE_EQ(p.price, 89.9);
    EXPECT_DOUBLE_EQ(p.stock, 12.5);
    EXPECT_EQ(p.category_id, 3);
    EXPECT_EQ(p.barcode, milk().barcode);
    ASSERT_EQ(kept->categories.size(), 1u);
    EXPECT_EQ(kept->categories[0].name, "Молочное");
    EXPECT_EQ(kept->version, "v-41");
    EXPECT_EQ(catalog_age_text(kept->saved_at), QStringLiteral("Каталог от 02.01 19:05"));

    // A file cut short by a power cut is no list.
    std::filesystem::resize_file(catalog_snapshot_path(), 40);
    EXPECT_FALSE(load_catalog_snapshot());
}

TEST_F(OfflineStartTest, TheKeeperWritesWhatTheCacheHolds) {
    product_cache().restore({}, {}, "", QDateTime());
    {
        CatalogKeeper keeper(catalog_snapshot_path());
        // As after a reload from the main PC.
        std::vector<Product> list{milk()};
        product_cache().restore(std::move(list), {}, "v-42", QDateTime::currentDateTime());
        // A restored list is not written back; the main PC's is.
        keeper.save_now();
    }
    const std::optional<CatalogSnapshot> kept = load_catalog_snapshot();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->version, "v-42");
    ASSERT_EQ(kept->products.size(), 1u);
}

TEST_F(OfflineStartTest, ThePinCheckIsKeptForThisUserOnly) {
    save_pin_verifier(QStringLiteral("4826"));
    EXPECT_TRUE(has_pin_verifier());
    EXPECT_TRUE(pin_matches_verifier(QStringLiteral("4826")));
    EXPECT_FALSE(pin_matches_verifier(QStringLiteral("4827")));
    struct stat info {};
    ASSERT_EQ(::stat(pin_verifier_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The PIN itself is nowhere in the file.
    std::ifstream in(pin_verifier_path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("4826"), std::string::npos);
}

TEST_F(OfflineStartTest, AStartWithoutTheMainPcOpensFromTheKeptList) {
    keep_a_session();
    DataSide data(m_server, quick());
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Other);
    const std::optional<QString> role = bring_up_data_side(data);
    ASSERT_TRUE(role);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].other_text, QStringLiteral("Работать без связи"));
    EXPECT_EQ(prompts.messages()[0].confirm_text, QStringLiteral("Изменить подключение"));
    EXPECT_EQ(prompts.messages()[0].cancel_text, QStringLiteral("Выход"));
    EXPECT_TRUE(data.offline());
    ASSERT_EQ(product_cache().products().size(), 1u);
    EXPECT_EQ(product_cache().products()[0].name, milk().name);
    EXPECT_EQ(product_cache().version(), "v-41");
    ASSERT_TRUE(product_cache().restored_from());
    EXPECT_EQ(main_pc_line(0, true, false, product_cache().restored_from()),
              QStringLiteral("Нет связи с главным ПК · в очереди 0 · Каталог от 02.01 19:05"));
}

TEST_F(OfflineStartTest, WithoutAKeptSessionOnlyTheOldChoicesAreOffered) {
    save_pin_verifier(QStringLiteral("4826"));  // a PIN check, but no list
    DataSide data(m_server, quick());
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);  // "Выход"
    EXPECT_FALSE(bring_up_data_side(data));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].other_text.isEmpty());
    EXPECT_FALSE(data.offline());
}

TEST_F(OfflineStartTest, TheLockScreenChecksThePinOnThisWorkstation) {
    keep_a_session();
    PinUnlockDialog dialog(nullptr, true);
    EXPECT_FALSE(
        dialog.findChild<QPushButton*>(QStringLiteral("forgotPinBtn"))->isVisibleTo(&dialog));
    EXPECT_FALSE(
        dialog.findChild<QPushButton*>(QStringLiteral("kioskSignInBtn"))->isVisibleTo(&dialog));
    dialog.pin_field()->setText(QStringLiteral("1111"));
    dialog.submit();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.attempts(), 1);
    bool said = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        said = said || label->text() == QStringLiteral("Неверный PIN. Осталось попыток: 4");
    }
    EXPECT_TRUE(said);
    dialog.pin_field()->setText(QStringLiteral("4826"));
    dialog.submit();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vendello::test
