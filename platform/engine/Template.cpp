/*
 * Builds a template around a detached root object, destroyed where SceneObject is complete.
 */
#include "platform/engine/Template.h"

#include "platform/engine/SceneObject.h"

namespace Engine
{

Template::Template(std::string name) : m_root(SceneObject::MakeDetached(name, this)) { SetName(std::move(name)); }

Template::~Template() = default;

} // namespace Engine
