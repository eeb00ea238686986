/*
 * Encrypts and decrypts a whole save file in memory through OpenSSL. Both directions derive the
 * key from the password and the first 16 bytes of the file, so those bytes must be in place before
 * DeriveKey runs. Encrypt raises on failure, while Decrypt answers none for bytes it cannot turn
 * back into text.
 */
#include "userdata/SaveCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace userdata {
namespace {

using Key = std::array<unsigned char, SaveCipher::KeySize>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Wipes the derived key when it goes out of scope.
struct DerivedKey {
    // OPENSSL_cleanse is used because a plain memset on an object about to die may be optimized
    // away. Callers pass this object by reference, so no second copy of the key is left behind.
    Key bytes{};
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool DeriveKey(std::string_view password, const unsigned char* salt, DerivedKey& key) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(SaveCipher::IvSize), SaveCipher::KeyDerivationIterations, EVP_sha1(),
                             static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

// Raises even when called from Decrypt: a missing context says nothing about the file, so it is
// not answered as none.
CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("no cipher context available");
    return context;
}

}  // namespace

std::string SaveCipher::Encrypt(std::string_view plaintext, std::string_view password) {
    // Padding adds 1 to 16 bytes, so 16 spare bytes cover the worst case. A 20-byte plaintext gets
    // a 52-byte buffer, becomes 32 bytes of ciphertext, and the file is trimmed to 48 below.
    std::string file(IvSize + plaintext.size() + 16, '\0');
    unsigned char* iv = Bytes(file);
    if (RAND_bytes(iv, static_cast<int>(IvSize)) != 1) throw std::runtime_error("no random bytes available");
    DerivedKey key;
    if (!DeriveKey(password, iv, key)) throw std::runtime_error("key derivation failed");
    CipherContext context = NewContext();
    int written = 0;
    int finalWritten = 0;
    // Points into the buffer of `file`, as iv does, so the string must not be resized until
    // encryption is done.
    unsigned char* out = iv + IvSize;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.bytes.data(), iv) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &written, Bytes(plaintext), static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) != 1)
        throw std::runtime_error("encryption failed");
    file.resize(IvSize + static_cast<size_t>(written) + static_cast<size_t>(finalWritten));
    return file;
}

std::optional<std::string> SaveCipher::Decrypt(std::string_view file, std::string_view password) {
    // At least the vector and one block, and whole blocks after it.
    if (file.size() < IvSize + 16 || (file.size() - IvSize) % 16 != 0) return std::nullopt;
    const unsigned char* iv = Bytes(file);
    DerivedKey key;
    if (!DeriveKey(password, iv, key)) return std::nullopt;
    CipherContext context = NewContext();
    const std::string_view ciphertext = file.substr(IvSize);
    std::string plaintext(ciphertext.size(), '\0');
    int written = 0;
    int finalWritten = 0;
    // The final step checks and strips the padding, which is where a wrong password normally
    // shows. Padding can still match by chance, so a result is not proof of the right password;
    // the caller has to parse it.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.bytes.data(), iv) != 1 ||
        EVP_DecryptUpdate(context.get(), Bytes(plaintext), &written, Bytes(ciphertext),
                          static_cast<int>(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), Bytes(plaintext) + written, &finalWritten) != 1)
        return std::nullopt;
    plaintext.resize(static_cast<size_t>(written) + static_cast<size_t>(finalWritten));
    return plaintext;
}

}  // namespace userdata
