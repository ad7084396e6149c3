#include "app/settings/tv_settings_tab.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "app/api/board_api.h"
#include "app/api/call_runner.h"
#include "app/api/settings_model.h"
#include "app/api/till_number.h"
#include "app/devices/barcode_image.h"
#include "app/settings/customer_pictures_card.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"
#include "backend/wire/display_records.h"

namespace vendello::app {

namespace {

constexpr const char* kModeKey = "tv_screen_mode";
constexpr const char* kTitle = "Экран уведомлений (ТВ)";
// Pixels per QR module: readable by a phone's camera from the screen.
constexpr int kQrScale = 5;

QFrame* card(QWidget* parent, const QString& title, QVBoxLayout** layout) {
    auto* frame = new QFrame(parent);
    set_style_class(frame, "settingsCard");
    *layout = new QVBoxLayout(frame);
    (*layout)->setContentsMargins(16, 14, 16, 14);
    (*layout)->setSpacing(10);
    auto* heading = new QLabel(title, frame);
    set_style_class(heading, "settingsSectionTitle");
    heading->setFont(font_head(15));
    (*layout)->addWidget(heading);
    return frame;
}

QLabel* muted(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "pageMuted");
    label->setWordWrap(true);
    return label;
}

}  // namespace

TvSettingsTab::TvSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tvSettingsTab");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    QVBoxLayout* mode_layout = nullptr;
    layout->addWidget(card(this, kTitle, &mode_layout));
    m_mode = new QComboBox(this);
    m_mode->setObjectName("tvModeCombo");
    m_mode->addItem("Статус заказов", "orders");
    m_mode->addItem("Уведомления о назначении заданий", "tasks");
    m_mode->setAccessibleName("Что показывать на экране уведомлений");
    mode_layout->addWidget(m_mode);
    mode_layout->addWidget(
        muted("Что показывать на экране уведомлений (второй монитор): готовые заказы из киоска "
              "или активные задания. Новые позиции озвучиваются голосом (можно выключить на "
              "экране ТВ).",
              this));

    QVBoxLayout* web_layout = nullptr;
    layout->addWidget(card(this, "Табло в браузере (Smart TV)", &web_layout));
    web_layout->addWidget(
        muted("Откройте этот адрес в браузере телевизора или наведите камеру "
              "телефона на QR-код. Адрес открывает только табло.",
              this));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_qr = new QLabel(this);
    m_qr->setObjectName("tvBoardQr");
    m_qr->setAccessibleName("QR-код адреса табло");
    m_qr->setFixedSize(220, 220);
    m_qr->setAlignment(Qt::AlignCenter);
    row->addWidget(m_qr);
    auto* texts = new QVBoxLayout;
    m_address = new QLabel(this);
    m_address->setObjectName("tvBoardAddress");
    m_address->setWordWrap(true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setAccessibleName("Адрес табло");
    m_reach = muted(QString(), this);
    m_reach->setObjectName("tvBoardReach");
    m_reissue = new QPushButton("Выпустить новый адрес", this);
    m_reissue->setObjectName("tvBoardReissue");
    set_style_class(m_reissue, "outlineBtn");
    name_by_text(m_reissue);
    texts->addWidget(m_address);
    texts->addWidget(m_reach);
    texts->addWidget(m_reissue, 0, Qt::AlignLeft);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    web_layout->addLayout(row);
    m_display_address = muted(QString(), this);
    m_display_address->setObjectName("customerDisplayAddress");
    m_display_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    web_layout->addWidget(m_display_address);
    // Each till of the shop has its own number, so its buyer's screen shows its receipt only.
    auto* till_row = new QHBoxLayout();
    till_row->addWidget(muted(QStringLiteral("Номер этой кассы"), this));
    m_till = new QSpinBox(this);
    m_till->setObjectName("tillNumberField");
    m_till->setAccessibleName(QStringLiteral("Номер этой кассы"));
    m_till->setRange(1, static_cast<int>(backend::kMaxTills));
    m_till->setValue(static_cast<int>(configured_till()));
    till_row->addWidget(m_till);
    till_row->addStretch(1);
    web_layout->addLayout(till_row);
    connect(m_till, &QSpinBox::valueChanged, this, &TvSettingsTab::store_till);
    layout->addWidget(new CustomerPicturesCard(this));
    layout->addStretch(1);

    connect(m_mode, &QComboBox::activated, this, &TvSettingsTab::store_mode);
    connect(m_reissue, &QPushButton::clicked, this, &TvSettingsTab::reissue_token);
    connect(&settings_model(), &SettingsModel::settings_reloaded, this, &TvSettingsTab::show_mode);
}

