// The opening the program's small dialogs share: the frame's margins, the 16 pt heading and the
// muted text right under it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "app/ui/confirm_dialog.h"
#include "app/ui/message_dialog.h"
#include "app/ui/text_prompt_dialog.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/move_category_dialog.h"
#include "app/warehouse/price_tag_dialog.h"
#include "app/warehouse/stock_change_dialog.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

const backend::ProductOut kMonitor{.id = 4,
                                   .sku = "ART-10004",
                                   .name = "Монитор 27\"",
                                   .category_id = std::nullopt,
                                   .category = std::nullopt,
                                   .sale_price = 12500,
                                   .stock = 3,
                                   .barcode = std::nullopt};

TEST(DialogFrameTest, TheHeadingAndTheMutedTextUnderIt) {
    struct Case {
        const char* what;
        std::unique_ptr<QDialog> dialog;
        QString heading;
        QString text;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"confirm",
         std::make_unique<ConfirmDialog>("Удалить", "Удалить товар?", "Удалить", "Отмена", true),
         "Удалить", "Удалить товар?"});
    cases.push_back({"message under its eyebrow",
                     std::make_unique<MessageDialog>("Ошибка запуска", "Нет базы", "error",
                                                     "Понятно", "", true),
                     "Ошибка запуска", "Нет базы"});
    cases.push_back(
        {"text prompt",
         std::make_unique<TextPromptDialog>(TextRequest{"Новый PIN", "Введите новый PIN:", true}),
         "Новый PIN", "Введите новый PIN:"});
    cases.push_back({"move to a category",
                     std::make_unique<MoveCategoryDialog>(3, std::vector<backend::CategoryOut>{}),
                     "Перенести товары", "Будет перенесено товаров: 3"});
    cases.push_back({"price tag", std::make_unique<PriceTagDialog>(kMonitor), "Монитор 27\"",
                     "ART-10004 · сейчас 12 500 ₽"});
    cases.push_back({"write-off",
                     std::make_unique<StockChangeDialog>(kMonitor, StockChangeKind::write_off,
                                                         std::vector<backend::AccountOut>{}),
                     "Монитор 27\"", "ART-10004 · остаток 3 шт"});

    for (const Case& c : cases) {
        auto* layout = qobject_cast<QVBoxLayout*>(c.dialog->layout());
        ASSERT_NE(layout, nullptr) << c.what;
        EXPECT_EQ(layout->contentsMargins(), QMargins(20, 18, 20, 18)) << c.what;
        EXPECT_EQ(layout->spacing(), 12) << c.what;
        const auto headings = c.dialog->findChildren<QLabel*>(QStringLiteral("dialogHeading"));
        ASSERT_EQ(headings.size(), 1) << c.what;
        const QLabel* heading = headings.front();
        EXPECT_EQ(heading->text(), c.heading) << c.what;
        EXPECT_EQ(heading->font().pointSize(), 16) << c.what;
        EXPECT_EQ(heading->font().weight(), QFont::Bold) << c.what;
        EXPECT_TRUE(heading->wordWrap()) << c.what;

        const int at = layout->indexOf(heading);
        ASSERT_GE(at, 0) << c.what;
        ASSERT_LT(at + 1, layout->count()) << c.what;
        // A message box holds its text in a scroll area, so a long one scrolls.
        const QWidget* under = layout->itemAt(at + 1)->widget();
        if (const auto* scroll = qobject_cast<const QScrollArea*>(under)) {
            under = scroll->widget();
        }
        const auto* text = qobject_cast<const QLabel*>(under);
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(text->text(), c.text) << c.what;
        EXPECT_EQ(style_class(text), QStringLiteral("dialogMuted")) << c.what;
        EXPECT_TRUE(text->wordWrap()) << c.what;
    }
}

}  // namespace
}  // namespace vendello::test
