#pragma once
// What the game state needs of a shown character: the record builder reads the objects a
// character view shows, the slot loader hands it a record. The character view implements
// these; the game state keeps a weak reference to the view's component.
#include "game/state/CharacterParts.h"
#include "platform/render/Math2D.h"

#include <memory>
#include <string>
#include <vector>

namespace Plume
{

struct CharacterData;

/// One part of a character view: its current model and object.
class PartViewLink
{
public:
    virtual ~PartViewLink() = default;
    /// The part's current model; null when none is shown.
    virtual PartModelPtr CurrentModel() const = 0;
    /// Whether the current model has a live object.
    virtual bool HasCurrentObject() const = 0;
    /// The current object's anchored position ((0, 0) without an object).
    virtual Engine::Vec2 CurrentPosition() const = 0;
    /// The current object's message ("" without an object).
    virtual std::string CurrentMessage() const = 0;
};

class CharacterViewLink
{
public:
    struct SavedObject
    {
        PartModelPtr model;
        bool hasObject { false };
        Engine::Vec2 position {};
        std::string message;
    };

    virtual ~CharacterViewLink() = default;
    virtual int skinIndex() const = 0;
    /// Every shown model in the order a record keeps them: the part views in the order they
    /// were made; within one, the current model first, then its stacked models, most
    /// recently pushed first.
    virtual std::vector<SavedObject> SavedObjects() const = 0;
    /// Shows a record.
    virtual void SetCharacterData(const std::shared_ptr<CharacterData>& record, const CharacterPartsPtr& parts) = 0;
    /// Whether the character is shown mirrored, and mirroring it (the record does not keep it).
    virtual bool isReverse() const { return false; }
    virtual void SetReverse(bool) {}
};

} // namespace Plume
