#pragma once
// The commands: dump, decode, encode (Commands.cpp) and export, import (Backup.cpp).
#include "app/plume-save/Common.h"

namespace PlumeSave
{

int CommandDump();
int CommandDecode(const Arguments& args);
int CommandEncode(const Arguments& args);
/// Writes a backup of the data folder's whole state into the file named by the arguments.
int CommandExport(const Arguments& args);
/// Replaces the data folder's state with a backup, validated whole before one durable save.
int CommandImport(const Arguments& args);

} // namespace PlumeSave
