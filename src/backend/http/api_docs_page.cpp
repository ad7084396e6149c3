#include "backend/http/api_docs_page.h"

#include <algorithm>
#include <cctype>

namespace vendello::backend {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string record_name(const std::string& ref) {
    return ref.substr(ref.rfind('/') + 1);
}

// A schema as a short text, records as links to their tables.
std::string type_text(const ordered_json& schema) {
    if (schema.contains("$ref")) {
        const std::string name = record_name(schema["$ref"].get<std::string>());
        return "<a href=\"#record-" + escaped(name) + "\">" + escaped(name) + "</a>";
    }
    for (const char* combination : {"anyOf", "oneOf"}) {
        if (schema.contains(combination)) {
            std::string out;
            for (const auto& part : schema[combination]) {
                out += (out.empty() ? "" : " | ") + type_text(part);
            }
            return out;
        }
    }
    if (!schema.contains("type")) {
        return "any";
    }
    const ordered_json& type = schema["type"];
    std::string out;
    if (type.is_array()) {
        for (const auto& t : type) {
            out += (out.empty() ? "" : " | ") + escaped(t.get<std::string>());
        }
    } else if (type == "array") {
        out = "array of " + type_text(schema.value("items", ordered_json::object()));
    } else {
        out = escaped(type.get<std::string>());
    }
    if (schema.contains("enum")) {
        out += " (" + escaped(schema["enum"].dump()) + ")";
    }
    if (schema.contains("maxLength")) {
        out += ", ≤ " + std::to_string(schema["maxLength"].get<int>()) + " chars";
    }
    if (schema.contains("minimum")) {
        out += ", ≥ " + schema["minimum"].dump();
    }
    if (schema.contains("maximum")) {
        out += ", ≤ " + schema["maximum"].dump();
    }
    return out;
}

std::string body_text(const ordered_json& content) {
    if (content.contains("application/json")) {
        return type_text(content["application/json"]["schema"]);
    }
    return escaped(content.begin().key());
}

void write_operation(std::string& out, const std::string& path, const std::string& method,
                     const ordered_json& op) {
    out += "<section class=\"route\"><h3><span class=\"method\">" + escaped(method) + "</span> " +
           escaped(path) + "</h3>\n";
    if (op.contains("parameters")) {
        out += "<p>Параметры / Parameters:</p><ul>";
        for (const auto& p : op["parameters"]) {
            out += "<li><code>" + escaped(p["name"].get<std::string>()) + "</code> (" +
                   escaped(p["in"].get<std::string>()) +
                   (p["required"] == true ? ", required" : "") + "): " + type_text(p["schema"]) +
                   "</li>";
        }
        out += "</ul>\n";
    }
    if (op.contains("requestBody")) {
        out += "<p>Тело / Body: " + body_text(op["requestBody"]["content"]) + "</p>\n";
    }
    out +=
        "<table><tr><th>Код / Status</th><th>Ответ / Answer</th><th>Описание / Description</th>"
        "</tr>";
    for (const auto& [status, answer] : op["responses"].items()) {
        out += "<tr><td>" + escaped(status) + "</td><td>" +
               (answer.contains("content") ? body_text(answer["content"]) : std::string()) +
               "</td><td>" + escaped(answer.value("description", "")) + "</td></tr>";
    }
    out += "</table></section>\n";
}

void write_record(std::string& out, const std::string& name, const ordered_json& schema) {
    out += "<section class=\"record\" id=\"record-" + escaped(name) + "\"><h3>" + escaped(name) +
           "</h3>\n<table><tr><th>Поле / Field</th><th>Тип / Type</th>"
           "<th>Обязательно / Required</th></tr>";
    const ordered_json required = schema.value("required", ordered_json::array());
    const ordered_json properties = schema.value("properties", ordered_json::object());
    for (const auto& [field, field_schema] : properties.items()) {
        const bool needed = std::find(required.begin(), required.end(), field) != required.end();
        out += "<tr><td><code>" + escaped(field) + "</code></td><td>" + type_text(field_schema) +
               "</td><td>" + (needed ? "да / yes" : "") + "</td></tr>";
    }
    out += "</table></section>\n";
}

}  // namespace

std::string api_docs_html(const ordered_json& document) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Vendello API</title><style>"
        "body{font-family:sans-serif;margin:2em auto;max-width:60em;padding:0 1em;color:#222}"
        "table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #ccc;"
        "padding:.2em .5em;text-align:left;vertical-align:top}th{background:#f2f2f2}"
        ".method{font-family:monospace;background:#2d6cdf;color:#fff;padding:0 .4em;"
        "border-radius:3px}section{margin-bottom:1.5em}"
        "</style></head><body>\n";
    const ordered_json& info = document["info"];
    out += "<h1>" + escaped(info["title"].get<std::string>()) + " " +
           escaped(info["version"].get<std::string>()) + "</h1>\n<p>" +
           escaped(info["description"].get<std::string>()) +
           "</p>\n<p>Машиночитаемое описание / Machine-readable description: "
           "<a href=\"/api/openapi.json\">/api/openapi.json</a></p>\n";
    out += "<h2>Маршруты / Routes</h2>\n";
    for (const auto& [path, operations] : document["paths"].items()) {
        for (const auto& [method, op] : operations.items()) {
            std::string verb = method;
            for (char& c : verb) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            write_operation(out, path, verb, op);
        }
    }
    out += "<h2>Записи / Records</h2>\n";
    for (const auto& [name, schema] : document["components"]["schemas"].items()) {
        write_record(out, name, schema);
    }
    out += "</body></html>\n";
    return out;
}

}  // namespace vendello::backend
