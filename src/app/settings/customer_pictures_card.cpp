#include "app/settings/customer_pictures_card.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "app/api/settings_model.h"
#include "app/terminal/customer_display.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr const char* kTitle = "Экран покупателя";

}  // namespace

CustomerPicturesCard::CustomerPicturesCard(QWidget* parent) : QFrame(parent) {
    setObjectName("customerPicturesCard");
    set_style_class(this, "settingsCard");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    auto* heading = new QLabel(kTitle, this);
    set_style_class(heading, "settingsSectionTitle");
    heading->setFont(font_head(15));
    auto* hint = new QLabel(
        "Пока на кассе нет чека, экран покупателя показывает название магазина, часы и эти "
        "картинки по очереди (до восьми). Открывается кнопкой на панели чека.",
        this);
    set_style_class(hint, "pageMuted");
    hint->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName("customerPicturesList");
    m_list->setAccessibleName("Картинки экрана покупателя");
    m_list->setMaximumHeight(150);
    m_add = new QPushButton("Добавить картинку…", this);
    m_add->setObjectName("customerPictureAdd");
    set_style_class(m_add, "outlineBtn");
    name_by_text(m_add);
    m_remove = new QPushButton("Убрать", this);
    m_remove->setObjectName("customerPictureRemove");
    set_style_class(m_remove, "secondaryBtn");
    name_by_text(m_remove);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CustomerPicturesCard::add_picture);
    connect(m_remove, &QPushButton::clicked, this, &CustomerPicturesCard::remove_picture);
    connect(m_list, &QListWidget::currentRowChanged, this, &CustomerPicturesCard::update_buttons);
    connect(&settings_model(), &SettingsModel::settings_reloaded, this,
            &CustomerPicturesCard::show_stored);
    show_stored();
}

QStringList CustomerPicturesCard::pictures() const {
    QStringList paths;
    for (int i = 0; i < m_list->count(); ++i) {
        paths.append(m_list->item(i)->data(Qt::UserRole).toString());
    }
    return paths;
}

void CustomerPicturesCard::show_stored() {
    m_list->clear();
    for (const QString& path : stored_customer_pictures()) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
    }
    update_buttons();
}

void CustomerPicturesCard::add_picture() {
    const auto path =
        prompts().open_file(this, {.title = "Картинка для экрана покупателя",
                                   .filter = "Изображения (*.png *.jpg *.jpeg *.bmp *.webp)"});
    if (!path || path->isEmpty()) {
        return;
    }
    QStringList paths = pictures();
    if (paths.size() >= kMaxPictures || paths.contains(*path)) {
        return;
    }
    paths.append(*path);
    store(paths);
}

void CustomerPicturesCard::remove_picture() {
    const int row = m_list->currentRow();
    if (row < 0) {
        return;
    }
    QStringList paths = pictures();
    paths.removeAt(row);
    store(paths);
}

void CustomerPicturesCard::store(const QStringList& paths) {
    nlohmann::json list = nlohmann::json::array();
    for (const QString& path : paths) {
        list.push_back(path.toStdString());
    }
    settings_model().write(kCustomerDisplayPicturesKey, list.dump(),
                           {.owner = this,
                            .busy = {m_add, m_remove},
                            .done = [this] { show_stored(); },
                            .failed =
                                [this](const QString& error) {
                                    AppMessageBox::warning(
                                        this, kTitle,
                                        QString("Не удалось сохранить:\n%1").arg(error));
                                }});
}

void CustomerPicturesCard::update_buttons() {
    m_add->setEnabled(m_list->count() < kMaxPictures);
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

}  // namespace vendello::app
