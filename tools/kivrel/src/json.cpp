// The --json output of run and warp.
#include "json.h"

#include <cmath>
#include <cstdio>

namespace kivrel::tool {

std::string Json(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The value is printed in fixed notation with three decimals; for example, 12.34567 gives
// "12.346".
std::string JsonNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string JsonValue(const ResultValue& v) {
    // A rectangle takes precedence over the number.
    if (v.isRectangle)
        return "{\"X\":" + std::to_string(v.rect.X) + ",\"Y\":" + std::to_string(v.rect.Y) +
               ",\"Width\":" + std::to_string(v.rect.Width) +
               ",\"Height\":" + std::to_string(v.rect.Height) + "}";
    // JSON has no infinities or NaN, so they become null.
    if (!std::isfinite(v.number)) return "null";
    return v.Text();
}

std::string ReportJson(const FileReport& r, const std::string& command, const std::string& op) {
    std::string s = "{\"status\":" + Json(r.ok ? "ok" : "error") + ",\"command\":" + Json(command);
    if (!op.empty()) s += ",\"operation\":" + Json(op);
    if (!r.input.empty()) s += ",\"input\":" + Json(r.input);
    // A failure ends the object here with the exit status and message; it has no output, result,
    // written list or timings.
    if (!r.ok) return s + ",\"exit\":" + std::to_string(r.exit) + ",\"message\":" + Json(r.error) + "}";
    // An empty output, for an operation that writes no picture, is written as null.
    s += ",\"output\":" + (r.output.empty() ? std::string("null") : Json(r.output));
    s += ",\"result\":{";
    for (size_t i = 0; i < r.values.size(); ++i) {
        if (i) s += ',';
        s += Json(r.values[i].first) + ":" + JsonValue(r.values[i].second);
    }
    s += "},\"written\":[";
    for (size_t i = 0; i < r.written.size(); ++i) {
        if (i) s += ',';
        s += Json(r.written[i]);
    }
    s += "],\"timing_ms\":{\"load\":" + JsonNumber(r.loadMs) +
         ",\"process\":" + JsonNumber(r.processMs) + ",\"save\":" + JsonNumber(r.saveMs) +
         ",\"total\":" + JsonNumber(r.loadMs + r.processMs + r.saveMs) + "}}";
    return s;
}

std::string BatchJson(const std::vector<FileReport>& reports, size_t failed,
                      const std::string& command, const std::string& opName) {
    // The batch status is "error" as soon as one file failed. Each file's object is exactly the
    // one ReportJson gives for a single run.
    std::string s = "{\"status\":" + Json(failed ? "error" : "ok") + ",\"command\":" +
                    Json(command) + ",\"operation\":" + Json(opName) +
                    ",\"failed\":" + std::to_string(failed) + ",\"files\":[";
    for (size_t i = 0; i < reports.size(); ++i) {
        if (i) s += ',';
        s += ReportJson(reports[i], command, opName);
    }
    return s + "]}";
}

}  // namespace kivrel::tool
