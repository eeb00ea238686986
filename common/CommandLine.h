#pragma once
// What the game and its tools share on the command line: help laid out for an 80-column terminal, one version
// line, and checks of numbers and folders that answer in words a player reads ("must be a positive whole number").
// Header only, over CLI11, so that a module without a command line does not link it.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

namespace cli {

inline constexpr const char* kVersion = BRINVALE_VERSION;
inline constexpr size_t kHelpWidth = 80;
inline constexpr size_t kHelpColumn = 30;

// `text` broken into lines of at most `width` columns, every line after the first indented by `indent`; words
// longer than a line stay whole. Line ends in the text are kept.
inline std::string Wrap(const std::string& text, size_t indent, size_t width, size_t firstColumn) {
    std::string out;
    size_t column = firstColumn;
    std::istringstream lines(text);
    std::string line;
    bool firstLine = true;
    while (std::getline(lines, line)) {
        if (!firstLine) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
        }
        firstLine = false;
        std::istringstream words(line);
        std::string word;
        bool lineStart = true;
        while (words >> word) {
            if (!lineStart && column + 1 + word.size() > width) {
                out += '\n' + std::string(indent, ' ');
                column = indent;
                lineStart = true;
            }
            if (!lineStart) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
            lineStart = false;
        }
    }
    return out;
}

// Options as "  --name VALUE   description", the description wrapped at 80 columns; a value is named for what it
// is (FILE, DIR, N) and the relations between options are said in their descriptions.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(kHelpColumn); }

    std::string make_option(const CLI::Option* opt, bool isPositional) const override {
        std::string left = "  " + make_option_name(opt, isPositional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        if (description.empty()) return left + '\n';
        if (left.size() + 1 >= kHelpColumn) return left + '\n' + Indented(description);
        left.resize(kHelpColumn, ' ');
        return left + Wrap(description, kHelpColumn, kHelpWidth, kHelpColumn) + '\n';
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return {};
        return " " + opt->get_type_name();
    }
    std::string make_description(const CLI::App* app) const override {
        const std::string description = app->get_description();
        return description.empty() ? std::string() : Wrap(description, 0, kHelpWidth, 0) + "\n\n";
    }
    std::string make_footer(const CLI::App* app) const override {
        const std::string footer = app->get_footer();
        return footer.empty() ? std::string() : "\n" + Wrap(footer, 2, kHelpWidth, 0) + '\n';
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        std::string left = "  " + sub->get_name();
        left.resize(kHelpColumn, ' ');
        return left + Wrap(sub->get_description(), kHelpColumn, kHelpWidth, kHelpColumn) + '\n';
    }

private:
    static std::string Indented(const std::string& description) {
        return std::string(kHelpColumn, ' ') + Wrap(description, kHelpColumn, kHelpWidth, kHelpColumn) + '\n';
    }
};

// Help at 80 columns and `--version` printing "<program> <version>", for an app and its subcommands.
inline void UseStandardHelp(CLI::App& app, const std::string& program) {
    // Usage lines name the program, not the path it was started by.
    app.name(program);
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", program + " " + kVersion, "Print the version and exit");
    app.get_formatter()->label("OPTIONS", "OPTION...");
}

// A whole number from 1 to `largest`, written in digits only.
inline CLI::Validator PositiveWholeNumber(long long largest = std::numeric_limits<int64_t>::max()) {
    return CLI::Validator(
        [largest](std::string& text) -> std::string {
            long long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1 || n > largest)
                return "must be a positive whole number" +
                       (largest < std::numeric_limits<int64_t>::max() ? " up to " + std::to_string(largest) : "") +
                       ", not '" + text + "'";
            return {};
        },
        "");
}

// A number above 0, such as 0.5 or 1e-2.
inline CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // strtod, since the browser build's C++ library has no from_chars for doubles; only plain decimal
            // numbers pass (no space, sign or hexadecimal before them).
            const bool plain =
                !text.empty() && text.find_first_not_of("0123456789.eE+-") == std::string::npos && text[0] != '+';
            char* end = nullptr;
            errno = 0;
            const double x = plain ? std::strtod(text.c_str(), &end) : 0;
            if (!plain || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(x) || x <= 0)
                return "must be a positive number, not '" + text + "'";
            return {};
        },
        "");
}

inline CLI::Validator ExistingFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            if (!std::filesystem::is_directory(text, ec)) return "'" + text + "' is not a folder";
            return {};
        },
        "");
}

}  // namespace cli
