// Placeholder until the start-up sequence lands.
#include <cstdio>

int main() {
    std::puts("Scrivex");
    return 0;
}
