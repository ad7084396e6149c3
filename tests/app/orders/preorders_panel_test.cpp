// The preorders page against a real server: the status steps and their texts, the figures over
// every preorder however many pages there are, the filter and the server's search, the slip.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/devices/device_test_support.h"
#include "app/orders/task_texts.h"
#include "app/orders/preorder_dialog.h"
#include "app/orders/preorders_panel.h"
#include "app/served_app_test.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/view_mode_toggle.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class PreordersPanelTest : public ServedAppTest {
protected:
    std::unique_ptr<PreordersPanel> panel() {
        auto out = std::make_unique<PreordersPanel>(QStringLiteral("preorders"),
                                                    QStringLiteral("Предзаказы"));
        out->resize(1100, 800);
        out->refresh();
        return out;
    }
    std::int64_t preorder(const std::string& title, const std::string& status, double total,
                          double paid) {
        backend::PreorderCreate in;
        in.title = title;
        in.status = status;
        in.total = total;
        in.paid = paid;
        return service().tasks().create_preorder(in).id;
    }
    static QPushButton* step_button(QWidget* card) {
        return card->findChild<QPushButton*>(QStringLiteral("preorderStep"));
    }
};

TEST_F(PreordersPanelTest, NewPreorderShowsItsPaidAndRestThenStepsToIssued) {
    auto page = panel();
    EXPECT_EQ(page->empty_label()->text(),
              QStringLiteral("Предзаказов пока нет. Создайте первый."));
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<PreorderDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Новый предзаказ"));
        EXPECT_EQ(form.status_field()->count(), 3);  // "Отменён" only when editing
        form.title_field()->setText(QStringLiteral("Велосипед «Ёж»"));
        form.total_field()->setValue(10000);
        form.prepaid_field()->setValue(3000);
        form.try_accept();
        return dialog.result();
    });
    page->create_preorder();
    ASSERT_EQ(page->preorders().size(), 1u);
    const PreorderItem made = page->preorders()[0];
    EXPECT_DOUBLE_EQ(made.paid, 3000);
    EXPECT_DOUBLE_EQ(made.balance, 7000);
    EXPECT_EQ(page->count_text(), QStringLiteral("1"));
    EXPECT_EQ(page->balance_text(), QStringLiteral("7 000 ₽"));

    struct Step {
        QString label;
        QString button;  // empty: no next step
    };
    const std::vector<Step> steps = {{QStringLiteral("Новый"), QStringLiteral("Подтвердить")},
                                     {QStringLiteral("Подтверждён"), QStringLiteral("Выдать")},
                                     {QStringLiteral("Выдан"), QString()}};
    for (const Step& step : steps) {
        ASSERT_EQ(page->cards().size(), 1);
        QWidget* card = page->cards()[0];
        EXPECT_EQ(page->preorders()[0].status_label, step.label);
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("preorderBadge"))->text(), step.label);
        QPushButton* button = step_button(card);
        if (step.button.isEmpty()) {
            EXPECT_EQ(button, nullptr);
            break;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), step.button);
        button->click();  // no question asked
    }
    EXPECT_EQ(db().scalar_text("SELECT status FROM preorders"),
              std::optional<std::string>("issued"));
    EXPECT_EQ(page->active_text(), QStringLiteral("0"));
    EXPECT_EQ(page->balance_text(), QStringLiteral("0 ₽"));
}

