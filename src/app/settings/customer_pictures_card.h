#pragma once

// The pictures the customer display shows in turn while the till is idle: up to eight files,
// chosen here and stored at once (`customer_display_pictures`, a JSON list of paths).

#include <QFrame>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace vendello::app {

class CustomerPicturesCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 8;

    explicit CustomerPicturesCard(QWidget* parent = nullptr);

    QStringList pictures() const;
    void add_picture();
    void remove_picture();

private:
    void show_stored();
    void store(const QStringList& paths);
    void update_buttons();

    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
};

}  // namespace vendello::app
