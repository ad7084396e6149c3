#pragma once

// Bringing the data side up at start-up, with a way out of a wrong workstation connection: when
// the main PC does not answer, the error offers "Изменить подключение" besides "Выход"; the
// connection dialog (its "Назад" leads to the role choice) then gives new settings, and they are
// tried at once.

#include <optional>

#include <QString>

namespace vendello::app {

class DataSide;

// The role the user chose on the way ("" when none was asked for) once the data side is up;
// nothing when it is not and the program ends (the error has been shown).
std::optional<QString> bring_up_data_side(DataSide& data);

}  // namespace vendello::app
