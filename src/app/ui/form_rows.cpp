#include "app/ui/form_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/accessible_name.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kFieldHeight = 36;

}  // namespace

QLineEdit* make_line_field(QWidget* parent, const char* name, const QString& placeholder) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

void add_form_rows(QWidget* parent, QVBoxLayout* layout, std::initializer_list<FormRow> rows,
                   int caption_width) {
    for (const FormRow& row : rows) {
        auto* line = new QHBoxLayout();
        auto* label = new QLabel(row.caption, parent);
        set_style_class(label, "dialogFormLabel");
        label->setFixedWidth(caption_width);
        name_by_label(row.field, label);
        const bool tall = row.field->minimumHeight() > kFieldHeight;
        row.field->setMinimumHeight(std::max(kFieldHeight, row.field->minimumHeight()));
        line->addWidget(label, 0, tall ? Qt::AlignTop : Qt::Alignment());
        line->addWidget(row.field, 1);
        layout->addLayout(line);
    }
}

}  // namespace vendello::app
