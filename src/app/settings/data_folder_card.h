#pragma once

// "Хранение данных": the folder the shop's database lives in. A new folder gets a copy of the
// current database (or, when it holds one already, the user says which to keep), so that the
// next start does not open an empty demo shop in its place.

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace vendello::app {

class DataFolderCard : public QFrame {
    Q_OBJECT
public:
    explicit DataFolderCard(QWidget* parent = nullptr);

    void refresh();
    void choose_folder();
    // The folder whose database is open now; the field may already show the next start's.
    QString folder() const;
    QLineEdit* folder_field() const { return m_field; }

signals:
    void folder_loaded(const QString& folder);

private:
    // Copies the working database into `folder` through the server's export, then stores it.
    void copy_then_store(const QString& folder);
    void store(const QString& folder, bool copied);

    QString m_in_use;
    QLineEdit* m_field;
    QPushButton* m_choose;
};

// Renames the database files of `folder` (with their side files) to
// vendello.replaced_{stamp}.sqlite3, so a copy can take the name without a stale log beside it.
// Returns the new name, or "" when there was nothing; throws with the system's message.
QString set_aside_database(const QString& folder);

}  // namespace vendello::app
