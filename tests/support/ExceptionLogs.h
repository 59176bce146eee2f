#pragma once
// The engine logs and swallows what a component hook or a routine throws, so a test would pass
// over it. Every test program fails a test that logged an exception-level entry, unless the
// test declared it with ExpectExceptionLog.
#include <string>

namespace PlumeTest
{

/// Lets exception-level entries containing `fragment` (any, when empty) pass until the running
/// test ends.
void ExpectExceptionLog(std::string fragment = {});

/// Installs the watch for every test of the program (called once by the test programs' main).
void InstallExceptionLogWatch();

} // namespace PlumeTest
