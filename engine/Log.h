#pragma once
// Log output: plain lines on the ordinary or the error channel, sent to every attached sink
// (standard output, a log file, or a capture that tests read).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class eLogChannel { Info, Error };

struct LogLine {
    eLogChannel channel;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(const std::string& text);
    void Error(const std::string& text);
    // Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Keeps every line in memory (tests read Lines()).
    void EnableCapture(bool on) { _capture = on; }
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(const std::string& fragment) const;
    void ClearCapture() { _lines.clear(); }

    // Sinks writing to standard output / a file, for the app.
    static Sink StdoutSink();
    // Only the error channel, to standard error.
    static Sink ErrorSink();
    static Sink FileSink(const std::string& path);

private:
    void Write(eLogChannel channel, const std::string& text);
    std::vector<std::pair<int, Sink>> _sinks;
    int _nextId = 1;
    bool _capture = false;
    std::vector<LogLine> _lines;
};

}  // namespace engine
