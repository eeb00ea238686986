#include <cstddef>
#include <string_view>

#include "common/DefineUserData.h"

namespace {

// The build passes the password as hex, so any characters it holds arrive intact.
std::string FromHex(std::string_view hex) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    return bytes;
}

}  // namespace

const Define::SaveFileSettings::Settings& Define::SaveFileSettings::User() {
    static const Settings settings{std::string(UserData::MustBeNotRename::FilePath),
                                   FromHex(BRINVALE_SAVE_PASSWORD_HEX)};
    return settings;
}
