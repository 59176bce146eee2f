#pragma once
// The key-value preference store: string values under string keys, kept by a backend.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class PrefsStore
{
public:
    virtual ~PrefsStore() = default;

    /// Stores `value` under `key`, replacing any earlier value.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// The value under `key`, or `defaultValue` when there is none.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    /// The value under `key` without a copy; the pointer is valid until the store next changes.
    virtual const std::string* Find(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Writes the contents to lasting storage now; false (with a diagnostic) when it could not.
    virtual bool Save() = 0;
    /// Whether something changed since the last successful save or load.
    virtual bool IsDirty() const = 0;
    /// The end-of-frame save: writes what changed since the last save, waiting at most
    /// `budget` for it to be lasting; a longer write goes on in the background (the newest
    /// contents win, nothing is lost by Flush). Default: Save() when dirty.
    virtual void SaveChanges(std::chrono::microseconds /*budget*/)
    {
        if (IsDirty())
            Save();
    }
    /// Waits for a write in progress, then saves whatever is not yet lasting (quit, pause).
    virtual bool Flush() { return !IsDirty() || Save(); }
    /// How many changes were made since the store was opened, and how many of them are on
    /// lasting storage.
    virtual uint64_t ChangeCount() const = 0;
    virtual uint64_t DurableChangeCount() const = 0;
    /// Calls `visit` for every entry, in key order.
    virtual void ForEach(const std::function<void(const std::string& key, const std::string& value)>& visit) const = 0;

    /// Integer entries, kept as decimal text. A value that is not a whole number in range reads
    /// as `defaultValue`.
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
};

/// The application's current store. Until one is installed, the file store in the
/// persistent data folder is opened on first use.
class Prefs
{
public:
    static PrefsStore& Store();
    /// Installs `store` (tests, tools); returns the previous one (may be empty).
    static std::unique_ptr<PrefsStore> SetStore(std::unique_ptr<PrefsStore> store);
    /// Saves the current store if it has unsaved changes; called when the application quits.
    static void SaveOnQuit();
    /// How long the end-of-frame save may hold the frame before its write goes on in the
    /// background: not at all. The writer thread encodes and writes the frame's changes at
    /// once; a pause, a focus loss or the quit waits for them.
    static constexpr std::chrono::microseconds kFrameSaveBudget { 0 };
};

} // namespace Engine
