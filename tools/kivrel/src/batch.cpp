// Many inputs to run or warp: a pool of workers takes the files in turn, one
// progress bar counts finished files, and failures are summed up at the end.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "jobs.h"
#include "json.h"

namespace kivrel::tool {

// Runs one prepared job on each input file in parallel and reports on every file. For
// image-writing jobs it first creates the -d directory and works out every output path, refusing
// standard input and any two inputs that would land on the same file. Workers take indices from a
// shared atomic counter, run RunFile and store a FileReport under a mutex, waking the calling
// thread, which redraws the progress bar until all files are done. After the join, results go to
// standard output as JSON or text and failures go to standard error; any failure makes the exit
// status kExitFailure.
int RunBatch(const Job& job, const ToolOptions& opt, const std::vector<std::string>& inputs,
             bool writesImage, const std::string& command, const std::string& opName) {
    std::vector<std::string> outputs(inputs.size());
    if (writesImage) {
        if (opt.outDir.empty())
            throw UsageError("several inputs need -d OUTDIR (each result is written there)");
        // EEXIST is tolerated, so an existing plain file of that name passes here and is caught by
        // the stat check below.
        if (mkdir(opt.outDir.c_str(), 0777) != 0 && errno != EEXIST)
            throw FileError("cannot create directory '" + opt.outDir + "': " + std::strerror(errno));
        struct stat st;
        if (stat(opt.outDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw FileError("-d '" + opt.outDir + "' is not a directory");
        std::set<std::string> seen;
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i] == "-") throw UsageError("standard input cannot be one of several inputs");
            std::string base = Base(inputs[i]);
            if (!opt.format.empty()) {
                // With --format, the part after the last dot is replaced: "photo.jpg" becomes
                // "photo." plus FormatExtension's result, and a name without a dot gets the
                // extension appended.
                const size_t dot = base.find_last_of('.');
                base = (dot == std::string::npos ? base : base.substr(0, dot)) + "." +
                       FormatExtension(opt.format);
            } else if (!IsImageFileName(base)) {
                throw UsageError("'" + inputs[i] +
                                 "': its name gives no output format; give --format");
            }
            outputs[i] = opt.outDir + (opt.outDir.back() == '/' ? "" : "/") + base;
            // With --format, "x.jpg" and "x.tif" both become x with the same extension; this check
            // refuses such pairs before any work starts.
            if (!seen.insert(outputs[i]).second)
                throw UsageError("two inputs would both be written to '" + outputs[i] + "'");
        }
    } else if (!opt.outDir.empty()) {
        throw UsageError(opName + " writes no image; leave out -d");
    }
    std::vector<FileReport> reports(inputs.size());
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    size_t finished = 0;
    std::mutex noteLock;
    ProgressBar bar;
    bar.Start(std::to_string(inputs.size()) + " files", false);
    // There is at most one worker per hardware thread and never more workers than files; with no
    // inputs, no thread starts and the wait below ends at once.
    const size_t workers = std::min<size_t>(
        inputs.size(), std::max<unsigned>(1, std::thread::hardware_concurrency()));
    auto work = [&] {
        // fetch_add hands out each index exactly once, so no two workers take the same file.
        for (size_t i; (i = next.fetch_add(1)) < inputs.size();) {
            FileReport r;
            try {
                r = RunFile(job, opt, inputs[i], outputs[i], nullptr, &noteLock);
            } catch (const ToolError& e) {
                r.exit = e.ExitStatus();
                r.error = e.what();
            } catch (const LockError& e) {
                r.exit = kExitFailure;
                r.error = std::string("the operation refused its bitmaps: ") + e.what();
            } catch (const std::bad_alloc&) {
                r.exit = kExitFailure;
                r.error = "out of memory";
            } catch (const std::exception& e) {
                r.exit = kExitFailure;
                r.error = e.what();
            }
            r.input = inputs[i];
            if (r.ok) r.output = outputs[i];
            // reports and finished are touched only under mutex, which the waiting thread also
            // holds whenever it reads finished.
            std::lock_guard<std::mutex> lock(mutex);
            reports[i] = std::move(r);
            ++finished;
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) pool.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The loop rechecks finished after every wake-up, which covers spurious ones; 3 of 8 files
        // done draws 37 percent.
        while (finished < inputs.size()) {
            done.wait(lock);
            bar.Update(static_cast<int32_t>(finished * 100 / inputs.size()));
        }
    }
    for (std::thread& t : pool) t.join();
    bar.Clear();
    size_t failed = 0;
    int worst = kExitOk;
    for (const FileReport& r : reports)
        if (!r.ok) {
            ++failed;
            worst = std::max(worst, r.exit);
        }
    if (opt.json) {
        std::cout << BatchJson(reports, failed, command, opName) << "\n";
    } else {
        for (const FileReport& r : reports) {
            if (!r.ok) continue;
            // Text mode prints only successes: result lines prefixed by the input for operations
            // that write no image, and "wrote" lines otherwise.
            if (!writesImage) {
                for (const std::string& line : r.lines) std::cout << r.input << ": " << line << "\n";
                continue;
            }
            for (const std::string& f : r.written) std::cout << "wrote " << f << "\n";
        }
    }
    if (failed) {
        // Standard output is flushed first so that the failure summary follows the results.
        std::cout.flush();
        std::cerr << "kivrel: " << failed << " of " << inputs.size() << " files failed\n";
        for (const FileReport& r : reports)
            if (!r.ok) std::cerr << "  " << r.input << ": " << r.error << "\n";
        return kExitFailure;
    }
    (void)worst;
    return kExitOk;
}

}  // namespace kivrel::tool