TEST_F(PreordersPanelTest, FiguresCoverEveryPreorderBeyondThePageAndFiltersAskTheServer) {
    const int many = PreordersPanel::kPageSize + 10;
    for (int i = 0; i < many; ++i) {
        preorder("Заказ " + std::to_string(i), "new", 1000, 400);
    }
    const std::int64_t cancelled = preorder("Отменённый", "cancelled", 5000, 0);
    const std::int64_t confirmed = preorder("Самокат Ёлкина", "confirmed", 2000, 500);
    auto page = panel();
    EXPECT_EQ(page->preorders().size(), static_cast<std::size_t>(PreordersPanel::kPageSize));
    EXPECT_EQ(page->count_text(), QString::number(many + 2));
    EXPECT_EQ(page->active_text(), QString::number(many + 1));
    EXPECT_EQ(page->balance_text(), signed_money_text(many * 600.0 + 1500));

    page->set_status_filter(QStringLiteral("confirmed"));
    ASSERT_EQ(page->preorders().size(), 1u);
    EXPECT_EQ(page->preorders()[0].id, confirmed);
    // The figures ignore the filter.
    EXPECT_EQ(page->count_text(), QString::number(many + 2));

    // Cancelled preorders show under "Все статусы" only.
    page->set_status_filter(QStringLiteral("all"));
    page->search()->setText(QStringLiteral("отменённый"));
    page->refresh();
    ASSERT_EQ(page->preorders().size(), 1u);
    EXPECT_EQ(page->preorders()[0].id, cancelled);
    EXPECT_EQ(step_button(page->cards()[0]), nullptr);
    for (const char* status : {"new", "confirmed", "issued"}) {
        page->set_status_filter(QLatin1String(status));
        EXPECT_TRUE(page->preorders().empty()) << status;
        EXPECT_EQ(page->empty_label()->text(), QStringLiteral("Ничего не найдено"));
    }

    // By its number.
    page->set_status_filter(QStringLiteral("all"));
    page->search()->setText(QString::number(confirmed));
    page->refresh();
    ASSERT_EQ(page->preorders().size(), 1u);
    EXPECT_EQ(page->preorders()[0].title, QStringLiteral("Самокат Ёлкина"));

    page->search()->clear();
    page->refresh();
    page->show_more();
    EXPECT_EQ(page->preorders().size(), static_cast<std::size_t>(many + 2));
}

TEST_F(PreordersPanelTest, RowsKeepTheStoredModeTheStepArrowAndTheSlipPrints) {
    const std::int64_t id = preorder("Ролики", "new", 4500.4, 1000);
    db().run(
        "UPDATE preorders SET client_name = 'Анна', product_text = 'Ролики K2', "
        "issue_date = '25.08.2026'");
    auto page = panel();
    page->findChild<ViewModeToggle*>()->set_mode(QStringLiteral("rows"));
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'view_mode_preorders'"),
              std::optional<std::string>("rows"));
    ASSERT_EQ(page->table()->model()->rowCount(), 1);
    EXPECT_EQ(page->table()->model()->index(0, 3).data().toString(), QStringLiteral("Анна"));
    EXPECT_EQ(page->table()->model()->index(0, 6).data().toString(),
              QStringLiteral("3 500,40 ₽"));
    // "→", "🖨", "✎", "×".
    EXPECT_EQ(page->table_actions()->button_rects(QRect(0, 0, 160, 52), 0).size(), 4u);
    emit page->table_actions()->clicked(0, QStringLiteral("step"));
    EXPECT_EQ(page->preorders()[0].status_label, QStringLiteral("Подтверждён"));

    PdfPrintSystem printing(dir());
    printing.printers = {"Office PDF"};
    printing.dialog_answers.push_back(true);
    page->print_preorder(id);
    ASSERT_EQ(printing.dialog_titles, std::vector<QString>{QStringLiteral("Печать предзаказа")});
    const std::string text = printing.only_job_text();
    for (const std::string& part :
         {"Предзаказ №" + std::to_string(id), std::string("Ролики K2"), std::string("Подтверждён"),
          std::string("Анна"), std::string("25.08.2026"), std::string("3 500,40 ₽")}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    auto again = panel();
    EXPECT_EQ(again->view_mode(), QStringLiteral("rows"));
}

TEST(OrderTexts, StampsShowInLocalTimeWhateverFormTheyWereStoredIn) {
    const QDateTime utc(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
    const QString local = utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(local_stamp_text("2024-03-05T09:30:00Z"), local);
    EXPECT_EQ(local_stamp_text("2024-03-05 09:30:00+00:00"), local);
    EXPECT_EQ(local_stamp_text("2024-03-05 12:30:00+03:00"), local);
    // Stored local time is shown as it is.
    EXPECT_EQ(local_stamp_text("2024-03-05 09:30:00"), QStringLiteral("2024-03-05 09:30"));
    EXPECT_EQ(local_stamp_text("2024-03-05T09:30:00.123"), QStringLiteral("2024-03-05 09:30"));
    EXPECT_EQ(local_stamp_text(""), QStringLiteral("—"));
}

}  // namespace
}  // namespace vendello::test
