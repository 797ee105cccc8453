// talkisle: plays the game, or runs one of the content tools.
#include "app/run.h"

int main(int argc, char** argv) {
    return talkisle::app::Main(argc, argv);
}
