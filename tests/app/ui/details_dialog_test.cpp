// The details card, the helpers that open it from a card or a table row, and list rows chosen
// by the mouse or the keyboard.
#include <gtest/gtest.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "app/app_test_support.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Collects the texts in the order findChildren walks the widget tree, so callers compare both
// content and order. The list is empty when no label carries the style class.
QStringList texts_of_class(const QWidget& root, const char* style) {
    QStringList out;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (style_class(label) == QLatin1String(style)) {
            out << label->text();
        }
    }
    return out;
}

// The value label beside a caption.
QLabel* value_beside(const QWidget& root, const QString& caption) {
    const auto labels = root.findChildren<QLabel*>();
    // Pairs labels by position: findChildren has to yield a value label directly after its
    // caption. The bound i + 1 keeps the lookup inside the list, so a caption that is the last
    // label gives nullptr. Callers use the result directly, so the caption they ask for must
    // exist.
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        if (labels[i]->text() == caption && style_class(labels[i]) == "dialogFormLabel") {
            return labels[i + 1];
        }
    }
    return nullptr;
}

// Covers three kinds of value: real text is kept, while a null string and one of three spaces both
// turn into a dash, so blanks count as empty.
TEST(DetailsDialogTest, RowsShowADashForEmptyValues) {
    DetailsDialog dialog(QStringLiteral("Поставка #12"),
                         {{QStringLiteral("Поставщик"), QStringLiteral("ООО Ромашка")},
                          {QStringLiteral("Телефон"), QString()},
                          {QStringLiteral("Заметка"), QStringLiteral("   ")}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Поставка #12"));
    EXPECT_EQ(texts_of_class(dialog, "dialogFormLabel"),
              (QStringList{QStringLiteral("Поставщик"), QStringLiteral("Телефон"),
                           QStringLiteral("Заметка")}));
    EXPECT_EQ(value_beside(dialog, QStringLiteral("Поставщик"))->text(),
              QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(value_beside(dialog, QStringLiteral("Телефон"))->text(), QStringLiteral("—"));
    EXPECT_EQ(value_beside(dialog, QStringLiteral("Заметка"))->text(), QStringLiteral("—"));
    QLabel* value = value_beside(dialog, QStringLiteral("Поставщик"));
    EXPECT_TRUE(value->wordWrap());
    EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse);
    // No body given: no body text at all.
    EXPECT_TRUE(texts_of_class(dialog, "dialogMuted").isEmpty());

    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("detailsCloseBtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(style_class(close), QStringLiteral("primaryBtn"));
    EXPECT_TRUE(close->isDefault());
    // The width stays within 440 to 560 and the scroll area is at most 420 high with no horizontal
    // bar, so long values have to wrap, as checked above.
    EXPECT_GE(dialog.minimumWidth(), 440);
    EXPECT_LE(dialog.maximumWidth(), 560);
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->maximumHeight(), 420);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    dialog.show();
    QTest::mouseClick(close, Qt::LeftButton);
    // A fresh QDialog has the result Rejected, so Accepted shows that the click reached the button
    // and ended the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DetailsDialogTest, BodyWithItsTitleOrADash) {
    DetailsDialog with_body(QStringLiteral("Задача"), {}, QStringLiteral("Заменить экран"),
                            QStringLiteral("Описание"));
    EXPECT_EQ(texts_of_class(with_body, "dialogFormLabel"),
              QStringList{QStringLiteral("Описание")});
    EXPECT_EQ(texts_of_class(with_body, "dialogMuted"),
              QStringList{QStringLiteral("Заменить экран")});
    // A null body passed explicitly still gets a body label, filled with a dash; the first test
    // passes no body at all and gets no such label.
    DetailsDialog empty_body(QStringLiteral("Задача"), {}, QString());
    EXPECT_EQ(texts_of_class(empty_body, "dialogMuted"), QStringList{QStringLiteral("—")});
}

class ClickHelpersTest : public ::testing::Test {};

TEST_F(ClickHelpersTest, CardPressesOpenUnlessOnAButton) {
    QWidget card;
    card.resize(300, 120);
    auto* layout = new QHBoxLayout(&card);
    auto* label = new QLabel(QStringLiteral("Заказ #5"), &card);
    auto* button = new QPushButton(QStringLiteral("✓"), &card);
    auto* inner = new QLabel(QStringLiteral("×"), button);  // a label drawn inside a button
    auto* off = new QPushButton(QStringLiteral("…"), &card);
    off->setEnabled(false);
    layout->addWidget(label);
    layout->addWidget(button);
    layout->addWidget(off);
    int opened = 0;
    int button_clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++button_clicks; });
    enable_card_click(&card, [&] { ++opened; });
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.cursor().shape(), Qt::PointingHandCursor);

    // One click and the counts it must produce, compared with the outer counters of the same
    // names. A press on the button counts for the button alone, even when it lands on the label
    // inside it; a press on the disabled button moves neither counter.
    struct Case {
        const char* what;
        QWidget* target;
        Qt::MouseButton mouse;
        int opened;
        int button_clicks;
    };
    const std::vector<Case> cases = {
        {"label", label, Qt::LeftButton, 1, 0},
        {"card itself", &card, Qt::LeftButton, 1, 0},
        {"right button", label, Qt::RightButton, 0, 0},
        {"button", button, Qt::LeftButton, 0, 1},
        {"label inside the button", inner, Qt::LeftButton, 0, 1},
        {"disabled button", off, Qt::LeftButton, 0, 0},
    };
    for (const Case& c : cases) {
        opened = 0;
        button_clicks = 0;
        // The middle of the 300 by 120 card may lie on a child, so the card is pressed near its
        // corner; the other targets are pressed in their centre.
        const QPoint at = c.target == &card ? QPoint(2, 2) : c.target->rect().center();
        QTest::mouseClick(c.target, c.mouse, {}, at);
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(button_clicks, c.button_clicks) << c.what;
    }
}

