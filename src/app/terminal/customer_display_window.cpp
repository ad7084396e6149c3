#include "app/terminal/customer_display_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "app/terminal/receipt.h"
#include "app/ui/money_text.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// The buyer reads it from a step away: the look is the window's own, light or dark with the
// program's theme, and does not depend on the main window's stylesheet.
constexpr const char* kLightStyle = R"qss(
QWidget#customerDisplayWindow { background: #F1F5F9; }
QLabel { color: #0F172A; background: transparent; }
QLabel#customerBrand, QLabel[styleClass="customerMuted"] { color: #64748B; }
QLabel#customerThanksText, QLabel#customerChange, QLabel#customerChangeLabel { color: #16A34A; }
QFrame[styleClass="customerLine"], QFrame#customerTotals { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 16px; }
)qss";
constexpr const char* kDarkStyle = R"qss(
QWidget#customerDisplayWindow { background: #0B0F19; }
QLabel { color: #F8FAFC; background: transparent; }
QLabel#customerBrand, QLabel[styleClass="customerMuted"] { color: #94A3B8; }
QLabel#customerThanksText, QLabel#customerChange, QLabel#customerChangeLabel { color: #4ADE80; }
QFrame[styleClass="customerLine"], QFrame#customerTotals { background: #111827; border: 1px solid #1F2937; border-radius: 16px; }
)qss";

// Lines beyond this stay off the screen: the newest are at the bottom, where the eye goes.
constexpr int kShownLines = 9;

QLabel* text_label(const char* object_name, int point_size, QFont::Weight weight, QWidget* parent,
                   Qt::Alignment align = Qt::AlignCenter) {
    auto* label = new QLabel(parent);
    if (*object_name) {
        label->setObjectName(QLatin1String(object_name));
    }
    label->setAlignment(align);
    QFont font = label->font();
    font.setPointSize(point_size);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

}  // namespace

CustomerDisplayWindow::CustomerDisplayWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_clock_timer(new QTimer(this)),
      m_picture_timer(new QTimer(this)) {
    setObjectName("customerDisplayWindow");
    setWindowTitle("Экран покупателя — Vendello");
    setAccessibleName("Экран покупателя");
    setAttribute(Qt::WA_StyledBackground, true);
    // The program ends with its main window, whether the display is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 32, 48, 40);
    layout->setSpacing(24);
    m_brand = text_label("customerBrand", 28, QFont::Bold, this);
    m_brand->setText("Vendello");
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("customerPages");
    m_idle = build_idle();
    m_receipt = build_receipt();
    m_thanks = build_thanks();
    for (QWidget* page : {m_idle, m_receipt, m_thanks}) {
        m_pages->addWidget(page);
    }
    layout->addWidget(m_brand);
    layout->addWidget(m_pages, 1);

    m_clock_timer->setInterval(1000);
    connect(m_clock_timer, &QTimer::timeout, this, &CustomerDisplayWindow::tick);
    m_clock_timer->start();
    m_picture_timer->setInterval(kPictureMs);
    connect(m_picture_timer, &QTimer::timeout, this, &CustomerDisplayWindow::show_next_picture);
    tick();
    apply_theme(is_dark());
    subscribe(this, [this](bool dark) { apply_theme(dark); });
}

QWidget* CustomerDisplayWindow::build_idle() {
    auto* page = new QWidget(this);
    page->setObjectName("customerIdle");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_clock = text_label("customerClock", 96, QFont::Bold, page);
    m_picture = text_label("customerPicture", 12, QFont::Normal, page);
    m_picture->setMinimumSize(1, 1);
    m_picture->hide();
    auto* welcome = text_label("customerWelcome", 30, QFont::Normal, page);
    set_style_class(welcome, "customerMuted");
    welcome->setText("Добро пожаловать!");
    layout->addStretch(1);
    layout->addWidget(m_clock);
    layout->addWidget(m_picture, 4);
    layout->addWidget(welcome);
    layout->addStretch(1);
    return page;
}

