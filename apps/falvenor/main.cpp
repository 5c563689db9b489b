#include <cstdio>

// The game executable. Until the game exists it names itself and exits.
int main() {
    std::printf("%s %s\n", QOR_PRODUCT_NAME, QOR_VERSION);
    return 0;
}
