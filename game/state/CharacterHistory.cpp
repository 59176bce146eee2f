/*
 * Keeps a list of whole character snapshots and a cursor on the one shown. Record cuts off the
 * undone steps and appends, while Undo and Redo only move the cursor. The cursor is 0 for an empty
 * list and otherwise below its size, which Current and the steps rely on when they index. Load and
 * Save exchange the list with a slot's JSON file through FromText and ToText; changes in memory
 * reach the disk only when Save is called.
 */
#include "game/state/CharacterHistory.h"

#include "game/state/CustomCloudData.h"
#include "platform/file/FileIO.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <system_error>

namespace Plume
{

namespace
{

// Written by ToText and the sole number FromText accepts, so raising it makes existing files count
// as damaged unless FromText also learns to read them.
constexpr int FORMAT = 1;

} // namespace

std::filesystem::path CharacterHistory::FileOf(const std::filesystem::path& dataFolder, int slot)
{
    char name[32];
    // Pads to three digits: slot 7 gives "slot007.json". A larger number just gets longer, and the
    // buffer holds any int.
    std::snprintf(name, sizeof name, "slot%03d.json", slot);
    return dataFolder / FOLDER_NAME / name;
}

CharacterHistory::LoadResult CharacterHistory::Load(const std::filesystem::path& dataFolder, int slot,
                                                    std::string* diagnostic)
{
    // Emptied before reading, so a missing or damaged file leaves no states of the slot loaded
    // before.
    m_states.clear();
    m_cursor = 0;
    const std::filesystem::path file = FileOf(dataFolder, slot);
    Engine::FileIO::ReadResult read = Engine::FileIO::ReadWhole(file, MAX_FILE_BYTES);
    if (read.status == Engine::FileIO::ReadStatus::Missing)
        return LoadResult::Missing;
    std::string error;
    // A file that exists but cannot be read takes the same path as one with bad text: both end as
    // Damaged with a reason.
    if (!read.ok())
        error = read.error;
    else if (!FromText(std::string(read.bytes.begin(), read.bytes.end()), error))
    {
        m_states.clear();
        m_cursor = 0;
    }
    else
        return LoadResult::Loaded;
    // Set aside, never deleted: the character itself does not depend on it.
    std::error_code ec;
    // Moving the file away keeps its bytes from being overwritten by the next Save. If the rename
    // fails, only the diagnostic tells; the result is Damaged either way.
    const std::filesystem::path aside = Engine::FileIO::AsideName(file, ".damaged-");
    std::filesystem::rename(file, aside, ec);
    if (diagnostic)
        *diagnostic = "the history " + file.string() + " is unreadable (" + error + ")" +
                      (ec ? "; it could not be set aside: " + ec.message() : "; set aside as " + aside.filename().string());
    return LoadResult::Damaged;
}

bool CharacterHistory::Save(const std::filesystem::path& dataFolder, int slot, std::string* error) const
{
    Engine::FileIO::WriteError writeError;
    if (Engine::FileIO::WriteAtomic(FileOf(dataFolder, slot), ToText(), &writeError))
        return true;
    if (error)
        *error = writeError.text;
    return false;
}

void CharacterHistory::Remove(const std::filesystem::path& dataFolder, int slot)
{
    std::error_code ec;
    std::filesystem::remove(FileOf(dataFolder, slot), ec);
}

// With states A B C D and the cursor on B, recording E leaves A B E with the cursor on E; C and D
// can no longer be redone.
bool CharacterHistory::Record(const CharacterSnapshot& state)
{
    // Must come before the cut below: recording an unchanged state keeps the steps that can still
    // be redone.
    if (const CharacterSnapshot* current = Current(); current && *current == state)
        return false;
    if (!m_states.empty())
        m_states.resize(m_cursor + 1);
    m_states.push_back(state);
    // Recording onto a full list makes 129 states, so the oldest one goes. The cursor is set after
    // this, because erasing from the front shifts the indexes.
    if (m_states.size() > MAX_STATES)
        m_states.erase(m_states.begin(), m_states.begin() + std::ptrdiff_t(m_states.size() - MAX_STATES));
    m_cursor = m_states.size() - 1;
    return true;
}

// Keeps the undone steps after the cursor, unlike Record. An empty history has nothing to replace,
// so the state becomes its first step.
void CharacterHistory::ReplaceCurrent(const CharacterSnapshot& state)
{
    if (m_states.empty())
        Record(state);
    else
        m_states[m_cursor] = state;
}

void CharacterHistory::Reset(const CharacterSnapshot& state)
{
    m_states.assign(1, state);
    m_cursor = 0;
}

// The returned pointer leads into the list, so it holds only until the list next changes; copy the
// state before calling Record, Reset or Load. The same goes for Redo and Current.
const CharacterSnapshot* CharacterHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &m_states[--m_cursor];
}

const CharacterSnapshot* CharacterHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &m_states[++m_cursor];
}

