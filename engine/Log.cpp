/*
 * Hands each logged line to the attached sinks, synchronously and in the order they were added.
 * Info and Error both go through Write, which first stores the line when capture is on; Contains
 * searches only those stored lines. The static factories just build sinks, which do nothing until
 * passed to AddSink.
 */
#include "engine/Log.h"

#include <cstdio>
#include <memory>

namespace engine {

void Log::Info(const std::string& text) { Write(eLogChannel::Info, text); }
void Log::Error(const std::string& text) { Write(eLogChannel::Error, text); }

int Log::AddSink(Sink sink) {
    _sinks.emplace_back(_nextId, std::move(sink));
    return _nextId++;
}

void Log::RemoveSink(int id) {
    std::erase_if(_sinks, [id](const auto& s) { return s.first == id; });
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Write(eLogChannel channel, const std::string& text) {
    LogLine line{channel, text};
    if (_capture) _lines.push_back(line);
    // Sinks run inside this loop over _sinks, so a sink must not add or remove sinks.
    for (const auto& [id, sink] : _sinks) sink(line);
}

Log::Sink Log::ErrorSink() {
    return [](const LogLine& line) {
        if (line.channel != eLogChannel::Error) return;
        std::fputs(line.text.c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

Log::Sink Log::StdoutSink() {
    return [](const LogLine& line) {
        std::FILE* out = line.channel == eLogChannel::Error ? stderr : stdout;
        std::fputs(line.text.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    };
}

Log::Sink Log::FileSink(const std::string& path) {
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), [](std::FILE* f) {
        // shared_ptr calls its deleter even for a null pointer, so a failed fopen reaches this
        // check.
        if (f) std::fclose(f);
    });
    // Copies of the sink share one handle, and the last copy to go closes the file.
    return [file](const LogLine& line) {
        if (!file) return;
        std::fputs(line.text.c_str(), file.get());
        std::fputc('\n', file.get());
        std::fflush(file.get());
    };
}

}  // namespace engine
