#pragma once
// What the game state reads from a model's object template: the component at the template's
// root implements it (the character view's object part), so the state never includes the view.
#include "platform/render/Math2D.h"

#include <vector>

namespace Plume
{

class ModelTemplateTraits
{
public:
    virtual ~ModelTemplateTraits() = default;
    /// Where a newly equipped object of the model is placed.
    virtual Engine::Vec2 defaultPosition() const = 0;
    /// A uniform index into the model's dye sets from the engine's random source; 0 without any.
    virtual int randomDyeIndex() const = 0;
    /// The player moves it freely about the character (props, speech bubbles).
    virtual bool isRelocatable() const { return false; }
    /// It carries a message the player types (a speech bubble).
    virtual bool isMsgEditable() const { return false; }
    /// The colours of the model's dye sets, in their order (empty without any).
    virtual std::vector<Engine::Color> dyeColors() const { return {}; }
    /// The dye set shown until the player picks one (-1: the first).
    virtual int defaultDyeIndex() const { return -1; }
    /// Whether a part shows several objects of the model at once (props, bubbles).
    virtual bool isMultiDeployable() const { return false; }
};

} // namespace Plume
