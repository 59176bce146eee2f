/*
 * Encrypts and decrypts byte ranges with AES-CBC, and fills buffers with random bytes from the
 * system. Both cipher directions take the same path: CheckSizes vets the lengths, Context lends
 * the thread's cipher context, CipherFor picks the algorithm by key length, and the context is
 * reset once the data has been run through. Fill is independent of the ciphers: requests above 64
 * bytes go straight to getrandom, smaller ones are cut from a per-thread pool that is dropped when
 * the process turns out to have forked.
 */
#include "platform/crypto/Aes.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <atomic>
#include <cerrno>
#include <limits>
#include <openssl/evp.h>
#include <cstring>
#include <sys/random.h>
#include <pthread.h>
#include <unistd.h>

namespace Engine::Aes
{

namespace
{

void LogFailure(const char* call, const char* reason)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, Format("{0} is failed. {1}", call, reason));
}

// The fetched ciphers are shared by all threads and kept until the process ends. The null result
// for other key sizes is what CheckSizes relies on to refuse a key.
const EVP_CIPHER* CipherFor(size_t keySize)
{
    // Fetched once: an implicit fetch on every init costs more than the cipher itself.
    static EVP_CIPHER* s_aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    static EVP_CIPHER* s_aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
    static EVP_CIPHER* s_aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    switch (keySize)
    {
    case 16: return s_aes128;
    case 24: return s_aes192;
    case 32: return s_aes256;
    default: return nullptr;
    }
}

// One context per thread, reset on every use.
EVP_CIPHER_CTX* Context()
{
    // Tying the context to a thread_local object frees it when its thread exits. If the allocation
    // failed, ctx stays null, which callers must check.
    struct Holder
    {
        EVP_CIPHER_CTX* ctx { EVP_CIPHER_CTX_new() };
        ~Holder() { EVP_CIPHER_CTX_free(ctx); }
    };
    thread_local Holder holder;
    return holder.ctx;
}

// Must run before a cipher is set up: the init calls receive key and IV as bare pointers, so a
// short one would be read past its end.
bool CheckSizes(const char* call, std::span<const uint8_t> key, std::span<const uint8_t> iv, size_t length)
{
    // EVP counts in int; larger inputs are refused rather than truncated.
    if (length > size_t(std::numeric_limits<int>::max()) - 2 * kBlockSize)
    {
        LogFailure(call, "The input is too large.");
        return false;
    }
    if (!CipherFor(key.size()))
    {
        LogFailure(call, "The key must be 16, 24 or 32 bytes.");
        return false;
    }
    if (iv.size() != kBlockSize)
    {
        LogFailure(call, "The IV must be 16 bytes.");
        return false;
    }
    return true;
}

} // namespace

// `plain` must not point into `out`, because the resize below may move that storage before the
// cipher reads its input.
bool EncryptAppend(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                   std::vector<uint8_t>& out)
{
    if (!CheckSizes("Aes::Encrypt()", key, iv, plain.size()))
        return false;
    EVP_CIPHER_CTX* ctx = Context();
    if (!ctx || EVP_EncryptInit_ex2(ctx, CipherFor(key.size()), key.data(), iv.data(), nullptr) != 1)
    {
        LogFailure("Aes::Encrypt()", "The cipher could not be set up.");
        return false;
    }
    size_t start = out.size();
    // Padding always adds 1 to 16 bytes: 5 plain bytes need 16, and 16 need 32, since a full last
    // block is followed by a whole block of padding.
    out.resize(start + (plain.size() / kBlockSize + 1) * kBlockSize);
    int written = 0;
    int final = 0;
    bool ok = EVP_EncryptUpdate(ctx, out.data() + start, &written, plain.data(), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx, out.data() + start + written, &final) == 1;
    // The context outlives this call, so the reset comes before the result is looked at and clears
    // the key material on failure too.
    EVP_CIPHER_CTX_reset(ctx);
    if (!ok)
    {
        // Cutting back to the old size keeps what the caller already had in `out` and removes any
        // partial ciphertext.
        out.resize(start);
        LogFailure("Aes::Encrypt()", "The cipher failed.");
        return false;
    }
    out.resize(start + size_t(written) + size_t(final));
    return true;
}

