// The --json output: one JSON object per run, or one for a batch with an
// object per file.
#pragma once

#include <string>
#include <vector>

#include "jobs.h"

namespace kivrel::tool {

// A JSON string literal.
std::string Json(const std::string& s);
// A number with three decimals (timings).
std::string JsonNumber(double v);

// A result as a JSON number (null when not finite), or a rectangle as an object
// {"X": ..., "Y": ..., "Width": ..., "Height": ...}.
std::string JsonValue(const ResultValue& v);

// The object describing one file's run.
std::string ReportJson(const FileReport& r, const std::string& command, const std::string& op);
// The object describing a batch: its status, the count of failures and every file.
std::string BatchJson(const std::vector<FileReport>& reports, size_t failed,
                      const std::string& command, const std::string& op);

}  // namespace kivrel::tool
