#pragma once
// The name of the system the application runs on ("Linux", "Windows", "Mac OS X", "iOS",
// "Android", ...), as SDL reports it; tests may pretend to run elsewhere.
#include <string>

namespace Engine
{

std::string RuntimePlatformName();
/// Overrides the reported name; an empty name restores the real one.
void SetRuntimePlatformNameOverride(std::string name);

} // namespace Engine
