#pragma once
// A second, independent implementation of the save file format, written from the format's description with
// raw OpenSSL calls and no game code: it proves that files from another implementation load, and that the
// game's files are readable by one.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace independent {

inline std::string DeriveKey(std::string_view password, const unsigned char* salt) {
    unsigned char key[16];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, 16, 100, EVP_sha1(), 16, key) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return std::string(reinterpret_cast<char*>(key), 16);
}

// Bytes of a save file holding `plaintext`: a random vector that is also the salt, then AES-128-CBC.
inline std::string EncryptSaveFile(std::string_view plaintext, std::string_view password) {
    unsigned char iv[16];
    if (RAND_bytes(iv, 16) != 1) throw std::runtime_error("RAND_bytes failed");
    const std::string key = DeriveKey(password, iv);
    std::vector<unsigned char> out(plaintext.size() + 32);
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const bool ok =
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv) &&
        EVP_EncryptUpdate(ctx, out.data(), &n1, reinterpret_cast<const unsigned char*>(plaintext.data()),
                          static_cast<int>(plaintext.size())) &&
        EVP_EncryptFinal_ex(ctx, out.data() + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("encryption failed");
    return std::string(reinterpret_cast<char*>(iv), 16) + std::string(reinterpret_cast<char*>(out.data()), n1 + n2);
}

inline std::optional<std::string> DecryptSaveFile(std::string_view file, std::string_view password) {
    if (file.size() < 32) return std::nullopt;
    const auto* iv = reinterpret_cast<const unsigned char*>(file.data());
    const std::string key = DeriveKey(password, iv);
    std::vector<unsigned char> out(file.size());
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv) &&
        EVP_DecryptUpdate(ctx, out.data(), &n1, iv + 16, static_cast<int>(file.size() - 16)) &&
        EVP_DecryptFinal_ex(ctx, out.data() + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return std::string(reinterpret_cast<char*>(out.data()), n1 + n2);
}

// Escapes a string for the document as the format describes it, character by character.
inline std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const std::string_view rest = s.substr(i);
        if (rest.starts_with("\u201C") || rest.starts_with("\u201D")) {
            out += "\\" + std::string(rest.substr(0, 3));
            i += 2;
        } else if (s[i] == '"' || s[i] == '/' || s[i] == '\\') {
            out += '\\';
            out += s[i];
        } else if (s[i] == '\b') {
            out += "\\b";
        } else if (s[i] == '\t') {
            out += "\\t";
        } else if (s[i] == '\n') {
            out += "\\n";
        } else if (s[i] == '\f') {
            out += "\\f";
        } else if (s[i] == '\r') {
            out += "\\r";
        } else {
            out += s[i];
        }
    }
    return out + "\"";
}

// The document text with the player entry first and extra top-level members (already written as
// `"name" : value` at one tab of indentation) after it.
inline std::string Document(std::string_view playerJson, const std::vector<std::string>& extraMembers = {}) {
    std::string doc = "{\n\t\"json\" : {\n\t\t\"__type\" : \"string\",\n\t\t\"value\" : " + Quote(playerJson) + "\n\t}";
    for (const auto& member : extraMembers) doc += ",\n\t" + member;
    return doc + "\n}";
}

}  // namespace independent
