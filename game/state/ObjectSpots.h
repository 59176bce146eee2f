#pragma once
// Where a newly placed prop or speech bubble goes: a free spot beside the character, clear of
// the face, rather than every copy on its model's one default place.
#include "platform/render/Math2D.h"

#include <vector>

namespace Plume
{

/// The spots tried, in order, in the part view's canvas units (origin at the figure's centre):
/// props beside the body from the shoulders down, bubbles beside the chest and below.
const std::vector<Engine::Vec2>& ObjectSpots(bool bubble);
/// The first spot no object in `taken` is near; when all are, the one farthest from them.
Engine::Vec2 ChooseObjectSpot(bool bubble, const std::vector<Engine::Vec2>& taken);

} // namespace Plume
