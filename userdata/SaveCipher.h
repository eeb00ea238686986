#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace userdata {

// The save file's encryption: 16 fresh random bytes that are both the AES-CBC initialization vector and the
// PBKDF2 salt, followed by the AES-128-CBC ciphertext (PKCS#7 padding) under the key that PBKDF2-HMAC-SHA1
// derives from the password in 100 iterations.
class SaveCipher {
public:
    static constexpr size_t IvSize = 16;
    static constexpr size_t KeySize = 16;
    static constexpr int KeyDerivationIterations = 100;

    // The whole file for `plaintext`. Raises std::runtime_error when no random bytes or cipher are available.
    static std::string Encrypt(std::string_view plaintext, std::string_view password);
    // The plaintext, or none when the bytes are too short, misaligned, or fail to decrypt under this password.
    static std::optional<std::string> Decrypt(std::string_view file, std::string_view password);
};

}  // namespace userdata
