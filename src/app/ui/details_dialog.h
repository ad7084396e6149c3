#pragma once

// The read-only card that list screens open when a card or a row is pressed: labelled values and
// an optional longer text.

#include <QDialog>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vendello::app {

class DetailsDialog : public QDialog {
    Q_OBJECT
public:
    using Row = std::pair<QString, QString>;

    // Empty values show "—"; the body (also "—" when empty) and its title only when `body` is
    // given.
    DetailsDialog(const QString& title, const std::vector<Row>& rows,
                  const std::optional<QString>& body = std::nullopt, const QString& body_title = {},
                  QWidget* parent = nullptr);
};

}  // namespace vendello::app
