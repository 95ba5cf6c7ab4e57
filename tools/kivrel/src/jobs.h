// What run and warp do to each input file: read it, run the operation or the
// warp chain, write the results, and report (one file, or many in parallel).
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "commands.h"

namespace kivrel::tool {

struct Job {
    const OpInfo* op = nullptr;                  // run: the operation
    std::map<std::string, std::string> params;   // run: its arguments, without the input
    std::vector<std::pair<std::string, std::string>> saves;
    std::vector<WarpStep> steps;                 // warp (or a map transform run alone)
    bool warp = false;
    bool edges = false;  // run: the whole-picture mode of a neighbourhood filter
};

struct FileReport {
    std::string input, output;
    bool ok = false;
    int exit = kExitOk;
    std::string error;
    std::vector<std::pair<std::string, ResultValue>> values;  // result name, value
    std::vector<std::string> lines;  // the same as text, "name: value (meaning)"
    std::vector<std::string> written;
    double loadMs = 0, processMs = 0, saveMs = 0;
};

// The file name after the last slash.
std::string Base(const std::string& path);

// Runs the job on one input, writing `output`; a failure throws, with every file
// of this input removed. `bar` (may be null) shows progress; notices about the
// input go to the bar, or to standard error under `noteLock`.
FileReport RunFile(const Job& job, const ToolOptions& opt, const std::string& input,
                   const std::string& output, ProgressBar* bar, std::mutex* noteLock);

// Runs the job on one input (with its progress bar) and prints the result.
int RunSingle(const Job& job, const ToolOptions& opt, const std::string& input,
              const std::string& output, const std::string& command, const std::string& opName);

// Many inputs: files in parallel, one progress bar, a summary of failures (batch.cpp).
int RunBatch(const Job& job, const ToolOptions& opt, const std::vector<std::string>& inputs,
             bool writesImage, const std::string& command, const std::string& opName);

}  // namespace kivrel::tool
