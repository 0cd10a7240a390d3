// zhovrak: the game, and its script driver for replaying situations.
#include "app/app.h"

int main(int argc, char** argv) { return zh::RunApp(argc, argv); }
