// Plume's game executable: see platform/run/GameApp.h for what it opens and runs.
#include "platform/run/GameApp.h"

int main(int argc, char** argv) { return Engine::GameApp::Main(argc, argv); }
