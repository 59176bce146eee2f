/*
 * Checks AES-CBC encryption and decryption against published vectors, over a range of lengths and
 * with bad inputs, then checks the random source that IVs are drawn from. The AES tests share one
 * constant key, IV and four-block plaintext, so their results are the same on each run. Failures
 * come back as an empty result, and a log capture tells apart the refusals that are also logged as
 * errors.
 */
#include "platform/crypto/Aes.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Reads two digits per byte, so "2b7e" gives 0x2b, 0x7e. A single digit left at the end is
// dropped, and a pair that does not start as a hex number makes std::stoi throw.
std::vector<uint8_t> Hex(std::string_view hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt).
const auto kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const auto kIv = Hex("000102030405060708090a0b0c0d0e0f");
const auto kPlain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const auto kCipher = Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

TEST(Aes, MatchesTheNistCbcVectorAndAddsAWholePaddingBlock)
{
    auto cipher = Engine::Aes::Encrypt(kKey, kIv, kPlain);
    ASSERT_TRUE(cipher);
    // The plaintext is 64 bytes, already four whole blocks, so padding adds a fifth and the size
    // is 80. The published vector has no padding, hence the comparison of the first 64 bytes
    // alone.
    ASSERT_EQ(cipher->size(), kPlain.size() + 16);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 64), kCipher);
    EXPECT_EQ(Engine::Aes::Decrypt(kKey, kIv, *cipher), kPlain);
}

TEST(Aes, PadsEveryLengthAndRoundTrips)
{
    // Crosses two block borders: 15 bytes give 16, 16 give 32 and 33 give 48.
    for (size_t length = 0; length <= 33; ++length)
    {
        // Filling with the length makes some plaintexts look like padding themselves: length 16 is
        // sixteen bytes of value 16. Decrypt must take off the added block and leave these.
        std::vector<uint8_t> plain(length, uint8_t(length));
        auto cipher = Engine::Aes::Encrypt(kKey, kIv, plain);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Engine::Aes::Decrypt(kKey, kIv, *cipher), plain) << length;
    }
}

TEST(Aes, RefusesBadInputsWithoutAValue)
{
    auto cipher = *Engine::Aes::Encrypt(kKey, kIv, kPlain);
    ASSERT_EQ(cipher.size(), 80u);
    // The last block holds nothing but padding, and in CBC a change to a ciphertext block garbles
    // the whole plaintext block it decrypts to.
    auto damagedLast = cipher;
    damagedLast[79] ^= 0x5A; // breaks the padding check

    Engine::LogCapture capture;
    EXPECT_FALSE(Engine::Aes::Decrypt(kKey, kIv, {}));
    EXPECT_FALSE(Engine::Aes::Decrypt(kKey, kIv, std::span(cipher).first(31)));
    EXPECT_FALSE(Engine::Aes::Decrypt(kKey, kIv, damagedLast));
    // Bad ciphertext is refused without an error entry. This count has to come before the calls
    // below, which do log errors for a wrong key or IV size.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0u);

    EXPECT_FALSE(Engine::Aes::Encrypt(std::span(kKey).first(15), kIv, kPlain));
    EXPECT_TRUE(capture.Contains("key must be 16, 24 or 32 bytes", Engine::LogLevel::Error));
    EXPECT_FALSE(Engine::Aes::Decrypt(kKey, std::span(kIv).first(8), cipher));
    EXPECT_TRUE(capture.Contains("IV must be 16 bytes", Engine::LogLevel::Error));

    // A refused append must leave what the caller already had in the buffer.
    std::vector<uint8_t> out { 9 };
    EXPECT_FALSE(Engine::Aes::EncryptAppend(kKey, std::span(kIv).first(8), kPlain, out));
    EXPECT_EQ(out, std::vector<uint8_t> { 9 });
}

TEST(Aes, LongerKeysSelectTheWiderCiphers)
{
    // NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt), first block.
    auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    // One block is encrypted and a padding block follows it, so the first 16 bytes are compared.
    auto cipher = Engine::Aes::Encrypt(key, kIv, std::span(kPlain).first(16));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 16), Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
}

TEST(SecureRandom, FillsFreshBytes)
{
    std::vector<uint8_t> a(16), b(16);
    ASSERT_TRUE(Engine::SecureRandom::Fill(a));
    ASSERT_TRUE(Engine::SecureRandom::Fill(b));
    // Two independent 16-byte fills agree with a chance of 1 in 2^128, so equality means repeated
    // output.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Engine::SecureRandom::Fill({}));
}

// IVs come from a buffer of OS random bytes; a forked child must not hand out the same
// bytes as its parent.
TEST(SecureRandom, AForkedChildDoesNotRepeatItsParentsBytes)
{
    // Filling once before the fork makes sure there is buffered state for the child to inherit;
    // otherwise both sides would start fresh and the test would prove nothing.
    std::vector<uint8_t> warm(16);
    ASSERT_TRUE(Engine::SecureRandom::Fill(warm));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        uint8_t bytes[16];
        // The child reports through the pipe and its exit status, and leaves with _exit so that it
        // does not run the test program's own exit handlers.
        bool ok = Engine::SecureRandom::Fill(bytes) && ::write(fds[1], bytes, 16) == 16;
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<uint8_t> parent(16), fromChild(16);
    ASSERT_TRUE(Engine::SecureRandom::Fill(parent));
    // The parent has closed its write end, so if the child dies without writing, this read returns
    // 0 instead of blocking.
    ASSERT_EQ(::read(fds[0], fromChild.data(), 16), 16);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(parent, fromChild);
}

} // namespace