TEST_F(ClickHelpersTest, TableRowPressesSkipColumnsAndButtonsAndStillSelect) {
    // Columns 0 and 1 hold text items and column 2 holds a button widget, giving one column that
    // reports presses, one to skip and one with a control of its own.
    QTableWidget table(3, 3);
    table.resize(400, 200);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            table.setItem(row, column,
                          new QTableWidgetItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        }
        table.setCellWidget(row, 2, new QPushButton(QStringLiteral("×")));
    }
    std::vector<int> rows;
    enable_table_row_click(&table, [&](int row) { rows.push_back(row); }, {1});
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // An item view draws its cells on the viewport, which also receives the mouse, so the cursor
    // and the cell clicks are checked there.
    EXPECT_EQ(table.viewport()->cursor().shape(), Qt::PointingHandCursor);

    // visualRect is in viewport coordinates, which is what the clicks below need.
    const auto cell_center = [&](int row, int column) {
        return table.visualRect(table.model()->index(row, column)).center();
    };
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell_center(2, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell_center(1, 1));  // skipped
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, cell_center(0, 0));
    QTest::mouseClick(table.cellWidget(0, 2), Qt::LeftButton);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell_center(0, 0));
    // Of five presses only (2, 0) and (0, 0) are reported, in that order: (1, 1) is in the skipped
    // column, one is a right press and one lands on the cell's button.
    EXPECT_EQ(rows, (std::vector<int>{2, 0}));
    // The press went on to the table as well: the last row pressed is the current one.
    EXPECT_EQ(table.currentRow(), 0);
    // A press below the last row reaches no cell.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      QPoint(5, table.viewport()->height() - 2));
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(ClickHelpersTest, SelectableRowsAnswerTheirOwnMouseEventSpaceAndReturn) {
    QWidget host;
    host.resize(300, 120);
    auto* layout = new QVBoxLayout(&host);
    auto* on_press = new QFrame(&host);
    auto* on_release = new QFrame(&host);
    on_press->setMinimumHeight(40);
    on_release->setMinimumHeight(40);
    layout->addWidget(on_press);
    layout->addWidget(on_release);
    int pressed = 0;
    int released = 0;
    make_selectable_row(on_press, QEvent::MouseButtonPress, [&] { ++pressed; });
    make_selectable_row(on_release, QEvent::MouseButtonRelease, [&] { ++released; });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    for (QFrame* row : {on_press, on_release}) {
        EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(row->focusPolicy(), Qt::TabFocus);
    }

    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        int pressed;
        int released;
    };
    const std::vector<Case> cases = {
        {"left press", [](QWidget* row) { QTest::mousePress(row, Qt::LeftButton); }, 1, 0},
        {"left release", [](QWidget* row) { QTest::mouseRelease(row, Qt::LeftButton); }, 0, 1},
        {"right click", [](QWidget* row) { QTest::mouseClick(row, Qt::RightButton); }, 0, 0},
        {"Space", [](QWidget* row) { QTest::keyClick(row, Qt::Key_Space); }, 1, 1},
        {"Return", [](QWidget* row) { QTest::keyClick(row, Qt::Key_Return); }, 1, 1},
        {"another key", [](QWidget* row) { QTest::keyClick(row, Qt::Key_A); }, 0, 0},
    };
    for (const Case& c : cases) {
        pressed = 0;
        released = 0;
        c.act(on_press);
        c.act(on_release);
        EXPECT_EQ(pressed, c.pressed) << c.what;
        EXPECT_EQ(released, c.released) << c.what;
    }
}

}  // namespace
}  // namespace vendello::test