const CharacterSnapshot* CharacterHistory::Current() const
{
    return m_states.empty() ? nullptr : &m_states[m_cursor];
}

std::string CharacterHistory::ToText() const
{
    nlohmann::json states = nlohmann::json::array();
    for (const CharacterSnapshot& state : m_states)
    {
        nlohmann::json dyes = nlohmann::json::array();
        // Each choice becomes a two-element array, model first: model 12 with dye 3 is written as
        // [12,3].
        for (const auto& [model, dye] : state.dyes)
            dyes.push_back({ model, dye });
        // The record in its stored text form, as a slot keeps it.
        nlohmann::json entry { { "record", CustomCloudData::ToCloudString(state.record) },
                               { "skin", state.skin },
                               { "reverse", state.reverse },
                               { "dyes", std::move(dyes) } };
        if (!state.customDyes.empty())
        {
            // Written only when there are any, so files without free colours read as before.
            CustomDyeBook book;
            // Goes through CustomDyeBook so that the text has the form its FromText reads back
            // when the history is loaded.
            for (const auto& [model, dye] : state.customDyes)
                book.Set(model, &dye);
            entry["custom"] = nlohmann::json::parse(book.ToText());
        }
        states.push_back(std::move(entry));
    }
    nlohmann::json document { { "format", FORMAT }, { "cursor", m_cursor }, { "states", std::move(states) } };
    return document.dump() + "\n";
}

// Collects everything in a local list and assigns the members only at the end, so text refused
// with a reason leaves the current history untouched.
bool CharacterHistory::FromText(const std::string& text, std::string& error)
{
    // The last argument turns parse exceptions off; bad syntax yields a discarded value, tested
    // next.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    // A missing format reads as 0 and is refused too.
    if (document.value("format", 0) != FORMAT)
    {
        error = "an unknown format";
        return false;
    }
    const auto states = document.find("states");
    const auto cursor = document.find("cursor");
    // An empty list is refused because the cursor must point at a state.
    if (states == document.end() || !states->is_array() || states->empty() || states->size() > MAX_STATES)
    {
        error = "no list of 1 to " + std::to_string(MAX_STATES) + " states";
        return false;
    }
    // The unsigned test rules out negative and fractional cursors. With 3 states the highest
    // accepted cursor is 2.
    if (cursor == document.end() || !cursor->is_number_unsigned() || cursor->get<uint64_t>() >= states->size())
    {
        error = "no current state inside the list";
        return false;
    }
    std::vector<CharacterSnapshot> read;
    for (const auto& item : *states)
    {
        if (!item.is_object() || !item.contains("record") || !item["record"].is_string() || !item.contains("skin") ||
            !item["skin"].is_number_integer() || !item.contains("dyes") || !item["dyes"].is_array())
        {
            // The number of states read so far is the index of the failing one, counted from 0.
            error = "state " + std::to_string(read.size()) + " is incomplete";
            return false;
        }
        std::optional<CharacterData> record = CustomCloudData::ToCloudData<CharacterData>(item["record"].get<std::string>());
        if (!record)
        {
            error = "state " + std::to_string(read.size()) + " holds no readable record";
            return false;
        }
        CharacterSnapshot state;
        state.record = std::move(*record);
        // Checked as a 64-bit value before narrowing, so a huge number cannot wrap into the
        // accepted range of 0 to 10000.
        const int64_t skin = item["skin"].get<int64_t>();
        if (skin < 0 || skin > 10000)
        {
            error = "state " + std::to_string(read.size()) + " has skin " + std::to_string(skin);
            return false;
        }
        state.skin = int(skin);
        // An absent mirror flag reads as false, whereas skin and dyes are required.
        state.reverse = item.value("reverse", false);
        for (const auto& pair : item["dyes"])
        {
            // Model identifiers may be any 32-bit integer, negative ones included, while dyes run
            // from 0 to 10000: [12,10000] passes and [12,10001] refuses the whole text.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer() ||
                pair[1].get<int64_t>() < 0 || pair[1].get<int64_t>() > 10000 || pair[0].get<int64_t>() < INT32_MIN ||
                pair[0].get<int64_t>() > INT32_MAX)
            {
                error = "state " + std::to_string(read.size()) + " has a broken dye choice";
                return false;
            }
            state.dyes.emplace_back(int(pair[0].get<int64_t>()), int(pair[1].get<int64_t>()));
        }
        // Absence is normal here, since ToText leaves the entry out when a state has no free
        // colours.
        if (const auto custom = item.find("custom"); custom != item.end())
        {
            CustomDyeBook book;
            std::string why;
            if (!book.FromText(custom->dump(), why))
            {
                error = "state " + std::to_string(read.size()) + " has broken free colours (" + why + ")";
                return false;
            }
            state.customDyes = book.models();
        }
        read.push_back(std::move(state));
    }
    // Reached only after every state has passed, so the list and the cursor checked against it
    // change together.
    m_states = std::move(read);
    m_cursor = size_t(cursor->get<uint64_t>());
    return true;
}

} // namespace Plume