QWidget* CustomerDisplayWindow::build_receipt() {
    auto* page = new QWidget(this);
    page->setObjectName("customerReceipt");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto* lines = new QWidget(page);
    lines->setObjectName("customerLines");
    m_lines_layout = new QVBoxLayout(lines);
    m_lines_layout->setContentsMargins(0, 0, 0, 0);
    m_lines_layout->setSpacing(10);
    m_lines_layout->addStretch(1);
    for (int i = 0; i < kShownLines; ++i) {
        auto* frame = new QFrame(lines);
        set_style_class(frame, "customerLine");
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(24, 14, 24, 14);
        row->setSpacing(24);
        LineRow line{frame,
                     text_label("", 24, QFont::DemiBold, frame, Qt::AlignLeft | Qt::AlignVCenter),
                     text_label("", 20, QFont::Normal, frame, Qt::AlignRight | Qt::AlignVCenter),
                     text_label("", 24, QFont::Bold, frame, Qt::AlignRight | Qt::AlignVCenter)};
        set_style_class(line.name, "customerLineName");
        set_style_class(line.qty, "customerMuted");
        set_style_class(line.total, "customerLineTotal");
        line.name->setWordWrap(true);
        row->addWidget(line.name, 1);
        row->addWidget(line.qty);
        row->addWidget(line.total);
        frame->hide();
        m_lines_layout->addWidget(frame);
        m_rows.push_back(line);
    }
    layout->addWidget(lines, 1);

    auto* totals = new QFrame(page);
    totals->setObjectName("customerTotals");
    auto* grid = new QGridLayout(totals);
    grid->setContentsMargins(32, 20, 32, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    const auto add_row = [&](int row, const QString& caption, const char* name, int size,
                             QLabel** label_out) {
        auto* label =
            text_label("", size, QFont::DemiBold, totals, Qt::AlignLeft | Qt::AlignVCenter);
        label->setText(caption);
        auto* value =
            text_label(name, size, QFont::Bold, totals, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        if (label_out) {
            *label_out = label;
        }
        return value;
    };
    QLabel* goods_label = nullptr;
    m_goods = add_row(0, "Сумма товаров", "customerGoodsTotal", 24, &goods_label);
    set_style_class(goods_label, "customerMuted");
    m_discount = add_row(1, "Скидка", "customerDiscount", 24, &m_discount_label);
    set_style_class(m_discount_label, "customerMuted");
    m_to_pay = add_row(2, "К оплате", "customerToPay", 48, nullptr);
    m_received = add_row(3, "Получено", "customerReceived", 24, &m_received_label);
    set_style_class(m_received_label, "customerMuted");
    m_change = add_row(4, "Сдача", "customerChange", 32, &m_change_label);
    m_change_label->setObjectName("customerChangeLabel");
    layout->addWidget(totals);
    return page;
}

QWidget* CustomerDisplayWindow::build_thanks() {
    auto* page = new QWidget(this);
    page->setObjectName("customerThanks");
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto* thanks = text_label("customerThanksText", 64, QFont::ExtraBold, page);
    thanks->setText("Спасибо за покупку!");
    m_thanks_total = text_label("customerThanksTotal", 40, QFont::Bold, page);
    layout->addWidget(thanks);
    layout->addWidget(m_thanks_total);
    layout->addStretch(1);
    return page;
}

void CustomerDisplayWindow::set_view(const backend::DisplayReceipt& view) {
    if (view.state == "thanks") {
        m_thanks_total->setText(QStringLiteral("Итого: %1").arg(money_text(view.to_pay)));
        m_pages->setCurrentWidget(m_thanks);
    } else if (view.state == "receipt" && !view.lines.empty()) {
        show_lines(view);
        show_totals(view);
        m_pages->setCurrentWidget(m_receipt);
    } else {
        m_pages->setCurrentWidget(m_idle);
    }
    // Pictures turn only while nobody is at the till.
    if (m_pages->currentWidget() == m_idle && m_pictures.size() > 1) {
        m_picture_timer->start();
    } else {
        m_picture_timer->stop();
    }
}

void CustomerDisplayWindow::show_lines(const backend::DisplayReceipt& view) {
    const std::size_t count = view.lines.size();
    const std::size_t first = count > m_rows.size() ? count - m_rows.size() : 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const LineRow& row = m_rows[i];
        const std::size_t index = first + i;
        if (index >= count) {
            row.frame->hide();
            continue;
        }
        const backend::DisplayLine& line = view.lines[index];
        row.name->setText(QString::fromStdString(line.name));
        row.qty->setText(
            QStringLiteral("%1 × %2").arg(quantity_text(line.qty), money_text(line.price)));
        row.total->setText(money_text(line.total));
        row.frame->show();
    }
}

void CustomerDisplayWindow::show_totals(const backend::DisplayReceipt& view) {
    m_goods->setText(money_text(view.goods_total));
    const bool discounted = view.discount > 0;
    m_discount_label->setVisible(discounted);
    m_discount->setVisible(discounted);
    m_discount->setText(money_text(view.discount));
    m_to_pay->setText(money_text(view.to_pay));
    const bool paid = view.received > 0;
    for (QLabel* label : {m_received_label, m_received, m_change_label, m_change}) {
        label->setVisible(paid);
    }
    m_received->setText(money_text(view.received));
    m_change->setText(money_text(view.change));
}

void CustomerDisplayWindow::set_brand(const QString& brand) {
    m_brand->setText(brand.trimmed().isEmpty() ? QStringLiteral("Vendello") : brand.trimmed());
}

void CustomerDisplayWindow::set_pictures(const QStringList& paths) {
    m_pictures.clear();
    for (const QString& path : paths) {
        QPixmap picture(path);
        if (!picture.isNull()) {
            m_pictures.push_back(picture);
        }
    }
    m_picture_index = 0;
    m_picture->setVisible(!m_pictures.empty());
    show_picture();
    if (m_pictures.size() > 1 && m_pages->currentWidget() == m_idle) {
        m_picture_timer->start();
    } else {
        m_picture_timer->stop();
    }
}

void CustomerDisplayWindow::show_next_picture() {
    if (m_pictures.empty()) {
        return;
    }
    m_picture_index = (m_picture_index + 1) % static_cast<int>(m_pictures.size());
    show_picture();
}

void CustomerDisplayWindow::show_picture() {
    if (m_pictures.empty()) {
        m_picture->clear();
        return;
    }
    const QPixmap& picture = m_pictures[static_cast<std::size_t>(m_picture_index)];
    const QSize area = m_picture->size().expandedTo(QSize(320, 200));
    m_picture->setPixmap(picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString CustomerDisplayWindow::page_name() const {
    return m_pages->currentWidget()->objectName();
}

void CustomerDisplayWindow::show_on_screen(const DisplayScreen& screen) {
    show_window_on_screen(*this, screen);
}

void CustomerDisplayWindow::apply_theme(bool dark) {
    setStyleSheet(QLatin1String(dark ? kDarkStyle : kLightStyle));
}

void CustomerDisplayWindow::tick() {
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void CustomerDisplayWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CustomerDisplayWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void CustomerDisplayWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    show_picture();
}

}  // namespace vendello::app
