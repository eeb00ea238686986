#pragma once
// Watches a log for error lines: an error or exception line that the test did not declare fails the test when
// the watch checks (the harness checks at teardown), and so does a declared error that never came.
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace testkit {

class ErrorWatch {
public:
    ErrorWatch() = default;
    explicit ErrorWatch(engine::Log& log) { Watch(log); }
    ~ErrorWatch();
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    // Watches one more log, e.g. the world of a relaunch; the log may outlive the watch or go before it.
    void Watch(engine::Log& log) { log.AddSink(Sink()); }
    // A sink feeding this watch, for a world's options (WorldOptions::logSinks) to see what its construction logs.
    engine::Log::Sink Sink();
    // Every error line containing `fragment` is expected; at least one must be logged before Check().
    void Expect(std::string fragment);
    // Adds a test failure for each unexpected error line and each expectation never met, once.
    void Check();

    // An error line: the error channel, or any line reporting an exception.
    static bool IsError(const engine::LogLine& line);

private:
    struct Expectation {
        std::string fragment;
        bool met = false;
    };

    bool _checked = false;
    std::vector<Expectation> _expected;
    // Shared with the sink, so that the log may outlive the watch or go before it.
    std::shared_ptr<std::vector<std::string>> _errors = std::make_shared<std::vector<std::string>>();
};

}  // namespace testkit