void TvSettingsTab::refresh() {
    show_mode();
    call_runner().run<Address>(
        this, "address",
        {.work =
             [](ApiClient& client) {
                 const Json info = client.network_info();
                 Address address;
                 address.token = BoardApi(client).board_token();
                 address.port = info.value("port", 0);
                 const Json addresses = info.value("addresses", Json::array());
                 address.reachable = info.value("mode", "") == "server" && !addresses.empty();
                 address.host =
                     address.reachable ? addresses.front().get<std::string>() : "127.0.0.1";
                 return address;
             },
         .done = [this](Address address) { show_address(address); },
         .busy = {m_reissue}});
}

void TvSettingsTab::show_mode() {
    const bool orders = settings_model().value(kModeKey) == "orders";
    m_mode->setCurrentIndex(orders ? 0 : 1);
}

void TvSettingsTab::store_mode(int index) {
    const QString key = QString::fromLatin1(kModeKey);
    settings_model().write(kModeKey, m_mode->itemData(index).toString().toStdString(),
                           {.owner = this,
                            .busy = {m_mode},
                            .done = [this, key] { emit settings_changed(key); },
                            .failed =
                                [this](const QString& error) {
                                    show_mode();
                                    AppMessageBox::warning(
                                        this, kTitle,
                                        QString("Не удалось сохранить:\n%1").arg(error));
                                }});
}

void TvSettingsTab::reissue_token() {
    call_runner().run<std::string>(
        this, "reissue",
        {.work = [](ApiClient& client) { return BoardApi(client).issue_board_token(); },
         .done = [this](std::string) { refresh(); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QString("Не удалось выпустить адрес:\n%1").arg(error));
             },
         .busy = {m_reissue}});
}

void TvSettingsTab::show_address(const Address& address) {
    m_address_text =
        QString("http://%1:%2/board?token=%3")
            .arg(QString::fromStdString(address.host))
            .arg(address.port)
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(address.token))));
    m_address->setText(m_address_text);
    // The same token opens the buyer's screen of a till, for a tablet facing the counter.
    show_display_address();
    m_reach->setText(address.reachable
                         ? "Телевизор должен быть в той же сети, что и этот компьютер."
                         : "Сейчас табло открывается только на этом компьютере: для телевизора "
                           "включите режим «Главный ПК (сервер)» в настройках сети.");
    const QImage qr = render_qr_code(m_address_text);
    m_qr->setPixmap(qr.isNull()
                        ? QPixmap()
                        : QPixmap::fromImage(qr.scaled(qr.size() * kQrScale, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation)));
}

void TvSettingsTab::show_display_address() {
    if (m_address_text.isEmpty()) {
        return;
    }
    m_display_address->setText(QString("Экран покупателя на планшете: %1&till=%2")
                                   .arg(QString(m_address_text).replace("/board?", "/display?"))
                                   .arg(m_till->value()));
}

void TvSettingsTab::store_till(int till) {
    try {
        set_configured_till(till);
    } catch (const std::exception& e) {
        AppMessageBox::warning(this, QStringLiteral("Экран покупателя"),
                               QStringLiteral("Не удалось сохранить:\n%1").arg(e.what()));
    }
    show_display_address();
}

}  // namespace vendello::app
