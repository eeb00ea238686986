/*
 * Gathers error lines through sinks that write to one shared list, then matches them against the
 * declared fragments in Check.
 */
#include "tests/testkit/ErrorWatch.h"

#include <gtest/gtest.h>

namespace testkit {

engine::Log::Sink ErrorWatch::Sink() {
    // Captures the shared list, not this, so a late log line never touches a destroyed watch.
    return [errors = _errors](const engine::LogLine& line) {
        if (IsError(line)) errors->push_back(line.text);
    };
}

ErrorWatch::~ErrorWatch() { Check(); }

bool ErrorWatch::IsError(const engine::LogLine& line) {
    return line.channel == engine::eLogChannel::Error || line.text.find("[Exception]") != std::string::npos;
}

void ErrorWatch::Expect(std::string fragment) { _expected.push_back({std::move(fragment), false}); }

void ErrorWatch::Check() {
    // The destructor calls Check too; the flag keeps an earlier explicit call from reporting
    // twice.
    if (_checked) return;
    _checked = true;
    for (const std::string& error : *_errors) {
        bool declared = false;
        // No early exit: one error line may meet several expectations.
        for (Expectation& e : _expected)
            if (error.find(e.fragment) != std::string::npos) declared = e.met = true;
        if (!declared)
            ADD_FAILURE() << "unexpected error line: " << error
                          << "\n(a test that provokes it on purpose declares it with ExpectError)";
    }
    for (const Expectation& e : _expected)
        if (!e.met) ADD_FAILURE() << "expected an error line containing \"" << e.fragment << "\"; none was logged";
}

}  // namespace testkit
