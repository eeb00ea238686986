#pragma once
// Shared constants of the player's data and its save file.
#include <string>
#include <string_view>

namespace Define {

struct UserData {
    // Part of the stored format: renaming these orphans every existing save.
    struct MustBeNotRename {
        static constexpr std::string_view JsonKey = "json";
        static constexpr std::string_view FilePath = "user";
    };
};

// Reserved for a game-settings file; nothing stores game settings yet.
struct GameSettingsData {
    struct MustBeNotRename {
        static constexpr std::string_view JsonKey = "json";
        static constexpr std::string_view FilePath = "gameSettings";
    };
};

struct SaveFileSettings {
    // How one save file is stored. The encryption, key derivation and document layout are fixed by the
    // file format itself; what varies is where the file lives and the password that derives its key.
    struct Settings {
        // Relative to the app's persistent data directory.
        std::string path;
        // A build setting; never logged or printed.
        std::string password;
    };
    // The player's save file, built on first use. Defined by the userdata module, which holds the
    // build's password.
    static const Settings& User();
};

}  // namespace Define
