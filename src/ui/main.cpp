#include "ui/RunHuestrand.h"

int main(int argc, char** argv) {
    return huestrand::RunHuestrand(argc, argv);
}
