#pragma once

// Fixtures of the printing and equipment tests: a print system whose printers are made up and
// whose jobs land in PDF files, and the command-line tools that read those files back.

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/devices/print_system.h"

namespace vendello::test {

// The full path of a tool the test needs; the test fails, naming the package, when it is missing
// (scripts/install-deps installs them).
inline QString required_tool(const char* tool, const char* package) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (path.isEmpty()) {
        ADD_FAILURE() << tool << " is missing: install " << package << " (scripts/install-deps)";
    }
    return path;
}

// Runs a tool to its end and returns what it wrote to standard output.
inline std::string run_tool(const char* tool, const char* package, const QStringList& args) {
    const QString program = required_tool(tool, package);
    if (program.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool << " did not finish";
    EXPECT_EQ(process.exitCode(), 0)
        << tool << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

inline std::string pdf_text(const std::filesystem::path& pdf) {
    return run_tool("pdftotext", "poppler-utils",
                    {"-layout", QString::fromStdString(pdf.string()), "-"});
}

inline int pdf_pages(const std::filesystem::path& pdf) {
    const std::string info =
        run_tool("pdfinfo", "poppler-utils", {QString::fromStdString(pdf.string())});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Installs itself as the print system for its lifetime. Every printer it creates prints to
// job-N.pdf in `dir`; the print dialog answers from a script and records its title.
class PdfPrintSystem : public app::PrintSystem {
public:
    struct Job {
        QString printer_name;  // the printer asked for, empty for the default one
        QPageLayout layout;
        std::filesystem::path pdf;
    };

    explicit PdfPrintSystem(std::filesystem::path dir) : m_dir(std::move(dir)) {
        app::set_print_system(this);
    }
    ~PdfPrintSystem() override {
        app::set_print_system(nullptr);
        if (!dialog_answers.empty()) {
            ADD_FAILURE() << dialog_answers.size() << " print dialog answer(s) left over";
        }
    }

    QStringList printers;
    QString default_name;
    std::deque<bool> dialog_answers;
    std::vector<QString> dialog_titles;
    std::vector<Job> jobs;

    QStringList printer_names() override { return printers; }
    QString default_printer() override { return default_name; }
    std::unique_ptr<QPrinter> create_printer(QPrinter::PrinterMode mode,
                                             const QString& name) override {
        auto printer = std::make_unique<QPrinter>(mode);
        printer->setOutputFormat(QPrinter::PdfFormat);
        const auto pdf = m_dir / ("job-" + std::to_string(m_created++) + ".pdf");
        printer->setOutputFileName(QString::fromStdString(pdf.string()));
        m_names[printer.get()] = name;
        return printer;
    }
    bool run_print_dialog(QWidget*, QPrinter&, const QString& title) override {
        dialog_titles.push_back(title);
        if (dialog_answers.empty()) {
            ADD_FAILURE() << "unscripted print dialog \"" << title.toStdString() << "\"";
            return false;
        }
        const bool out = dialog_answers.front();
        dialog_answers.pop_front();
        return out;
    }
    void print(QPrinter& printer, QTextDocument& document) override {
        document.print(&printer);
        jobs.push_back(
            {m_names[&printer], printer.pageLayout(), printer.outputFileName().toStdString()});
    }

    // The text of the only job printed.
    std::string only_job_text() {
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? std::string() : pdf_text(jobs.front().pdf);
    }

private:
    std::filesystem::path m_dir;
    int m_created = 0;
    std::map<const QPrinter*, QString> m_names;
};

}  // namespace vendello::test
