// A one-line progress bar on the terminal, driven by the library's progress
// callbacks. It draws nothing when standard error is not a terminal.
#pragma once

#include <kivrel/common.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace kivrel::tool {

class ProgressBar {
public:
    // `enabled` false keeps the bar silent whatever the terminal.
    explicit ProgressBar(bool enabled = true);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Starts a bar for one piece of work. `forCallbacks` makes it the bar the
    // plain-function-pointer callback drives.
    void Start(const std::string& label, bool forCallbacks = true);
    // Prints a line on standard error without tearing the bar.
    void Note(const std::string& line);
    // Shows `percent` (clamped to 0..100).
    void Update(int32_t percent);
    // Completes the bar and, on a terminal, leaves it with `note` on its line.
    void Finish(const std::string& note);
    // Removes the bar without leaving a line.
    void Clear();

    bool Active() const { return active_; }
    // A callback that drives this bar.
    FuncProgress Callback();

    // The bar the plain-function-pointer callback drives (the last Start()ed).
    static int32_t OldStyleCallback(int32_t percent);

private:
    void Draw(int32_t percent);

    std::mutex mutex_;  // library threads may report progress
    bool active_;
    bool started_ = false;
    std::string label_;
    int32_t last_ = -1;
    std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace kivrel::tool
