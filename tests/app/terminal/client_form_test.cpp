// The client fields both client dialogs build: which fields each shows, under which labels, and
// what refuses a save.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_test_support.h"
#include "app/terminal/client_edit_dialog.h"
#include "app/terminal/new_credit_client_dialog.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// One of the two dialogs, reached through what both of them offer.
struct ClientDialog {
    std::unique_ptr<QDialog> dialog;
    QLineEdit* name;
    QLineEdit* phone;
    QPlainTextEdit* note;
    std::function<void()> save;
};

const backend::ClientOut kAnna{
    .id = 7, .name = "Анна", .phone = "+7 900", .email = std::nullopt, .note = "постоянная"};

ClientDialog edit_dialog() {
    auto dialog = std::make_unique<ClientEditDialog>(kAnna);
    ClientEditDialog* edit = dialog.get();
    return {std::move(dialog), edit->name_field(), edit->phone_field(), edit->note_field(),
            [edit] { edit->try_accept(); }};
}

ClientDialog credit_dialog() {
    auto dialog = std::make_unique<NewCreditClientDialog>();
    NewCreditClientDialog* credit = dialog.get();
    return {std::move(dialog), credit->name_field(), credit->phone_field(), credit->note_field(),
            [credit] { credit->try_accept(); }};
}

// The captions of the form's rows, in order.
QStringList captions(const QDialog& dialog) {
    QStringList out;
    const auto* form = dialog.findChild<QFormLayout*>();
    for (int row = 0; form && row < form->rowCount(); ++row) {
        const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        out << qobject_cast<const QLabel*>(item->widget())->text();
    }
    return out;
}

TEST(ClientFormTest, EachDialogShowsItsFieldsUnderTheirCaptions) {
    ClientEditDialog edit(kAnna);
    EXPECT_EQ(captions(edit), (QStringList{"Имя *", "Телефон", "E-mail", "Комментарий"}));
    const std::vector<std::pair<QWidget*, const char*>> edit_fields = {
        {edit.name_field(), "clientEditName"},
        {edit.phone_field(), "clientEditPhone"},
        {edit.email_field(), "clientEditEmail"},
        {edit.note_field(), "clientEditNote"}};
    for (const auto& [field, name] : edit_fields) {
        EXPECT_EQ(field->objectName(), name);
    }
    EXPECT_EQ(edit.name_field()->text(), "Анна");
    EXPECT_EQ(edit.phone_field()->text(), "+7 900");
    EXPECT_TRUE(edit.email_field()->text().isEmpty());
    EXPECT_EQ(edit.note_field()->toPlainText(), "постоянная");
    EXPECT_EQ(edit.phone_field()->accessibleName(), "Телефон");
    EXPECT_EQ(edit.focusWidget(), edit.name_field());

    NewCreditClientDialog credit;
    EXPECT_EQ(captions(credit), (QStringList{"Имя *", "Телефон *", "Комментарий"}));
    EXPECT_EQ(credit.name_field()->objectName(), "creditClientName");
    EXPECT_EQ(credit.phone_field()->objectName(), "creditClientPhone");
    EXPECT_EQ(credit.note_field()->objectName(), "creditClientNote");
    EXPECT_EQ(credit.findChild<QLineEdit*>("creditClientEmail"), nullptr);
    EXPECT_EQ(credit.phone_field()->accessibleName(), "Телефон");
    EXPECT_EQ(credit.focusWidget(), credit.name_field());
    for (QPlainTextEdit* note : {edit.note_field(), credit.note_field()}) {
        EXPECT_TRUE(note->tabChangesFocus());
        EXPECT_EQ(note->minimumHeight(), 72);
        EXPECT_EQ(note->maximumHeight(), 72);
    }

    credit.name_field()->setText(" Борис ");
    credit.phone_field()->setText("+7 911 ");
    EXPECT_EQ(credit.payload(),
              (nlohmann::json{{"name", "Борис"}, {"phone", "+7 911"}, {"note", ""}}));
}

TEST(ClientFormTest, ASaveIsRefusedForTheFirstRequiredFieldLeftEmpty) {
    enum class Focus { name, phone };
    struct Case {
        const char* what;
        std::function<ClientDialog()> make;
        QString name;
        QString phone;
        // The warning shown, none when the dialog is accepted.
        QString title;
        QString warning;
        Focus focus;
    };
    const std::vector<Case> cases = {
        {"edit: name emptied", edit_dialog, "  ", "+7 900", "Изменить клиента",
         "Введите имя клиента.", Focus::name},
        {"edit: the phone may go", edit_dialog, "Анна", "", {}, {}, Focus::name},
        {"credit: nothing typed", credit_dialog, "", "", "Новый клиент", "Введите имя клиента.",
         Focus::name},
        {"credit: blank phone", credit_dialog, "Борис", "  ", "Новый клиент",
         "Введите номер телефона.", Focus::phone},
        {"credit: both given", credit_dialog, " Борис ", "+7 911", {}, {}, Focus::name},
    };
    for (const Case& c : cases) {
        ClientDialog form = c.make();
        form.name->setText(c.name);
        form.phone->setText(c.phone);
        // Away from the field a refusal should bring the focus back to.
        form.note->setFocus();
        ScriptedPrompts prompts;
        if (!c.warning.isEmpty()) {
            prompts.answer(StandardButton::Ok);
        }
        form.save();
        if (c.warning.isEmpty()) {
            EXPECT_EQ(form.dialog->result(), int(QDialog::Accepted)) << c.what;
            EXPECT_TRUE(prompts.messages().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(form.dialog->result(), int(QDialog::Rejected)) << c.what;
        ASSERT_EQ(prompts.messages().size(), 1u) << c.what;
        EXPECT_EQ(prompts.messages()[0].title, c.title) << c.what;
        EXPECT_EQ(prompts.messages()[0].text, c.warning) << c.what;
        EXPECT_EQ(form.dialog->focusWidget(), c.focus == Focus::name ? form.name : form.phone)
            << c.what;
    }
}

}  // namespace
}  // namespace vendello::test
