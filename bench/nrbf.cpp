// Encode and decode of a typical character record (12 models, 3 positions, 2 messages),
// through the same path the game takes (record -> graph -> bytes and back).
#include "game/state/CharacterData.h"
#include "game/state/CustomCloudData.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/Serializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>

namespace
{

Plume::CharacterData TypicalCharacter()
{
    Plume::CharacterData record;
    record.m_iSkinIndex = 2;
    record.m_listEquippedModelUIDs = { 1001, 1002, 2005, 3001, 3002, 4010, 5003, 6001, 7002, 7002, 8001, 9005 };
    record.m_lstModelPositions =
        std::vector<Plume::Position> { { 7002, 120.5f, -340.25f }, { 7002, -80.0f, 215.75f }, { 9005, 0.5f, 1.25f } };
    record.m_lstModelMessages =
        std::vector<Plume::Message> { { 9005, std::string("안녕! 반가워") }, { 8001, std::string("Hello there") } };
    return record;
}

void EncodeCharacter(benchmark::State& state)
{
    const Plume::CharacterData record = TypicalCharacter();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state)
    {
        bytes.clear();
        if (!Vireo::Serializer::SerializeToBytes(record, bytes))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(EncodeCharacter);

void DecodeCharacter(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    Vireo::Serializer::SerializeToBytes(TypicalCharacter(), bytes);
    for (auto _ : state)
    {
        auto record = Vireo::Serializer::DeSerialize<Plume::CharacterData>(std::span<const std::uint8_t>(bytes));
        if (!record)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(DecodeCharacter);

// The record's stored text both ways (Base64 included), as a slot is saved and loaded.
void CharacterTextRoundTrip(benchmark::State& state)
{
    const Plume::CharacterData record = TypicalCharacter();
    for (auto _ : state)
    {
        auto back = Plume::CustomCloudData::ToCloudData<Plume::CharacterData>(Plume::CustomCloudData::ToCloudString(record));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(CharacterTextRoundTrip);

// The generic reader alone, into a fresh document each time (what a fuzzer or tool calls).
void DecodeGraphOnly(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    Vireo::Serializer::SerializeToBytes(TypicalCharacter(), bytes);
    for (auto _ : state)
    {
        auto result = Vireo::NrbfReader::Decode(bytes);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(DecodeGraphOnly);

} // namespace

BENCHMARK_MAIN();
