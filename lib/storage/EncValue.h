#pragma once
// Tamper-resistant storage of one plain value.
//
// What it protects against: memory scanners and editors that search the process for a
// known value (the gem count "120") and write a new one. The value is never stored as its
// own bytes: it is kept twice, each copy XOR-ed with its own random per-instance key whose
// bytes are all non-zero (so no stored byte equals the plain byte it hides), and both keys
// are drawn anew on every write, so the stored bytes also change when the same value is
// written again. A keyed check word ties the copies to the value; a direct change of any
// stored byte is noticed on the next read, reported (log and detection hook) and repaired
// from the copy that still matches the check word, or reset to the type's zero.
//
// What it does not protect against: anyone who reads this code or the keys beside the
// value (they sit in the same object), a debugger that breaks in the setter, code
// injection, or edits of the value before it is stored. It raises the cost of casual
// cheating; it is not cryptography.
#include "lib/core/Decimal.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

namespace Vireo
{

/// Where detected tampering is reported; the hook runs on the thread that read the value.
class EncDetection
{
public:
    using Hook = std::function<void(std::string_view typeName)>;
    /// Replaces the hook (an empty one removes it) and gives the previous one.
    static Hook SetHook(Hook hook);
    /// Logs the detection as an error and calls the hook.
    static void Report(std::string_view typeName);
    /// A fresh random 64-bit key (not the engine's random source: keys must not disturb seeded draws).
    static uint64_t NextKey();
    /// Mixes 64 bits (a bijection), used to spread keys and to build the check word.
    static constexpr uint64_t Mix(uint64_t x)
    {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
};

template <typename T>
class EncValue
{
    static_assert(std::is_trivially_copyable_v<T>, "EncValue holds plain values only");
    static constexpr size_t kSize = sizeof(T);
    using Bytes = std::array<unsigned char, kSize>;

public:
    EncValue() : EncValue(T {}) {}
    EncValue(const T& value) { Store(value); }
    EncValue(const EncValue& other) { Store(other.Get()); }
    EncValue& operator=(const EncValue& other)
    {
        Store(other.Get());
        return *this;
    }
    EncValue& operator=(const T& value)
    {
        Store(value);
        return *this;
    }

    /// The value; a tampered store is reported and repaired first.
    T Get() const
    {
        Bytes a = Decode(m_a, m_keyA);
        Bytes b = Decode(m_b, m_keyB);
        if (a == b && CheckWord(a) == m_check)
            return FromBytes(a);
        T good {};
        if (CheckWord(a) == m_check)
            good = FromBytes(a);
        else if (CheckWord(b) == m_check)
            good = FromBytes(b);
        EncDetection::Report(TypeLabel());
        Store(good);
        return good;
    }
    void Set(const T& value) { Store(value); }
    operator T() const { return Get(); }

    /// The object's stored bytes (both copies, keys and check word), for tests that scan memory.
    const unsigned char* RawBytes() const { return reinterpret_cast<const unsigned char*>(this); }
    static constexpr size_t RawSize() { return sizeof(EncValue); }
    /// Where the first stored copy lies within RawBytes(), for tests that tamper with it.
    static constexpr size_t FirstCopyOffset() { return 0; }

private:
    static Bytes ToBytes(const T& value)
    {
        Bytes bytes;
        std::memcpy(bytes.data(), &value, kSize);
        return bytes;
    }
    static T FromBytes(const Bytes& bytes)
    {
        T value;
        std::memcpy(&value, bytes.data(), kSize);
        return value;
    }
    // Key stream of non-zero bytes, so every stored byte differs from the plain byte.
    static Bytes KeyStream(uint64_t key)
    {
        Bytes stream;
        uint64_t word = 0;
        for (size_t i = 0; i < kSize; ++i)
        {
            if (i % 8 == 0)
                word = EncDetection::Mix(key + i);
            unsigned char byte = static_cast<unsigned char>(word >> (8 * (i % 8)));
            stream[i] = byte == 0 ? 0xA5 : byte;
        }
        return stream;
    }
    static Bytes Decode(const Bytes& stored, uint64_t key)
    {
        Bytes stream = KeyStream(key);
        Bytes plain;
        for (size_t i = 0; i < kSize; ++i)
            plain[i] = stored[i] ^ stream[i];
        return plain;
    }
    uint64_t CheckWord(const Bytes& plain) const
    {
        uint64_t h = EncDetection::Mix(m_keyA ^ (m_keyB << 1) ^ 0x5DEECE66Dull);
        for (unsigned char byte : plain)
            h = EncDetection::Mix(h ^ byte);
        return h;
    }
    void Store(const T& value) const
    {
        Bytes plain = ToBytes(value);
        m_keyA = EncDetection::NextKey();
        m_keyB = EncDetection::NextKey();
        Bytes streamA = KeyStream(m_keyA);
        Bytes streamB = KeyStream(m_keyB);
        for (size_t i = 0; i < kSize; ++i)
        {
            m_a[i] = plain[i] ^ streamA[i];
            m_b[i] = plain[i] ^ streamB[i];
        }
        m_check = CheckWord(plain);
    }
    static std::string_view TypeLabel();

    // Mutable: a read that finds tampering repairs the store. m_a comes first (see FirstCopyOffset).
    mutable Bytes m_a {};
    mutable Bytes m_b {};
    mutable uint64_t m_keyA { 0 };
    mutable uint64_t m_keyB { 0 };
    mutable uint64_t m_check { 0 };
};

template <typename T>
std::string_view EncValue<T>::TypeLabel()
{
    if constexpr (std::is_same_v<T, bool>)
        return "EncBool";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "EncByte";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "EncSByte";
    else if constexpr (std::is_same_v<T, char16_t>)
        return "EncChar";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "EncShort";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "EncUShort";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "EncInt";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "EncUInt";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "EncLong";
    else if constexpr (std::is_same_v<T, uint64_t>)
        return "EncULong";
    else if constexpr (std::is_same_v<T, float>)
        return "EncFloat";
    else if constexpr (std::is_same_v<T, double>)
        return "EncDouble";
    else if constexpr (std::is_same_v<T, Decimal>)
        return "EncDecimal";
    else
        return "EncValue";
}

using EncBool = EncValue<bool>;
using EncByte = EncValue<uint8_t>;
using EncSByte = EncValue<int8_t>;
using EncChar = EncValue<char16_t>;
using EncShort = EncValue<int16_t>;
using EncUShort = EncValue<uint16_t>;
using EncInt = EncValue<int32_t>;
using EncUInt = EncValue<uint32_t>;
using EncLong = EncValue<int64_t>;
using EncULong = EncValue<uint64_t>;
using EncFloat = EncValue<float>;
using EncDouble = EncValue<double>;
using EncDecimal = EncValue<Decimal>;

} // namespace Vireo