std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                            std::span<const uint8_t> plain)
{
    std::vector<uint8_t> out;
    if (!EncryptAppend(key, iv, plain, out))
        return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                            std::span<const uint8_t> cipher)
{
    if (!CheckSizes("Aes::Decrypt()", key, iv, cipher.size()))
        return std::nullopt;
    // Not a padded ciphertext at all: say nothing, callers treat it as damaged data.
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = Context();
    if (!ctx || EVP_DecryptInit_ex2(ctx, CipherFor(key.size()), key.data(), iv.data(), nullptr) != 1)
    {
        LogFailure("Aes::Decrypt()", "The cipher could not be set up.");
        return std::nullopt;
    }
    // One block more than the input, the room OpenSSL asks for when decrypting with padding; the
    // surplus is cut off at the end.
    std::vector<uint8_t> out(cipher.size() + kBlockSize);
    int written = 0;
    int final = 0;
    bool ok = EVP_DecryptUpdate(ctx, out.data(), &written, cipher.data(), int(cipher.size())) == 1
        && EVP_DecryptFinal_ex(ctx, out.data() + written, &final) == 1;
    EVP_CIPHER_CTX_reset(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(size_t(written) + size_t(final));
    return out;
}

} // namespace Engine::Aes

namespace Engine::SecureRandom
{

namespace
{

bool FillFromSystem(uint8_t* out, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from `done` until the whole range is filled.
        ssize_t n = getrandom(out + done, size - done, 0);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            if (Log::IsEnabled())
                Log::Write(LogLevel::Error, Format("SecureRandom::Fill() is failed. getrandom errno {0}", errno));
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Small requests (IVs) are served from a buffer filled by one system call: a device save
// needs about a hundred IVs. Every byte is handed out once; a forked child starts afresh
// so it never repeats its parent's bytes.
std::atomic<uint64_t> s_forks { 0 };

void CountFork() { s_forks.fetch_add(1, std::memory_order_relaxed); }

struct Pool
{
    uint8_t bytes[4096];
    // Starts at the full size, meaning nothing is left, so a new thread's first small request
    // triggers a refill.
    size_t used { sizeof bytes };
    uint64_t forks { 0 };
};

} // namespace

bool Fill(std::span<uint8_t> out)
{
    constexpr size_t kPooledLimit = 64;
    if (out.empty())
        return true;
    if (out.size() > kPooledLimit)
        return FillFromSystem(out.data(), out.size());
    // Registered once per process. The handler runs in the child, where the raised count no longer
    // matches the one stored in the inherited pool.
    static const bool s_watching = [] { return ::pthread_atfork(nullptr, nullptr, &CountFork) == 0; }();
    thread_local Pool pool;
    uint64_t forks = s_forks.load(std::memory_order_relaxed);
    // Without the fork handler a copied pool could not be recognised, so the pool is then
    // discarded on every call, at the price of a system call each time.
    if (!s_watching || pool.forks != forks)
    {
        pool.forks = forks;
        pool.used = sizeof pool.bytes;
    }
    // A remainder that is too short is dropped, not combined with new bytes: with 6 left, a
    // 16-byte request refills the pool and starts at 0.
    if (sizeof pool.bytes - pool.used < out.size())
    {
        if (!FillFromSystem(pool.bytes, sizeof pool.bytes))
            return false;
        pool.used = 0;
    }
    std::memcpy(out.data(), pool.bytes + pool.used, out.size());
    // Wipe what was handed out so it is not left lying in memory.
    std::memset(pool.bytes + pool.used, 0, out.size());
    pool.used += out.size();
    return true;
}

} // namespace Engine::SecureRandom
