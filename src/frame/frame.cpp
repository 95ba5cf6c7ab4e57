// The calling frame's out-of-line parts: the lock set that unlocks in the
// order of locking, the pixel-size rules and channel clamp, progress
// percentages and reports, and the library's random generator with its seed.
#include "frame/frame.h"

namespace kivrel::frame {

// Only the first count_ entries were filled by a successful LockBits, so only they are unlocked,
// from index 0 upward.
LockSet::~LockSet() {
    // Unlock in the order of locking.
    for (int i = 0; i < count_; ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        if (e.bitmap != nullptr) e.bitmap->UnlockBits(e.data);
    }
}

const ImageView& LockSet::Lock(Bitmap& bmp, const char* name) {
    // The check comes before any entry is touched, so a ninth lock throws while the eight held
    // ones are still released by the destructor.
    if (count_ == kCapacity) throw LockError("Too many images locked in one call");
    Entry& e = entries_[static_cast<size_t>(count_)];
    // count_ advances only after LockBits returns, so a failed lock leaves no entry for the
    // destructor to undo.
    try {
        e.data = bmp.LockBits(Rectangle{0, 0, bmp.Width(), bmp.Height()}, ImageLockMode::ReadWrite,
                              bmp.GetPixelFormat());
    } catch (const LockError& error) {
        if (name == nullptr) throw;
        // A failure on a bitmap this set already holds means one bitmap was passed in two roles;
        // the held names say which.
        for (int i = 0; i < count_; ++i) {
            const Entry& held = entries_[static_cast<size_t>(i)];
            if (held.bitmap == &bmp)
                throw LockError(std::string(held.name ? held.name : "another parameter") + " and " +
                                name +
                                " are the same bitmap: one bitmap can take one role per call");
        }
        throw LockError(std::string(name) + ": " + error.what() +
                        " (by another call, or a LockBits not yet undone)");
    }
    e.bitmap = &bmp;
    e.name = name;
    e.view = ImageView{e.data.Scan0, e.data.Stride, e.data.Width, e.data.Height, e.data.Format};
    ++count_;
    return e.view;
}

const ImageView& LockSet::LockOrShare(Bitmap& bmp, Bitmap& owner, const char* name) {
    // Sharing the owner's view avoids a second LockBits on the same bitmap, which would fail; if
    // owner is not in the set, bmp is simply locked.
    if (&bmp == &owner) {
        for (int i = 0; i < count_; ++i)
            if (entries_[static_cast<size_t>(i)].bitmap == &owner)
                return entries_[static_cast<size_t>(i)].view;
    }
    return Lock(bmp, name);
}

int32_t PixelSize(PixelFormat format, SizeRule rule) {
    switch (rule) {
        case SizeRule::Fixed24:
            return 3;
        case SizeRule::Extended:
            if (format == PixelFormat::Format32bppRgb) return 4;
            [[fallthrough]];
        case SizeRule::Standard:
            return format == PixelFormat::Format32bppArgb ? 4 : 3;
    }
    return 3;
}

int32_t ClampChannel(int32_t channel, PixelFormat format, SizeRule rule) {
    // Example: channel 5 on a 24bpp image gives 2, and channel -1 gives 0.
    const int32_t top = PixelSize(format, rule) == 4 ? 3 : 2;
    return channel < 0 ? 0 : (channel > top ? top : channel);
}

int32_t ProgressPercent(int32_t row, int32_t height) {
    const float r = static_cast<float>(row);
    // height + 1 is formed in 64 bits so INT32_MAX cannot overflow; row 10 of height 19 gives 10 *
    // 100 / 20 = 50.
    const float h = static_cast<float>(static_cast<int64_t>(height) + 1);
    return TruncInt32(static_cast<double>(r) * 100.0 / static_cast<double>(h));
}

void ReportProgress(const FuncProgress& progress, int32_t row, int32_t height) {
    if (progress) progress(ProgressPercent(row, height));
}

void ReportProgress(ProgressFunction progress, int32_t row, int32_t height) {
    if (progress != nullptr) progress(ProgressPercent(row, height));
}

namespace {
// Each thread starts at state 1 and steps only its own copy.
thread_local uint32_t randomState = 1;
}

uint32_t RandomState() { return randomState; }
void SetRandomState(uint32_t state) { randomState = state; }

int32_t RandomDraw() {
    // The state advances before the value is taken: from state 1 the next state is 2745024, whose
    // bits 16..30 give 41.
    randomState = RandomStep(randomState);
    return RandomValue(randomState);
}

double RandomDraw255() { return Scale255(RandomDraw()); }

}  // namespace kivrel::frame

namespace kivrel {
// This sets only the calling thread's state; other threads keep theirs.
void SeedRandom(uint32_t seed) { frame::randomState = seed; }
}  // namespace kivrel
