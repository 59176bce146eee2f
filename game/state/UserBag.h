#pragma once
// The bag: the models the player owns (the user save data's list, and the same grouped by
// part) and the dye chosen for each of them.
#include "game/state/CharacterParts.h"
#include "game/state/UserSaveData.h"

#include <map>
#include <memory>
#include <vector>

namespace Plume
{

class UserWallet;
using UserSaveDataPtr = std::shared_ptr<UserSaveData>;

class UserBag
{
public:
    /// The owned identifiers and dye choices (never none: an empty record before a load).
    const UserSaveDataPtr& saveData() const { return m_saveData; }
    void SetSaveData(UserSaveDataPtr saveData) { m_saveData = std::move(saveData); }

    /// The part's bag list (created empty on first request), or null for no part.
    std::vector<PartModelPtr>* Models(const PartData* part);
    bool Contains(int uniqueID) const;
    /// Buys a model of the catalogue into the bag: refused (false, logged, nothing changes) for
    /// an owned or unknown model or a price the wallet does not cover; otherwise pays, adds it
    /// and keeps `dyeIndex` as its dye choice when it is 0 or more.
    bool Buy(int uniqueID, int dyeIndex, const CharacterParts* parts, UserWallet& wallet);
    /// Spends one dye item on an owned model and keeps `dyeIndex` as its choice: false (logged
    /// when not owned) without the model or a dye item.
    bool Dye(int uniqueID, int dyeIndex, UserWallet& wallet);
    /// The model's dye choice, or -1 when it has none.
    int DyeOf(int uniqueID) const;
    /// Sets the model's dye choice, or forgets it for a negative index (no dye item spent).
    void SetDyeChoice(int uniqueID, int dyeIndex);
    /// Groups the bag list by part again; false (and the groups stay empty) without a list or
    /// a catalogue.
    bool Regroup(const CharacterPartsPtr& parts);

private:
    UserSaveDataPtr m_saveData { std::make_shared<UserSaveData>() };
    std::map<const PartData*, std::vector<PartModelPtr>> m_byPart;
};

} // namespace Plume
