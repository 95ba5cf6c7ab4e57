#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kivrel::tool {

namespace {

ProgressBar* g_current = nullptr;  // the bar the function-pointer callback drives
constexpr int kWidth = 30;

}  // namespace

ProgressBar::ProgressBar(bool enabled) : active_(enabled && isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    if (started_) Clear();
    if (g_current == this) g_current = nullptr;
}

void ProgressBar::Start(const std::string& label) {
    label_ = label;
    last_ = -1;
    started_ = true;
    g_current = this;
    last_draw_ = {};
    Draw(0);
}

void ProgressBar::Update(int32_t percent) {
    if (!started_) return;
    percent = std::clamp(percent, 0, 100);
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
    const int filled = percent * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s", bar.c_str(), static_cast<int>(percent),
                 label_.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish(const std::string& note) {
    if (!started_) return;
    started_ = false;
    if (g_current == this) g_current = nullptr;
    if (!active_) return;
    std::string bar(kWidth, '#');
    std::fprintf(stderr, "\r\033[K[%s] 100%%  %s  %s\n", bar.c_str(), label_.c_str(),
                 note.c_str());
    std::fflush(stderr);
}

void ProgressBar::Clear() {
    if (!started_) return;
    started_ = false;
    if (g_current == this) g_current = nullptr;
    if (!active_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
}

FuncProgress ProgressBar::Callback() {
    return [this](int32_t percent) {
        Update(percent);
        return int32_t{0};
    };
}

int32_t ProgressBar::OldStyleCallback(int32_t percent) {
    if (g_current) g_current->Update(percent);
    return 0;
}

}  // namespace kivrel::tool
