// The terminal progress bar: redrawn at most a few times a second, on one line
// of standard error, and never when standard error is not a terminal.
#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace kivrel::tool {

namespace {

// g_current is shared by every bar and read by the static OldStyleCallback. It is atomic because
// library threads may report progress while a bar starts or ends.
std::atomic<ProgressBar*> g_current{nullptr};  // the bar the function-pointer callback drives
constexpr int kWidth = 30;

}  // namespace

// A bar is active only when enabled and standard error is a terminal. When inactive, Start, Update
// and Finish still keep their bookkeeping but print nothing.
ProgressBar::ProgressBar(bool enabled) : active_(enabled && isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    // Clear takes mutex_ itself, so the destructor must not hold the lock here.
    if (started_) Clear();
    ProgressBar* self = this;
    // compare_exchange clears g_current only if it still points at this bar, so destroying an
    // older bar does not detach a newer one, and no dangling pointer is left behind.
    g_current.compare_exchange_strong(self, nullptr);
}

void ProgressBar::Start(const std::string& label, bool forCallbacks) {
    std::lock_guard<std::mutex> lock(mutex_);
    label_ = label;
    last_ = -1;
    started_ = true;
    if (forCallbacks) g_current = this;
    last_draw_ = {};
    Draw(0);
}

void ProgressBar::Note(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // \r\033[K returns to the start of the line and erases it, so the note is printed on a clean
    // line and the bar is redrawn below it.
    if (active_ && started_) std::fprintf(stderr, "\r\033[K");
    std::fprintf(stderr, "%s\n", line.c_str());
    if (active_ && started_) {
        const int32_t p = last_;
        last_ = -1;
        Draw(p < 0 ? 0 : p);
    }
    std::fflush(stderr);
}

void ProgressBar::Update(int32_t percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    percent = std::clamp(percent, 0, 100);
    // Repeated values are skipped. Other values are drawn at most every 30 ms, but 100 is always
    // drawn so the bar visibly completes.
    if (percent == last_) return;
    // Redraw at most every 30 ms, except for the first and the last value.
    const auto now = std::chrono::steady_clock::now();
    if (percent != 100 && now - last_draw_ < std::chrono::milliseconds(30)) return;
    Draw(percent);
}

void ProgressBar::Draw(int32_t percent) {
    last_ = percent;
    last_draw_ = std::chrono::steady_clock::now();
    if (!active_) return;
    // Integer share of the 30 cells; for example, 50% fills 15 cells and 99% fills 29.
    const int filled = percent * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s", bar.c_str(), static_cast<int>(percent),
                 label_.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish(const std::string& note) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    started_ = false;
    ProgressBar* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    if (!active_) return;
    std::string bar(kWidth, '#');
    std::fprintf(stderr, "\r\033[K[%s] 100%%  %s  %s\n", bar.c_str(), label_.c_str(),
                 note.c_str());
    std::fflush(stderr);
}

void ProgressBar::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    started_ = false;
    ProgressBar* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    if (!active_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

FuncProgress ProgressBar::Callback() {
    // The lambda captures this, so the bar must outlive every use of the returned callback.
    return [this](int32_t percent) {
        Update(percent);
        return int32_t{0};
    };
}

int32_t ProgressBar::OldStyleCallback(int32_t percent) {
    // A static function with no instance reaches the bar only through g_current; with no current
    // bar the report is dropped. The function always returns 0.
    if (ProgressBar* bar = g_current.load()) bar->Update(percent);
    return 0;
}

}  // namespace kivrel::tool
