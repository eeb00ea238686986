// brinvale-save: shows the player data stored in a save file, or writes one from player JSON.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "common/CommandLine.h"
#include "common/DefineUserData.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/User.h"

namespace {

// Prints one line on standard error and hands back exit status 1, so a caller can report and leave
// in a single return. Status 1 means the command ran and failed; main keeps 2 for a command line
// it cannot use.
int Fail(const std::string& subject, const std::string& message) {
    std::cerr << "brinvale-save: " << subject << ": " << message << '\n';
    return 1;
}

userdata::SaveFile Open(const std::string& file, const std::string& password) {
    return userdata::SaveFile(std::make_shared<userdata::PosixFileSystem>(), file, password);
}

// Only the Ok status gets past the switch; the others each end with their own message.
int Show(const std::string& file, const std::string& password) {
    const auto result = Open(file, password).ReadString(Define::UserData::MustBeNotRename::JsonKey);
    switch (result.status) {
        case userdata::eSaveReadStatus::Missing:
            return Fail(file, "no such file");
        case userdata::eSaveReadStatus::Unreadable:
            return Fail(file, "wrong password or damaged file");
        case userdata::eSaveReadStatus::NoEntry:
            return Fail(file, "no player entry");
        case userdata::eSaveReadStatus::Ok:
            break;
    }
    // The parse is only a check: the user is dropped and the stored text is printed exactly as
    // read, not serialised again.
    userdata::User user;
    std::string error;
    if (!user.FromJson(result.value, error)) return Fail(file, "malformed player JSON at " + error);
    std::cout << result.value << '\n';
    return 0;
}

// Standard input is read to its end and parsed before the save file is opened, so malformed JSON
// returns 1 with the file untouched. What gets stored is the user's own serialisation, not the
// bytes that were typed in.
int Write(const std::string& file, const std::string& password) {
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    userdata::User user;
    std::string error;
    if (!user.FromJson(input, error)) return Fail("standard input", "malformed player JSON at " + error);
    try {
        Open(file, password).WriteString(Define::UserData::MustBeNotRename::JsonKey, user.ToJson());
    } catch (const std::exception& e) {
        return Fail(file, std::string("could not write: ") + e.what());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows or writes the player data of a Brinvale save file"};
    cli::UseStandardHelp(app, "brinvale-save");
    // At most one command; none is refused after parsing, so that --version works alone.
    app.require_subcommand(0, 1);
    std::string file;
    // Without --password, the password this build saves with; it is never printed.
    std::string password = Define::SaveFileSettings::User().password;
    auto* show = app.add_subcommand("show", "Print the player JSON stored in FILE");
    auto* write = app.add_subcommand("write", "Write FILE from player JSON read on standard input");
    // Both commands bind the same two variables, which works because at most one command is
    // accepted per run.
    for (auto* command : {show, write}) {
        command->add_option("FILE", file, "Save file")->required()->type_name("FILE");
        command->add_option("--password", password, "Password of the save file (default: this build's)")
            ->type_name("PASSWORD");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "brinvale-save: " << e.what() << " (see --help)\n";
        return 2;
    }
    // An empty command line parses without error, so the absent command is caught here.
    if (!show->parsed() && !write->parsed()) {
        std::cerr << "brinvale-save: a command is required: show or write (see --help)\n";
        return 2;
    }
    return show->parsed() ? Show(file, password) : Write(file, password);
}
